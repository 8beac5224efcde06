#pragma once

#include "customers/customer_history.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace ts {

class DataGrid;

// "客户订水情况统计": the customers ranked by what they paid for in a period,
// with the units they bought, narrowed by name, type and product.
class Tkehu_goumai_chaxun : public Form {
    Q_OBJECT
public:
    explicit Tkehu_goumai_chaxun(QWidget* parent = nullptr);

    void search();                       // 查询
    bool exportTo(const QString& path);  // 导出, into a chosen file
    bool printTo(const QString& pdf);    // 打印, into a PDF instead of the preview

    DataGrid* grid() const { return grid_; }

protected:
    void reload() override;

private:
    PurchaseStatistics::CustomerFilter filter() const;
    printing::Printout printout() const;

    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* byName_;
    QLineEdit* name_;
    QCheckBox* byType_;
    QComboBox* type_;
    QCheckBox* byProduct_;
    QComboBox* product_;
    DataGrid* grid_;
    PurchaseStatistics::CustomerFilter shown_;
};

} // namespace ts
