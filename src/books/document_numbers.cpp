#include "books/document_numbers.h"

#include "storage/db.h"

namespace ts::documents {

QString next(Db& db, const QDate& orderDate)
{
    return next(db, Series{QStringLiteral("产品销售开票"), QStringLiteral("单据编号")}, orderDate);
}

QString next(Db& db, const Series& series, const QDate& day)
{
    db.requireTransaction("documents::next");
    const QString date = day.toString(QStringLiteral("yyyyMMdd"));
    // One station at a time per date; other dates go on in parallel.
    db.serialise(series.lock(), date.toLongLong());
    // Bounds of digits only, so that the range means the same under any
    // collation a PostgreSQL server was set up with, and the index on the
    // number serves it. A stray number with other characters in it is
    // passed over rather than read as 0.
    Binds b{{QStringLiteral("lo"), date + QStringLiteral("0000")}, {QStringLiteral("hi"), date + QStringLiteral("99999")}};
    QString scope;
    if (!series.scopeColumn.isEmpty()) {
        scope = QStringLiteral(" and %1=:scope").arg(series.scopeColumn);
        b.insert(QStringLiteral("scope"), series.scope);
    }
    const Rows r = db.select(QStringLiteral("select %1 from %2 where %1>=:lo and %1<=:hi%3 "
                                            "order by length(%1) desc, %1 desc limit 20")
                                 .arg(series.column, series.table, scope),
                             b);
    qint64 sequence = 0;
    for (const QString& number : r.texts(0)) {
        bool ok = false;
        const qint64 last = number.mid(date.size()).toLongLong(&ok);
        if (ok && number.startsWith(date) && last > 0) {
            sequence = last;
            break;
        }
    }
    return date + QStringLiteral("%1").arg(sequence + 1, 4, 10, QLatin1Char('0'));
}

} // namespace ts::documents
