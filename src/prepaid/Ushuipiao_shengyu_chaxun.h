#pragma once

#include "prepaid/prepaid_queries.h"
#include "widgets/form_registry.h"

#include <QVariantMap>

#include <functional>

class QCheckBox;
class QComboBox;

namespace ts {

class DataGrid;
class QueryCustomer;

// "水票剩余查询": the customers' ticket balances by customer and product,
// and the way to the correction of one of them.
class Tshuipiao_shengyu_chaxun : public Form {
    Q_OBJECT
public:
    explicit Tshuipiao_shengyu_chaxun(QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    // The customer picked in the customer list (mode "水票剩余查询").
    void fillCustomer(const QVariantMap& row);

    // Shows the correction dialog for the balance row `id` over `parent` and
    // returns when it closes. The dialog belongs to the ticket entry forms,
    // so the composition root hands it over.
    using CorrectionOpener = std::function<void(qint64 id, QWidget* parent)>;
    static void setCorrectionOpener(CorrectionOpener open);

public slots:
    void search();         // 查询销售情况
    void correctCurrent(); // 更改剩余数量

protected:
    void reload() override;

private:
    prepaid_queries::BalanceFilter filter() const;
    static CorrectionOpener& correctionOpener();

    QCheckBox* byCustomer_;
    QueryCustomer* customer_;
    QCheckBox* byProduct_;
    QComboBox* product_;
    DataGrid* grid_;
};

} // namespace ts
