#pragma once

#include "money/iou.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace ts {

class DataGrid;

// The list of IOU repayments, in money or in tickets: both lists filter the
// same way and differ in their table only.
class RepaymentHistoryForm : public Form {
    Q_OBJECT
public:
    RepaymentHistoryForm(bool tickets, QWidget* parent);

    void search();
    // The board's "..." beside 今日还票 or 今日还款: the period on, today
    // alone, every customer's, run.
    void showToday();
    DataGrid* grid() const { return grid_; }

protected:
    void reload() override;

private:
    bool tickets_;
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* byCustomer_;
    QComboBox* customer_;
    DataGrid* grid_;
};

// "还款查询": IOUs repaid in money.
class TFhuankuan_chaxun : public RepaymentHistoryForm {
    Q_OBJECT
public:
    explicit TFhuankuan_chaxun(QWidget* parent = nullptr);
};

} // namespace ts
