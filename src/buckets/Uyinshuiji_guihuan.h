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

// "饮水机租借流水帐查询": the loan journal, and the deletion of an untouched
// loan with its dispensers back into a chosen warehouse.
class TFyinshuiji_zujie_liushuizhang : public Form {
    Q_OBJECT
public:
    explicit TFyinshuiji_zujie_liushuizhang(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

public slots:
    void search();         // 查询
    void askWarehouse();   // 删除记录
    void removeCurrent();  // 确定

protected:
    void reload() override;

private:
    QCheckBox* byCustomer_;
    QLineEdit* customer_;
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
    QWidget* removal_;
    QComboBox* warehouse_;
};

// "饮水机归还查询" and "饮水机清洗查询": the returns and the cleanings of a
// period.
class Tyinshuiji_guihuan_chaxun : public Form {
    Q_OBJECT
public:
    explicit Tyinshuiji_guihuan_chaxun(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }
public slots:
    void search();

private:
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
};

class TFyinshuiji_qingxi_chaxun : public Form {
    Q_OBJECT
public:
    explicit TFyinshuiji_qingxi_chaxun(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }
public slots:
    void search();

private:
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
};

} // namespace ts
