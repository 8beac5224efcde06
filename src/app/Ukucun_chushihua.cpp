/*
 * The opening-stock grid with warehouse, product and count columns, the first two chosen from
 * lists read through OpeningBalances. Rows are keyed by warehouse and product. write sends the
 * row's earlier key, or none, with the three cells to saveStock and returns the stored key. erase
 * removes by key.
 */
#include "app/Ukucun_chushihua.h"

#include "app/opening_balances.h"
#include "session/app_context.h"

#include <QTableWidget>

namespace ts {

namespace {

const QString kWarehouse = QStringLiteral("库房名称");
const QString kProduct = QStringLiteral("产品名称");
const QString kCount = QStringLiteral("数量");

// Warehouse then product. fromKey reads them back by position and yields empty strings for missing
// items.
QVariant keyOf(const OpeningBalances::Key& k)
{
    return QStringList{k.warehouse, k.product};
}

OpeningBalances::Key fromKey(const QVariant& v)
{
    const QStringList k = v.toStringList();
    return {k.value(0), k.value(1)};
}

} // namespace

Tkucun_chushihua::Tkucun_chushihua(QWidget* parent)
    : OpeningGridForm(QStringLiteral("Tkucun_chushihua"), QStringLiteral("本店库存产品初始化"),
                      {{kWarehouse, {}, true}, {kProduct, {}, true}, {kCount, {}, false}}, parent)
{
    grid()->setObjectName(QStringLiteral("库存总表"));
}

OpeningGridForm::Listed Tkucun_chushihua::list()
{
    Listed l;
    l.rows = OpeningBalances(appDb()).stock();
    for (int i = 0; i < l.rows.size(); ++i)
        l.keys << keyOf({l.rows.text(i, kWarehouse), l.rows.text(i, kProduct)});
    return l;
}

QMap<QString, QStringList> Tkucun_chushihua::pickLists()
{
    // One OpeningBalances fills both lists, each under the column name it supplies.
    OpeningBalances b(appDb());
    return {{kWarehouse, b.warehouses()}, {kProduct, b.products()}};
}

Outcome Tkucun_chushihua::write(int row, const QVariant& key, QVariant* saved)
{
    std::optional<OpeningBalances::Key> listed;
    // An invalid key means the row was never stored, so saveStock receives no earlier key.
    if (key.isValid())
        listed = fromKey(key);
    OpeningBalances::Key stored;
    const Outcome o =
        OpeningBalances(appDb()).saveStock(listed, {text(row, kWarehouse), text(row, kProduct), text(row, kCount)}, &stored);
    // The returned key is the one saveStock reports, not one rebuilt from the cells. It is set
    // only when the save succeeds.
    if (o)
        *saved = keyOf(stored);
    return o;
}

Outcome Tkucun_chushihua::erase(const QVariant& key)
{
    // A key that fromKey cannot read fully reaches removeStock as empty strings.
    return OpeningBalances(appDb()).removeStock(fromKey(key));
}

} // namespace ts
