#pragma once

#include "money/month_end.h"
#include "widgets/form_registry.h"

class QSpinBox;

namespace ts {

class DataGrid;

// "月结": "计算" works the chosen month out per product and shows it;
// "月结" stores what is shown in place of any earlier settlement of it.
class TFyuejie : public Form {
    Q_OBJECT
public:
    explicit TFyuejie(QWidget* parent = nullptr);

    void calculate();  // 计算
    void save();       // 月结

    DataGrid* grid() const { return grid_; }

protected:
    void reload() override;

private:
    bool askWhenSettled(int year, int month);

    QSpinBox* year_;
    QSpinBox* month_;
    DataGrid* grid_;
    MonthSettlement shown_;  // what 计算 worked out and the grid shows
};

// Shared by the month windows: a year and a month input set to the current
// month.
QSpinBox* makeYearBox(QWidget* parent);
QSpinBox* makeMonthBox(QWidget* parent);

} // namespace ts
