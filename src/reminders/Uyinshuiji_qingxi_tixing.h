#pragma once

#include "widgets/form_registry.h"

namespace ts {

class DataGrid;

// "需要清洗饮水机的客户": the customers whose dispenser cleaning falls on
// today. Opened from the menu it shows the last check again.
class TFyinshuiji_qingxi_tixing : public Form {
    Q_OBJECT
public:
    explicit TFyinshuiji_qingxi_tixing(QWidget* parent = nullptr);

    // Runs the check; false when nobody is due.
    bool check();

    DataGrid* grid() const { return grid_; }

protected:
    void reload() override;

private:
    DataGrid* grid_;
    bool checked_ = false;
    bool fresh_ = false;
};

} // namespace ts
