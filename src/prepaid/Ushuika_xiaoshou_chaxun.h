#pragma once

#include "prepaid/prepaid_queries.h"
#include "widgets/form_registry.h"

#include <QVariantMap>

class QCheckBox;
class QDateEdit;
class QRadioButton;

namespace ts {

class DataGrid;
class QueryCustomer;

// "水卡销售查询": the card top-ups of every or one customer in a period, their
// printout, and the deletion of a top-up with its income row and units.
class Tshuika_xiaoshou_chaxun : public Form {
    Q_OBJECT
public:
    explicit Tshuika_xiaoshou_chaxun(QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    // The customer picked in the customer list (mode "水卡销售查询").
    void fillCustomer(const QVariantMap& row);
    // What "打印" previews: the rows listed now.
    printing::Printout printout() const;

public slots:
    void search();         // 查询
    void removeCurrent();  // 删除
    void print();          // 打印

private:
    prepaid_queries::CardSalesFilter filter() const;

    QRadioButton* all_;
    QRadioButton* byCustomer_;
    QueryCustomer* customer_;
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
};

} // namespace ts
