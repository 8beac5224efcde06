#pragma once

#include "storage/rows.h"
#include "widgets/form_registry.h"

#include <QDate>

class QDateEdit;

namespace ts {

class ChartView;
class DataGrid;

// "产品销售统计": units sold per product in a period, as a list and a bar
// chart, the best-selling by amount first.
class Tchanpin_xiaoshou_tongji : public Form {
    Q_OBJECT
public:
    explicit Tchanpin_xiaoshou_tongji(QWidget* parent = nullptr);

    void search();                        // 查询
    bool exportTo(const QString& path);   // 导出到excel, into a chosen file
    bool printTo(const QString& pdf);     // 打印, into a PDF instead of the preview

    DataGrid* grid() const { return grid_; }
    ChartView* chart() const { return chart_; }

protected:
    void reload() override;

private:
    void print();
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
    ChartView* chart_;
    Rows shown_;
    QDate shownFrom_;
    QDate shownTo_;
};

} // namespace ts
