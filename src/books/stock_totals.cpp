#include "books/stock_totals.h"

#include "storage/db.h"

#include <limits>

namespace ts::stock {

Taken take(Db& db, const QString& warehouse, const QString& product, qint64 n, bool refuseShortfall)
{
    db.requireTransaction("stock::take");
    const Binds b{{QStringLiteral("w"), warehouse}, {QStringLiteral("p"), product}, {QStringLiteral("n"), n},
                  {QStringLiteral("least"), qint64(std::numeric_limits<int>::min())},
                  {QStringLiteral("most"), qint64(std::numeric_limits<int>::max())}};
    // The condition is evaluated on the newest committed count (PostgreSQL
    // re-reads a row another transaction changed before it updates it), so a
    // shortfall cannot slip in between a check and the write. The range is
    // part of it too: SQLite would store a count beyond the 32-bit column and
    // PostgreSQL would fail the statement with its own words.
    // In 64 bits: PostgreSQL would fail on the 32-bit column's own arithmetic.
    QString condition = QStringLiteral(" and cast(coalesce(数量,0) as bigint)-:n between :least and :most");
    if (refuseShortfall)
        condition += QStringLiteral(" and coalesce(数量,0)>=:n");
    // The count it leaves comes back with the update (one row: the
    // warehouse and product are a unique key), so the usual take is one
    // statement; only a refused one reads the row to say why.
    const Rows changedRows = db.select(QStringLiteral("update 库存总表 set 数量=coalesce(数量,0)-:n "
                                                      "where 产品名称=:p and 库房名称=:w")
                                           + condition + QStringLiteral(" returning 数量"),
                                       b);
    Taken t;
    if (changedRows.size() == 1) {
        t.found = true;
        t.after = changedRows.value(0, 0).toLongLong();
        t.before = t.after + n;
        return t;
    }
    const qint64 changed = changedRows.size();
    const Rows r = db.select(QStringLiteral("select sum(数量) as n, count(*) as c from 库存总表 "
                                            "where 产品名称=:p and 库房名称=:w"),
                             b);
    t.found = r.value(0, QStringLiteral("c")).toLongLong() > 0;
    if (!t.found)
        return t;
    const qint64 now = r.value(0, QStringLiteral("n")).toLongLong();
    if (changed == 0) {
        const qint64 wouldBe = now - n;
        t.fits = wouldBe >= std::numeric_limits<int>::min() && wouldBe <= std::numeric_limits<int>::max();
        t.enough = !t.fits || !refuseShortfall || now >= n;
        t.before = t.after = now;
        return t;
    }
    t.after = now;
    t.before = now + n;
    return t;
}

bool putBack(Db& db, const QString& warehouse, const QString& product, qint64 n)
{
    const Taken t = take(db, warehouse, product, -n, false);
    if (t.found)
        return t.fits;
    Received back;
    back.warehouse = warehouse;
    back.product = product;
    back.productId = db.scalar(QStringLiteral("select id from 产品列表 where 产品名称=:p order by id limit 1"),
                               {{QStringLiteral("p"), product}})
                         .toLongLong();
    back.n = n;
    return receive(db, back);
}

bool receive(Db& db, const Received& r)
{
    db.requireTransaction("stock::receive");
    const Binds b{{QStringLiteral("w"), r.warehouse},
                  {QStringLiteral("id"), r.productId ? QVariant(r.productId) : QVariant()},
                  {QStringLiteral("p"), r.product},
                  {QStringLiteral("size"), r.size},
                  {QStringLiteral("price"), r.unitPrice.toVariant()},
                  {QStringLiteral("n"), r.n},
                  {QStringLiteral("amount"), r.amount.toVariant()},
                  {QStringLiteral("commission"), r.commission.toVariant()},
                  {QStringLiteral("most"), qint64(std::numeric_limits<int>::max())}};
    if (r.n > std::numeric_limits<int>::max() || r.n < 0)
        return false;
    return db.run(QStringLiteral("insert into 库存总表 (库房名称,产品编号,产品名称,规格,单价,数量,金额,业务员提成) "
                                 "values (:w,:id,:p,:size,:price,:n,:amount,:commission) "
                                 "on conflict (产品名称,库房名称) do update set "
                                 "数量=coalesce(库存总表.数量,0)+excluded.数量, "
                                 "金额=coalesce(库存总表.金额,0)+excluded.金额, "
                                 "业务员提成=excluded.业务员提成 "
                                 "where cast(coalesce(库存总表.数量,0) as bigint)+excluded.数量<=:most"),
                  b)
        > 0;
}

bool issue(Db& db, const QString& warehouse, const QString& product, qint64 n, Money amount)
{
    db.requireTransaction("stock::issue");
    // The condition is read on the newest committed count, as in take().
    return db.run(QStringLiteral("update 库存总表 set 数量=coalesce(数量,0)-:n, 金额=coalesce(金额,0)-:amount "
                                 "where 产品名称=:p and 库房名称=:w and coalesce(数量,0)>=:n"),
                  {{QStringLiteral("w"), warehouse},
                   {QStringLiteral("p"), product},
                   {QStringLiteral("n"), n},
                   {QStringLiteral("amount"), amount.toVariant()}})
        > 0;
}

void dropEmptyRowsWithoutWarehouse(Db& db)
{
    db.requireTransaction("stock::dropEmptyRowsWithoutWarehouse");
    db.run(QStringLiteral("delete from 库存总表 where coalesce(库房名称,'')='' and coalesce(数量,0)=0"));
}

void forget(Db& db, const QString& product)
{
    db.requireTransaction("stock::forget");
    db.run(QStringLiteral("delete from 库存总表 where 产品名称=:name"), {{QStringLiteral("name"), product}});
}

namespace {

// A row by the texts a list showed for it: a row without a warehouse or a
// product (an earlier build's leftovers) is listed with an empty text.
const char* const kRowOf = "coalesce(库房名称,'')=coalesce(:oldW,'') and coalesce(产品名称,'')=coalesce(:oldP,'')";

Binds rowOf(const QString& warehouse, const QString& product)
{
    return {{QStringLiteral("oldW"), warehouse}, {QStringLiteral("oldP"), product}};
}

Binds openingBinds(const Opening& o)
{
    return {{QStringLiteral("w"), o.warehouse},
            {QStringLiteral("p"), o.product},
            {QStringLiteral("id"), o.productId ? QVariant(o.productId) : QVariant()},
            {QStringLiteral("n"), o.n}};
}

} // namespace

OpeningWrite addOpening(Db& db, const Opening& o)
{
    db.requireTransaction("stock::addOpening");
    return db.run(QStringLiteral("insert into 库存总表 (库房名称,产品编号,产品名称,数量) values (:w,:id,:p,:n) "
                                 "on conflict (产品名称,库房名称) do nothing"),
                  openingBinds(o))
                   > 0
               ? OpeningWrite::Written
               : OpeningWrite::Taken;
}

OpeningWrite changeOpening(Db& db, const QString& warehouse, const QString& product, const Opening& o)
{
    db.requireTransaction("stock::changeOpening");
    // Two stations moving rows onto the same warehouse and product take
    // turns, so the second is told, not met by the unique key's error.
    db.serialise(kOpeningLock);
    Binds other = rowOf(warehouse, product);
    other.insert(QStringLiteral("w"), o.warehouse);
    other.insert(QStringLiteral("p"), o.product);
    // Another row of the new product and warehouse keeps its own count; the
    // unique key would refuse the update anyway, with the engine's words.
    if (!db.select(QStringLiteral("select 1 from 库存总表 where 库房名称=:w and 产品名称=:p and not (%1)")
                       .arg(QString::fromUtf8(kRowOf)),
                   other)
             .isEmpty())
        return OpeningWrite::Taken;
    Binds b = openingBinds(o);
    b.insert(rowOf(warehouse, product));
    return db.run(QStringLiteral("update 库存总表 set 库房名称=:w,产品名称=:p,产品编号=:id,数量=:n where ")
                      + QString::fromUtf8(kRowOf),
                  b)
                   > 0
               ? OpeningWrite::Written
               : OpeningWrite::Missing;
}

OpeningWrite removeOpening(Db& db, const QString& warehouse, const QString& product)
{
    db.requireTransaction("stock::removeOpening");
    return db.run(QStringLiteral("delete from 库存总表 where ") + QString::fromUtf8(kRowOf), rowOf(warehouse, product)) > 0
               ? OpeningWrite::Written
               : OpeningWrite::Missing;
}

} // namespace ts::stock
