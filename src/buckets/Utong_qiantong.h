#pragma once

#include "widgets/form_registry.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace ts {

class DataGrid;

// "欠桶查询和交纳押金": owed buckets listed, and a loan turned into a rental
// once the customer pays a deposit.
class Ttong_qiantong : public Form {
    Q_OBJECT
public:
    explicit Ttong_qiantong(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

    // The menu's entry: the 客户编号 criterion off.
    void startAfresh();
    // The order forms' 查看详细 beside the owed buckets: that customer's
    // loans, listed at once.
    void showCustomer(qint64 customerId);

public slots:
    void search();   // 查找
    void convert();  // 收取押金

private:
    void showRow();

    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* byCustomer_;
    QLineEdit* customer_;
    DataGrid* grid_;
    QLineEdit* name_;
    QLineEdit* count_;
    QLineEdit* product_;
    QLineEdit* deposit_;
};

} // namespace ts
