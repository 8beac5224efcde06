/*
 * The opening-balance grid for empty buckets, built on OpeningGridForm with a product column
 * chosen from a list and a count column. Each listed row carries a key of warehouse and product.
 * write passes the row's old key, or none for an unsaved row, with the cells to
 * OpeningBalances::saveEmpty and returns the key it reports. erase removes by key.
 */
#include "app/Ukongtong_chushihua.h"

#include "app/opening_balances.h"
#include "session/app_context.h"

#include <QTableWidget>

namespace ts {

namespace {

const QString kProduct = QStringLiteral("产品名称");
const QString kCount = QStringLiteral("数量");

// The warehouse stays in the key though the window does not show it: a row
// that has one keeps it.
QVariant keyOf(const OpeningBalances::Key& k)
{
    // Keys are two-item string lists, warehouse first, so fromKey can read them back by position.
    return QStringList{k.warehouse, k.product};
}

OpeningBalances::Key fromKey(const QVariant& v)
{
    const QStringList k = v.toStringList();
    // value() yields an empty string for a missing item, so a short or invalid key gives blanks
    // instead of failing.
    return {k.value(0), k.value(1)};
}

} // namespace

Tkongtong_chushihua::Tkongtong_chushihua(QWidget* parent)
    : OpeningGridForm(QStringLiteral("Tkongtong_chushihua"), QStringLiteral("空桶数据初始化"),
                      {{kProduct, {}, true}, {kCount, {}, false}}, parent)
{
    grid()->setObjectName(QStringLiteral("空桶库存表"));
    resize(520, 480);
}

OpeningGridForm::Listed Tkongtong_chushihua::list()
{
    Listed l;
    l.rows = OpeningBalances(appDb()).empties();
    for (int i = 0; i < l.rows.size(); ++i)
        l.keys << keyOf({l.rows.text(i, QStringLiteral("库房名称")), l.rows.text(i, kProduct)});
    return l;
}

QMap<QString, QStringList> Tkongtong_chushihua::pickLists()
{
    return {{kProduct, OpeningBalances(appDb()).products()}};
}

Outcome Tkongtong_chushihua::write(int row, const QVariant& key, QVariant* saved)
{
    std::optional<OpeningBalances::Key> listed;
    // An invalid key marks a row never stored, and listed then stays empty for saveEmpty.
    if (key.isValid())
        listed = fromKey(key);
    OpeningBalances::Key stored;
    // Only product and count come from the grid; the warehouse is not sent from the cells.
    const Outcome o = OpeningBalances(appDb()).saveEmpty(listed, {text(row, kProduct), text(row, kCount)}, &stored);
    // saved is written only on success, and it comes from what saveEmpty reports, not from the
    // cells.
    if (o)
        *saved = keyOf(stored);
    return o;
}

Outcome Tkongtong_chushihua::erase(const QVariant& key)
{
    return OpeningBalances(appDb()).removeEmpty(fromKey(key));
}

} // namespace ts
