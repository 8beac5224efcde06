#pragma once

#include "prepaid/prepaid_queries.h"
#include "widgets/form_registry.h"

#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace ts {

class DataGrid;
class QueryCustomer;

// "水票销售查询": the ticket sales by customer, period, free tickets and
// product, with their totals, and the deletion of a sale with all it wrote.
class Tshuipiao_xiaoshou_chaxun : public Form {
    Q_OBJECT
public:
    explicit Tshuipiao_xiaoshou_chaxun(QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    // The customer picked in the customer list (mode "水票销售查询").
    void fillCustomer(const QVariantMap& row);

public slots:
    void search();         // 查询
    // The board's "..." beside 水票销售: the period on, today alone, run.
    void showToday();
    void removeCurrent();  // 删除

protected:
    void reload() override;
    void showEvent(QShowEvent* event) override;

private:
    prepaid_queries::SalesFilter filter() const;

    QCheckBox* byCustomer_;
    QueryCustomer* customer_;
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* freeOnly_;
    QCheckBox* byProduct_;
    QComboBox* product_;
    DataGrid* grid_;
};

} // namespace ts
