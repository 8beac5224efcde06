#pragma once

#include "storage/rows.h"
#include "widgets/form_registry.h"

#include <optional>

namespace ts {

class DataGrid;

// "预约提醒": the booked deliveries that fall due within the minutes the
// settings give. Opened from the menu it shows the last check again.
class TFyuyue_tixing : public Form {
    Q_OBJECT
public:
    explicit TFyuyue_tixing(QWidget* parent = nullptr);

    // Runs the check for bookings due within `minutes`; false when none is.
    bool check(int minutes);

    DataGrid* grid() const { return grid_; }

protected:
    void reload() override;

private:
    DataGrid* grid_;
    std::optional<Query> last_;
    bool fresh_ = false;  // the grid holds what check() just read
};

} // namespace ts
