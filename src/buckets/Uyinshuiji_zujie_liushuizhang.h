#pragma once

#include "buckets/bucket_queries.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace ts {

class DataGrid;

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

} // namespace ts
