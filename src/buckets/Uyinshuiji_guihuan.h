#pragma once

#include "buckets/bucket_queries.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace ts {

class DataGrid;

// "饮水机归还": dispensers a customer hands back, with the share of the
// deposit they carry.
class Tyinshuiji_guihuan : public Form {
    Q_OBJECT
public:
    explicit Tyinshuiji_guihuan(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

    // The order form's "饮水机查看详细": the customer's loans, and no other
    // criterion.
    void showCustomer(qint64 customerId);

public slots:
    void search();    // 查询已租借出的饮水机
    void giveBack();  // 归还

protected:
    void reload() override;

private:
    void showRow();

    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* byName_;
    QLineEdit* name_;
    QCheckBox* byCustomer_;
    QLineEdit* customer_;
    DataGrid* grid_;
    QLineEdit* out_;
    QLineEdit* rent_;
    QLineEdit* refund_;
    QLineEdit* count_;
    QComboBox* warehouse_;
};

} // namespace ts
