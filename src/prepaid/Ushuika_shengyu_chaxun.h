#pragma once

#include "widgets/form_registry.h"

#include <QVariantMap>

class QRadioButton;

namespace ts {

class DataGrid;
class QueryCustomer;

// "客户水卡剩余数量查询": the units left on the customers' cards, of every
// customer or of one.
class TFshuika_shengyu_chaxun : public Form {
    Q_OBJECT
public:
    explicit TFshuika_shengyu_chaxun(QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    // The customer picked in the customer list (mode "水卡剩余查询").
    void fillCustomer(const QVariantMap& row);

public slots:
    void search();  // 查询销售情况

private:
    QRadioButton* all_;
    QRadioButton* byCustomer_;
    QueryCustomer* customer_;
    DataGrid* grid_;
};

} // namespace ts
