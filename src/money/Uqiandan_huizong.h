#pragma once

#include "widgets/form_registry.h"

namespace ts {

class DataGrid;

// "签单汇总": what each customer still owes on IOUs.
class TFqiandan_huizong : public Form {
    Q_OBJECT
public:
    explicit TFqiandan_huizong(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

protected:
    void reload() override;

private:
    DataGrid* grid_;
};

} // namespace ts
