#include "books/document_numbers.h"

#include "session/clock.h"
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

QString nextKey(Db& db, const KeySeries& series)
{
    db.requireTransaction("documents::nextKey");
    db.serialise(kNumberLock + QStringLiteral(":key:") + series.table);
    // Keys of one series are the prefix and a decimal number of growing
    // length: the highest is the longest, then the greatest text.
    const QString last =
        db.scalar(QStringLiteral("select %1 from %2 where %1 like :prefix and length(%1)>:least "
                                 "order by length(%1) desc, %1 desc limit 1")
                      .arg(series.column, series.table),
                  {{QStringLiteral("prefix"), series.prefix + QLatin1Char('%')}, {QStringLiteral("least"), series.prefix.size()}})
            .toString();
    qint64 next = clock::now().toMSecsSinceEpoch();
    bool ok = false;
    const qint64 highest = last.mid(series.prefix.size()).toLongLong(&ok);
    if (ok && highest >= next)
        next = highest + 1;
    return series.prefix + QString::number(next);
}

} // namespace ts::documents
