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
    const int changed = db.run(QStringLiteral("update 库存总表 set 数量=coalesce(数量,0)-:n "
                                              "where 产品名称=:p and 库房名称=:w")
                                   + condition,
                               b);
    Taken t;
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

void forget(Db& db, const QString& product)
{
    db.requireTransaction("stock::forget");
    db.run(QStringLiteral("delete from 库存总表 where 产品名称=:name"), {{QStringLiteral("name"), product}});
}

} // namespace ts::stock
