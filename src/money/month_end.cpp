/*
 * Works out a month-end settlement per product and stores, reads back and exports it. calculate
 * only reads: it combines the month's receipts, issues and sales, the previous month's stored
 * closing counts and the current stock into a MonthSettlement. save takes that value and replaces
 * the month's stored rows inside one db_.write call. stored reads the rows back in product-list
 * order, and exportList writes such rows to a sheet without their last two columns. settled lets
 * the caller ask before a month that already has rows is worked out again.
 */
#include "money/month_end.h"

#include "storage/dates.h"
#include "storage/db.h"
#include "storage/money.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A null sum, such as a product with no rows, counts as 0. A Money value is turned into whole
// units by integer division by Money::kScale, so any fraction is dropped. Anything else goes
// through toLongLong.
qint64 countOf(const QVariant& v)
{
    if (v.isNull())
        return 0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().units() / Money::kScale;
    return v.toLongLong();
}

// Product → sum of one grouped statement.
QHash<QString, qint64> byProduct(const Rows& rows)
{
    QHash<QString, qint64> out;
    for (int i = 0; i < rows.size(); ++i)
        out.insert(rows.value(i, 0).toString(), countOf(rows.value(i, 1)));
    return out;
}

// save checks every count with this before opening the transaction, so a count outside the signed
// 32-bit range is refused and nothing is written.
bool fitsColumn(qint64 n)
{
    return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
}

} // namespace

QString MonthEnd::settledQuestion()
{
    return str("所选月份已经结算完毕，确实要重新计算吗？");
}

QString MonthEnd::nothingToSave()
{
    return str("请先结算计算");
}

QString MonthEnd::doneMessage()
{
    return str("月结保存完毕");
}

// True as soon as one row exists for that year and month; the row's content is not looked at.
bool MonthEnd::settled(int year, int month)
{
    return !db_.select(QStringLiteral("select 1 from 月结明细表 where 结算年份=:y and 结算月份=:m limit 1"),
                       {{QStringLiteral("y"), year}, {QStringLiteral("m"), month}})
                .isEmpty();
}

MonthSettlement MonthEnd::calculate(int year, int month)
{
    MonthSettlement s;
    s.year = year;
    s.month = month;
    const QDate first(year, month, 1);
    // A month such as 0 or 13 makes the date invalid, and the settlement comes back with no lines,
    // which save then refuses.
    if (!first.isValid())
        return s;
    // The month before is the one of the date half a month before the first.
    const QDate before = first.addDays(-15);
    // The range is half-open, from the first of the month up to but not including the first of the
    // next month. The last day is counted through midnight and the next month's first day is not.
    const Binds period{{QStringLiteral("d1"), dbDate(first)}, {QStringLiteral("d2"), dbDate(first.addMonths(1))}};

    const QHash<QString, qint64> received = byProduct(
        db_.select(QStringLiteral("select 产品名称,sum(数量) from 入库明细表 where 单据日期>=:d1 and 单据日期<:d2 "
                                  "group by 产品名称"),
                   period));
    const QHash<QString, qint64> issued = byProduct(
        db_.select(QStringLiteral("select 产品名称,sum(数量) from 出库明细表 where 单据日期>=:d1 and 单据日期<:d2 "
                                  "group by 产品名称"),
                   period));
    const QHash<QString, qint64> sold = byProduct(
        db_.select(QStringLiteral("select 产品名称,sum(数量) from 产品销售开票 where 购物日期>=:d1 and 购物日期<:d2 "
                                  "group by 产品名称"),
                   period));
    // Products the previous month did not store get 0 from value() below.
    const QHash<QString, qint64> carried = byProduct(
        db_.select(QStringLiteral("select 产品名称,本月结存 from 月结明细表 where 结算年份=:y and 结算月份=:m"),
                   {{QStringLiteral("y"), before.year()}, {QStringLiteral("m"), before.month()}}));
    // The first warehouse's count stands for the product: a product kept
    // in two warehouses is not summed.
    QHash<QString, qint64> onHand;
    // Sorting by product and then by warehouse name puts each product's alphabetically first
    // warehouse first, and only that row is kept.
    const Rows stock = db_.select(QStringLiteral("select 产品名称,数量 from 库存总表 order by 产品名称,库房名称"));
    for (int i = 0; i < stock.size(); ++i) {
        const QString p = stock.value(i, 0).toString();
        if (!onHand.contains(p))
            onHand.insert(p, countOf(stock.value(i, 1)));
    }

    // The product list decides which lines exist and in what order. A product that moved stock but
    // is not listed gets no line. A null name is skipped.
    const Rows products = db_.select(QStringLiteral("select 产品名称 from 产品列表 order by id"));
    QSet<QString> seen;
    for (int i = 0; i < products.size(); ++i) {
        const QVariant name = products.value(i, 0);
        // A name listed twice is one product and one line of the month.
        if (name.isNull() || seen.contains(name.toString()))
            continue;
        const QString p = name.toString();
        seen.insert(p);
        // value() gives 0 for a product missing from any of the hashes.
        s.lines.append({p, carried.value(p), received.value(p), issued.value(p), sold.value(p), onHand.value(p)});
    }
    return s;
}

Outcome MonthEnd::save(const MonthSettlement& s)
{
    if (s.lines.isEmpty())
        return Outcome::refused(nothingToSave());
    // All counts of all lines are checked before any write, so a refusal here leaves the stored
    // month untouched.
    for (const MonthLine& l : s.lines)
        for (qint64 n : {l.carried, l.received, l.issued, l.sold, l.closing})
            if (!fitsColumn(n))
                return Outcome::refused(l.product + str("的数量太大，无法保存月结！！"));
    return db_.write([&]() -> Outcome {
        // Two stations saving the same month take turns; the second replaces
        // the first, as saving again does. The unique key backs it.
        db_.serialise(QStringLiteral("月结明细表"));
        const Binds month{{QStringLiteral("y"), s.year}, {QStringLiteral("m"), s.month}};
        // Delete and then insert replaces the whole month. A product that was stored before but is
        // absent now disappears from the month.
        db_.run(QStringLiteral("delete from 月结明细表 where 结算年份=:y and 结算月份=:m"), month);
        for (const MonthLine& l : s.lines) {
            Binds b = month;
            b.insert(QStringLiteral("p"), l.product);
            b.insert(QStringLiteral("carried"), l.carried);
            b.insert(QStringLiteral("received"), l.received);
            b.insert(QStringLiteral("issued"), l.issued);
            b.insert(QStringLiteral("sold"), l.sold);
            b.insert(QStringLiteral("closing"), l.closing);
            db_.run(QStringLiteral("insert into 月结明细表 (产品名称,上月结存,本月入库,本月出库,本月销售,本月结存,结算年份,结算月份) "
                                   "values (:p,:carried,:received,:issued,:sold,:closing,:y,:m)"),
                    b);
        }
        // This Outcome is what db_.write hands back to the caller.
        return Outcome::done(doneMessage());
    });
}

// min(p.id) takes the first id of a name listed twice. A name missing from 产品列表 sorts at
// 2147483647, after every listed one, and such names are ordered among themselves by name.
Rows MonthEnd::stored(int year, int month)
{
    // In the order of the product list; products gone from it come last.
    return db_.select(QStringLiteral("select m.产品名称,m.上月结存,m.本月入库,m.本月出库,m.本月销售,m.本月结存,"
                                     "m.结算年份,m.结算月份 from 月结明细表 m "
                                     "where m.结算年份=:y and m.结算月份=:m "
                                     "order by coalesce((select min(p.id) from 产品列表 p where p.产品名称=m.产品名称),"
                                     "2147483647),m.产品名称"),
                      {{QStringLiteral("y"), year}, {QStringLiteral("m"), month}});
}

Outcome MonthEnd::exportList(const Rows& rows, const QString& path, const printing::SheetProgress& progress)
{
    // The last two fields, 结算年份 and 结算月份, are dropped. The max with 0 keeps mid from getting a
    // negative length when there are fewer than two fields. Each row is then cut to the header's
    // width.
    const QStringList header = rows.fields().mid(0, std::max<qsizetype>(0, rows.fields().size() - 2));
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const QVariantList& r : rows.data())
        values << r.mid(0, header.size());
    return printing::writeTypedSheet(path, str("月结明细"), header, values, progress);
}

} // namespace ts
