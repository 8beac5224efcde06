#pragma once

#include "money/sales_statistics.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;

namespace ts {

class ChartView;
class DataGrid;

// "订单查询": the order lines of a period under optional criteria, their
// totals, and two charts of their units, per product and per day.
class Tdangri_yeji : public Form {
    Q_OBJECT
public:
    explicit Tdangri_yeji(QWidget* parent = nullptr);

    void search();                       // 查询
    bool exportTo(const QString& path);  // 导出到EXCEL, into a chosen file
    bool printTo(const QString& pdf);    // 打印, into a PDF instead of the preview

    DataGrid* grid() const { return grid_; }
    ChartView* productChart() const { return productChart_; }
    ChartView* dateChart() const { return dateChart_; }

protected:
    void reload() override;

private:
    SalesStatistics::OrderCriteria criteria() const;
    printing::Printout printout();
    ChartView* currentChart() const;

    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* free_;
    QCheckBox* byName_;
    QLineEdit* name_;
    QCheckBox* cash_;
    QCheckBox* tickets_;
    QCheckBox* byType_;
    QComboBox* type_;
    QCheckBox* byProduct_;
    QComboBox* product_;
    DataGrid* grid_;
    QTabWidget* charts_;
    ChartView* productChart_;
    ChartView* dateChart_;
    SalesStatistics::OrderCriteria shown_;
};

} // namespace ts
