/*
 * Books empty buckets in and out of warehouses. 空桶库存表 keeps one count per warehouse and product,
 * and the day books 空桶入库明细表 and 空桶出库明细表 record each movement. Returns are journalled and then
 * added through change, whose single upsert is the one path that creates counts. bookOut also
 * takes a count down through change, while bookIssue lowers only a row that is already there.
 * undoReturns sums a line's journal rows before deleting them, and opening counts are written
 * directly, guarded by taken() under one shared lock.
 */
#include "buckets/empty_stock.h"

#include "storage/dates.h"
#include "storage/db.h"

namespace ts::emptyStock {

namespace {

// Shared by bookOut and bookIssue. An empty remark is stored as NULL rather than an empty text.
void journalOut(Db& db, const EmptyIssue& i)
{
    db.run(QStringLiteral("insert into 空桶出库明细表 (产品名称,数量,时间,操作员,库房名称,出库备注) "
                          "values (:product,:n,:at,:operator,:warehouse,:remark)"),
           {{QStringLiteral("product"), i.product},
            {QStringLiteral("n"), i.quantity},
            {QStringLiteral("at"), dbDateTime(i.at)},
            {QStringLiteral("operator"), i.operatorName},
            {QStringLiteral("warehouse"), i.warehouse},
            {QStringLiteral("remark"), i.remark.isEmpty() ? QVariant() : QVariant(i.remark)}});
}

// A row by the texts a list showed for it.
const char* const kRowOf = "coalesce(库房名称,'')=coalesce(:oldW,'') and coalesce(产品名称,'')=coalesce(:oldP,'')";

// Pairs with kRowOf: both texts are passed as the list showed them, so an empty text finds a row
// whose column is NULL.
Binds rowOf(const QString& warehouse, const QString& product)
{
    return {{QStringLiteral("oldW"), warehouse}, {QStringLiteral("oldP"), product}};
}

// Whether the warehouse (an empty text: none) has a row of `product` other
// than the one of `oldProduct`. Rows without a warehouse have no unique key
// to refuse a second one, so the check runs one station at a time.
bool taken(Db& db, const QString& warehouse, const QString& oldProduct, const QString& product)
{
    // The lock comes before the read, so a second station's check waits for this transaction to
    // end; otherwise both stations could find no row and both insert one.
    db.serialise(kOpeningLock);
    Binds b = rowOf(warehouse, oldProduct);
    b.insert(QStringLiteral("p"), product);
    // The last condition leaves out the row being edited, so keeping a row's own product is not
    // taken. addOpening passes an empty old product, so there any row of that product counts.
    return !db.select(QStringLiteral("select 1 from 空桶库存表 where coalesce(库房名称,'')=coalesce(:oldW,'') "
                                     "and 产品名称=:p and coalesce(产品名称,'')<>coalesce(:oldP,'')"),
                      b)
                .isEmpty();
}

} // namespace

void bookReturn(Db& db, const EmptyReturn& r)
{
    // Throws before any write when the caller has opened no transaction, so the journal row and
    // the count are never written apart.
    db.requireTransaction("emptyStock::bookReturn");
    db.run(QStringLiteral("insert into 空桶入库明细表 (产品名称,数量,时间,操作员,库房名称,订水单据编号,销售开票id) "
                          "values (:product,:n,:at,:operator,:warehouse,:doc,:line)"),
           {{QStringLiteral("product"), r.product},
            {QStringLiteral("n"), r.quantity},
            {QStringLiteral("at"), dbDateTime(r.at)},
            {QStringLiteral("operator"), r.operatorName},
            {QStringLiteral("warehouse"), r.warehouse},
            {QStringLiteral("doc"), r.document},
            {QStringLiteral("line"), r.orderLineId ? QVariant(r.orderLineId) : QVariant()}});
    // The count moves through change, so a product's first return into a warehouse creates its
    // stock row.
    change(db, r.product, r.warehouse, r.quantity);
}

int undoReturns(Db& db, const QString& document, qint64 orderLineId)
{
    db.requireTransaction("emptyStock::undoReturns");
    const Binds key{{QStringLiteral("doc"), document}, {QStringLiteral("line"), orderLineId}};
    // Every row counts, each against its own warehouse and product: a line
    // whose empties came back in two goes is taken back whole.
    const Rows rows = db.select(QStringLiteral("select 产品名称,库房名称,sum(数量) as n from 空桶入库明细表 "
                                               "where 订水单据编号=:doc and 销售开票id=:line "
                                               "group by 产品名称,库房名称"),
                                key);
    // Most lines took no empties back: nothing more to do for them.
    if (rows.isEmpty())
        return 0;
    int total = 0;
    // For example, returns of 3 and 2 into one warehouse come back as one group of 5, and the
    // count there drops by 5.
    for (int i = 0; i < rows.size(); ++i) {
        const int n = rows.value(i, QStringLiteral("n")).toInt();
        if (n != 0)
            change(db, rows.text(i, QStringLiteral("产品名称")), rows.text(i, QStringLiteral("库房名称")), -n);
        total += n;
    }
    // The journal rows are deleted only after every count has been lowered, all inside the
    // caller's transaction.
    db.run(QStringLiteral("delete from 空桶入库明细表 where 订水单据编号=:doc and 销售开票id=:line"), key);
    return total;
}

void change(Db& db, const QString& product, const QString& warehouse, int delta)
{
    db.requireTransaction("emptyStock::change");
    // One statement on the unique (warehouse, product) key: two stations
    // booking the first buckets of a product never make two rows, and
    // neither writes back a count it read.
    db.run(QStringLiteral("insert into 空桶库存表 (库房名称,产品名称,数量) values (:warehouse,:product,:n) "
                          "on conflict (库房名称,产品名称) do update set 数量=coalesce(空桶库存表.数量,0)+excluded.数量"),
           {{QStringLiteral("product"), product}, {QStringLiteral("warehouse"), warehouse}, {QStringLiteral("n"), delta}});
}

void bookOut(Db& db, const EmptyIssue& i)
{
    db.requireTransaction("emptyStock::bookOut");
    // Unlike bookIssue, this goes through change, so a warehouse with no row of the product gets
    // one holding minus the quantity.
    change(db, i.product, i.warehouse, -i.quantity);
    journalOut(db, i);
}


void bookIssue(Db& db, const EmptyIssue& i)
{
    db.requireTransaction("emptyStock::bookIssue");
    // Only an existing row is updated: without a stock row no count changes, but the journal row
    // below is still written.
    db.run(QStringLiteral("update 空桶库存表 set 数量=coalesce(数量,0)-:n "
                          "where 产品名称=:product and 库房名称=:warehouse"),
           {{QStringLiteral("product"), i.product},
            {QStringLiteral("warehouse"), i.warehouse},
            {QStringLiteral("n"), i.quantity}});
    journalOut(db, i);
}

int count(Db& db, const QString& product, const QString& warehouse)
{
    const Rows rows = db.select(QStringLiteral("select sum(数量) as n from 空桶库存表 "
                                               "where 产品名称=:product and 库房名称=:warehouse"),
                                {{QStringLiteral("product"), product}, {QStringLiteral("warehouse"), warehouse}});
    // A sum over no rows is NULL, which reads as 0, so a missing row and a zero count look the
    // same.
    return rows.isEmpty() ? 0 : rows.value(0, QStringLiteral("n")).toInt();
}

void forget(Db& db, const QString& product)
{
    db.requireTransaction("emptyStock::forget");
    db.run(QStringLiteral("delete from 空桶库存表 where 产品名称=:name"), {{QStringLiteral("name"), product}});
}

OpeningWrite addOpening(Db& db, const Opening& o)
{
    db.requireTransaction("emptyStock::addOpening");
    // An empty warehouse and old product: the new count is checked against rows without a
    // warehouse, and no row is left out of the check.
    if (taken(db, QString(), QString(), o.product))
        return OpeningWrite::Taken;
    db.run(QStringLiteral("insert into 空桶库存表 (产品名称,数量) values (:p,:n)"),
           {{QStringLiteral("p"), o.product}, {QStringLiteral("n"), o.n}});
    return OpeningWrite::Written;
}

OpeningWrite changeOpening(Db& db, const QString& warehouse, const QString& product, const Opening& o)
{
    db.requireTransaction("emptyStock::changeOpening");
    if (taken(db, warehouse, product, o.product))
        return OpeningWrite::Taken;
    Binds b = rowOf(warehouse, product);
    b.insert(QStringLiteral("p"), o.product);
    b.insert(QStringLiteral("n"), o.n);
    // No row changed means another station removed or renamed the row after the list was read.
    return db.run(QStringLiteral("update 空桶库存表 set 产品名称=:p,数量=:n where ") + QString::fromUtf8(kRowOf), b) > 0
               ? OpeningWrite::Written
               : OpeningWrite::Missing;
}

OpeningWrite removeOpening(Db& db, const QString& warehouse, const QString& product)
{
    db.requireTransaction("emptyStock::removeOpening");
    return db.run(QStringLiteral("delete from 空桶库存表 where ") + QString::fromUtf8(kRowOf), rowOf(warehouse, product)) > 0
               ? OpeningWrite::Written
               : OpeningWrite::Missing;
}

} // namespace ts::emptyStock
