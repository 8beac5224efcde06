/*
 * Works out one day's checkout figures, stores them with stock snapshots, and reads or deletes
 * them again. emptyFigures lays out the figures from kFigures in screen order, and figures() fills
 * them in. It takes the money from one ledger summary and the counts from one statement of scalar
 * subqueries, finding each figure by its 结帐总表 column. store() works the figures out again inside a
 * write transaction serialised on 结帐总表, inserts one summary row whose columns come from
 * kSummaryColumns, then copies the current 库存总表 and 空桶库存表 into the two snapshot tables. Every date
 * condition goes through wholeDay's half-open range, and fromStored turns a stored row back into
 * figures.
 */
#include "money/closing.h"

#include "books/ledger.h"
#include "storage/dates.h"
#include "storage/db.h"

#include <limits>
#include <stdexcept>

namespace ts {

namespace {

// The Chinese literals in this file are UTF-8; fromUtf8 reads them as such, and the figure tables
// and messages all pass through it.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// One row of kFigures: the screen caption, the 结帐总表 column, whether the value is an amount or a
// count, and the unit shown beside it. Captions need not be unique: "水票销售：" is both the money
// column 水票销售 and the count 水票销售张数, which is why every lookup goes by column.
struct FigureDef {
    const char* caption;
    const char* column;
    bool isMoney;
    const char* unit;
};

// The screens' order: the money of "现金情况", then the counts of
// "产品、空桶、水票数量".
constexpr FigureDef kFigures[] = {
    {"总收入：", "总收入", true, "元"},
    {"总支出：", "总支出", true, "元"},
    {"收支余额：", "收支余额", true, "元"},
    {"开单收款：", "送水收款", true, "元"},
    {"水票销售：", "水票销售", true, "元"},
    {"空桶销售：", "空桶销售", true, "元"},
    {"收桶租金：", "收桶租金", true, "元"},
    {"收桶押金：", "收桶押金", true, "元"},
    {"收饮水机租金：", "收饮水机租金", true, "元"},
    {"收饮水机押金：", "收饮水机押金", true, "元"},
    {"饮水机清洗：", "饮水机清洗", true, "元"},
    {"其他收入：", "其他收入", true, "元"},
    {"饮水机销售：", "饮水机销售", true, "元"},
    {"退桶押金：", "退桶押金", true, "元"},
    {"退饮水机押金：", "退饮水机押金", true, "元"},
    {"水票回收支出：", "水票回收支出", true, "元"},
    {"其他支出：", "其他支出", true, "元"},
    {"今日送水：", "今日送水", false, "桶"},
    {"送水收票：", "今日收票", false, "张"},
    {"送水签单：", "今日签单", false, "张"},
    {"今日租桶：", "今日租桶", false, "桶"},
    {"租桶回收：", "今日退桶", false, "桶"},
    {"今日借桶：", "今日借桶", false, "桶"},
    {"借桶归还：", "今日还桶", false, "桶"},
    {"水票销售：", "水票销售张数", false, "张"},
    {"水票回收：", "水票回收", false, "张"},
    {"今日还票：", "今日还票", false, "张"},
};

// A fresh set with one zeroed figure per kFigures row, in that order; fromStored passes an invalid
// date here when it has no row.
CheckoutFigures emptyFigures(const QDate& day)
{
    CheckoutFigures f;
    f.day = day;
    for (const FigureDef& d : kFigures)
        f.figures.append({str(d.caption), str(d.column), d.isMoney, str(d.unit), Money(), 0});
    return f;
}

// Linear search by column that returns a reference, so callers assign into the list in place. A
// column named in figures() that kFigures lacks throws std::out_of_range on the first call instead
// of being dropped silently.
CheckoutFigure& figure(CheckoutFigures& f, const char* column)
{
    const QString c = str(column);
    for (CheckoutFigure& x : f.figures)
        if (x.column == c)
            return x;
    throw std::out_of_range("no checkout figure " + c.toStdString());
}

// A sum of whole numbers as either engine hands it back: an integer, or a
// numeric that the rows carry as Money; null (nothing to sum) is 0.
qint64 countOf(const QVariant& v)
{
    // A sum over no rows comes back as SQL NULL: a day with no rented buckets gives 0 here.
    if (v.isNull())
        return 0;
    // Integer division by kScale drops any fraction, so a count of 12 carried as Money comes out
    // as 12.
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().units() / Money::kScale;
    return v.toLongLong();
}

// Binds :d1 to the day and :d2 to the next one; addDays(1) crosses month and year ends, so the
// last day of a month still ends at the first of the next.
Binds wholeDay(const QDate& day)
{
    return {{QStringLiteral("d1"), dbDate(day)}, {QStringLiteral("d2"), dbDate(day.addDays(1))}};
}

// The columns of a 結帐总表 row, used both to insert and to select it. Every name other than 日期 and
// 操作时间 must be a kFigures column, or store() throws from CheckoutFigures::of. The order differs
// from the screen's, and only the insert's placeholders follow it.
const QString kSummaryColumns = QStringLiteral(
    "日期,总收入,总支出,送水收款,水票销售,收桶租金,收桶押金,收饮水机租金,收饮水机押金,饮水机销售,其他收入,"
    "退饮水机押金,退桶押金,水票回收支出,其他支出,收支余额,操作时间,今日送水,今日收票,今日签单,今日租桶,今日退桶,"
    "今日借桶,今日还桶,水票销售张数,水票回收,今日还票,饮水机清洗,空桶销售");

} // namespace

// Money in Money's display form, counts as a plain integer.
QString CheckoutFigure::text() const
{
    return isMoney ? amount.toDisplayString() : QString::number(count);
}

// The read-only counterpart of figure(), taking a QString column, with the same out_of_range on an
// unknown column.
const CheckoutFigure& CheckoutFigures::of(const QString& column) const
{
    for (const CheckoutFigure& x : figures)
        if (x.column == column)
            return x;
    throw std::out_of_range("no checkout figure " + column.toStdString());
}

QString Checkout::doneMessage()
{
    return str("结帐完毕！");
}

QString Checkout::replaceQuestion()
{
    return str("今日结帐数据已经存在，是否覆盖？");
}

QString Checkout::removeQuestion()
{
    return str("确实要删除结帐数据吗？");
}

// The refusal store() gives when the date turns out to be stored already and `replace` is false.
QString Checkout::storedElsewhere()
{
    return str("这一天刚刚已由其他电脑结帐，本次没有保存。请再点结帐，确认覆盖后保存。");
}

QString Checkout::nothingStored()
{
    return str("所选日期没有结帐数据！！");
}

CheckoutFigures Checkout::figures(const QDate& day)
{
    // Laid out first, so that figure() has every column to write into.
    CheckoutFigures f = emptyFigures(day);
    // One ledger summary over the single day supplies the totals and every named sum.
    const LedgerSummary s = ledger::summarise(db_, day, day);
    // in and out read the income or the expense side of that summary under one ledger name.
    auto in = [&s](const char* name) { return s.of(true, str(name)); };
    auto out = [&s](const char* name) { return s.of(false, str(name)); };

    figure(f, "总收入").amount = s.income;
    figure(f, "总支出").amount = s.expenses;
    figure(f, "收支余额").amount = s.balance();
    // Pairs of figure column and ledger name. Most are the same, but three differ: 收桶租金 is read
    // from the ledger name 桶租金收取, 收桶押金 from 租桶押金 and 收饮水机租金 from 饮水机租金.
    const std::pair<const char*, const char*> named[] = {
        {"送水收款", "送水收款"},     {"水票销售", "水票销售"},         {"空桶销售", "空桶销售"},
        {"收桶租金", "桶租金收取"},   {"收桶押金", "租桶押金"},         {"收饮水机租金", "饮水机租金"},
        {"收饮水机押金", "收饮水机押金"}, {"饮水机清洗", "饮水机清洗"},
    };
    // The sum of the named income, kept for the residual below: with 500 of income and 420 named,
    // 其他收入 is 80.
    Money namedIncome;
    for (const auto& [column, name] : named) {
        figure(f, column).amount = in(name);
        namedIncome += in(name);
    }
    // Whatever income carries no name of its own (hand entries, dispenser
    // sales) is "other".
    figure(f, "其他收入").amount = s.income - namedIncome;
    // Three expenses have names of their own; whatever expense is left after them, worked out the
    // same way as the income, is 其他支出.
    figure(f, "退桶押金").amount = out("桶押金返还");
    figure(f, "退饮水机押金").amount = out("返还饮水机押金");
    figure(f, "水票回收支出").amount = out("水票回收");
    figure(f, "其他支出").amount =
        s.expenses - out("桶押金返还") - out("返还饮水机押金") - out("水票回收");

    // One statement for the rest, each figure on its own day column, every
    // day compared as a range so that a value with a time of day counts.
    Binds b = wholeDay(day);
    // Product types go in as bound values rather than as SQL literals.
    b.insert(QStringLiteral("dispenser"), str("饮水机"));
    b.insert(QStringLiteral("tickets"), str("水票"));
    const Rows r = db_.select(
        QStringLiteral(
            "select (select sum(实付货款) from 产品销售开票 where 产品类型=:dispenser and 购物日期>=:d1 and 购物日期<:d2) as ds, "
            "(select sum(已发数量) from 产品销售开票 where 购物日期>=:d1 and 购物日期<:d2) as sent, "
            "(select sum(实付票数) from 产品销售开票 where 结算日期>=:d1 and 结算日期<:d2 and 收款方式=:tickets) as tin, "
            "(select sum(签单数) from 产品销售开票 where 签单日期>=:d1 and 签单日期<:d2) as iou, "
            "(select sum(桶数) from 出租桶明细 where 时间>=:d1 and 时间<:d2) as rented, "
            "(select sum(桶数) from 回收桶 where 回收桶时间>=:d1 and 回收桶时间<:d2) as unrented, "
            "(select sum(桶数) from 欠桶明细表 where 时间>=:d1 and 时间<:d2) as lent, "
            "(select sum(桶数) from 还桶 where 时间>=:d1 and 时间<:d2) as returned, "
            "(select sum(购买数量) from 水票销售明细 where 时间>=:d1 and 时间<:d2) as sold, "
            "(select sum(回收数量) from 水票回收表 where 日期>=:d1 and 日期<:d2) as bought, "
            "(select sum(数量) from 签单还票明细表 where 日期>=:d1 and 日期<:d2) as repaid"),
        b);
    // The subquery aliases are ASCII, hence fromLatin1; a select made only of scalar subqueries
    // yields exactly one row, hence row 0.
    auto v = [&r](const char* field) { return r.value(0, QString::fromLatin1(field)); };
    // Dispenser sales come from 产品销售开票's 实付货款 on the purchase date, not from the ledger; this is
    // the only amount the statement feeds.
    figure(f, "饮水机销售").amount = Money::fromVariant(v("ds"));
    // Pairs of count column and subquery alias: 今日收票, for example, is the tickets taken on lines
    // settled that day by 水票.
    const std::pair<const char*, const char*> counts[] = {
        {"今日送水", "sent"},   {"今日收票", "tin"},    {"今日签单", "iou"},       {"今日租桶", "rented"},
        {"今日退桶", "unrented"}, {"今日借桶", "lent"},  {"今日还桶", "returned"}, {"水票销售张数", "sold"},
        {"水票回收", "bought"}, {"今日还票", "repaid"},
    };
    // countOf turns an empty sum into 0 and accepts either an integer result or a numeric one.
    for (const auto& [column, field] : counts)
        figure(f, column).count = countOf(v(field));
    return f;
}

// Any 结帐总表 row inside the day's range counts, whatever its time of day.
bool Checkout::exists(const QDate& day)
{
    return !db_.select(QStringLiteral("select 1 from 结帐总表 where 日期>=:d1 and 日期<:d2"), wholeDay(day)).isEmpty();
}

Checkout::Stored Checkout::store(const QDate& day, bool replace, const QDateTime& at)
{
    // Everything below runs as one transaction, and each refusal returns before any write.
    return db_.write([&]() -> Stored {
        // Two stations checking out the same date take turns here; the
        // unique key on the date backs it.
        db_.serialise(QStringLiteral("结帐总表"));
        Stored s;
        // Read after serialise, so a date that another station stored before this turn is seen
        // here.
        const bool there = exists(day);
        if (there && !replace) {
            s.outcome = Outcome::refused(storedElsewhere());
            return s;
        }
        // Worked out inside the transaction, after the lock, so the stored figures match the
        // moment of writing.
        s.figures = figures(day);
        // Counts are qint64 but are checked against the 32-bit range before anything is deleted;
        // the first out-of-range count refuses the whole store and names its caption.
        for (const CheckoutFigure& x : s.figures.figures)
            if (!x.isMoney && (x.count > std::numeric_limits<qint32>::max() || x.count < std::numeric_limits<qint32>::min())) {
                s.outcome = Outcome::refused(x.caption + str("数量太大，无法保存结帐数据！！"));
                return s;
            }
        const Binds d = wholeDay(day);
        // The old summary row goes only when one was found, and that is what `replaced` reports.
        if (there) {
            db_.run(QStringLiteral("delete from 结帐总表 where 日期>=:d1 and 日期<:d2"), d);
            s.replaced = true;
        }
        // Snapshot rows are cleared even when there is no summary row, so that leftovers of the
        // date never sit beside the new snapshot.
        db_.run(QStringLiteral("delete from 结帐明细表 where 日期>=:d1 and 日期<:d2"), d);
        db_.run(QStringLiteral("delete from 空桶结账明细表 where 日期>=:d1 and 日期<:d2"), d);

        // :c0 carries the date and :at the time of the checkout; each figure gets its own :fN.
        Binds row{{QStringLiteral("c0"), dbDate(day)}, {QStringLiteral("at"), dbDateTime(at)}};
        QStringList placeholders;
        const QStringList columns = kSummaryColumns.split(QLatin1Char(','));
        // Placeholders follow kSummaryColumns' order, and each figure's name is f plus its
        // position. 总收入, the second column, binds as :f1 and 收支余额 as :f15.
        for (const QString& c : columns) {
            if (c == str("日期")) {
                placeholders << QStringLiteral(":c0");
            } else if (c == str("操作时间")) {
                placeholders << QStringLiteral(":at");
            } else {
                const CheckoutFigure& x = s.figures.of(c);
                const QString p = QStringLiteral("f%1").arg(placeholders.size());
                placeholders << QLatin1Char(':') + p;
                // Amounts bind through Money::toVariant, counts as 64-bit integers already checked
                // to fit in 32 bits.
                row.insert(p, x.isMoney ? x.amount.toVariant() : QVariant(x.count));
            }
        }
        // The column list and the placeholders have the same length and order, so each value lands
        // in its own column.
        db_.run(QStringLiteral("insert into 结帐总表 (%1) values (%2)").arg(kSummaryColumns, placeholders.join(QLatin1Char(','))),
                row);

        // The stock as it stands now, whatever day is checked out: that is
        // what the snapshot records.
        // The stock as it stands now, whatever day is checked out: that is
        // what the snapshot records.
        auto snapshot = [&](const QString& from, const QString& insert) {
            // The whole current stock table, with no date filter.
            const Rows stock = db_.select(from);
            // Columns are taken by position (0 product, 1 quantity, 2 warehouse) as both select
            // statements list them, and every row is stamped with the checkout day and time.
            for (int i = 0; i < stock.size(); ++i)
                db_.run(insert, {{QStringLiteral("day"), dbDate(day)},
                                 {QStringLiteral("product"), stock.value(i, 0)},
                                 {QStringLiteral("n"), stock.value(i, 1)},
                                 {QStringLiteral("at"), dbDateTime(at)},
                                 {QStringLiteral("warehouse"), stock.value(i, 2)}});
        };
        snapshot(QStringLiteral("select 产品名称,数量,库房名称 from 库存总表"),
                 QStringLiteral("insert into 结帐明细表 (日期,产品名称,数量,操作时间,库房名称) "
                                "values (:day,:product,:n,:at,:warehouse)"));
        // Empty-bucket stock goes to 空桶结账明细表 the same way, inside the same transaction.
        snapshot(QStringLiteral("select 产品名称,数量,库房名称 from 空桶库存表"),
                 QStringLiteral("insert into 空桶结账明细表 (日期,产品名称,数量,操作时间,库房名称) "
                                "values (:day,:product,:n,:at,:warehouse)"));
        s.outcome = Outcome::done(doneMessage());
        return s;
    });
}

// The three deletes share one transaction and take the same 结帐总表 lock that store() takes.
Outcome Checkout::remove(const QDate& day)
{
    return db_.write([&]() -> Outcome {
        db_.serialise(QStringLiteral("结帐总表"));
        const Binds d = wholeDay(day);
        const int gone = db_.run(QStringLiteral("delete from 结帐总表 where 日期>=:d1 and 日期<:d2"), d);
        const int stock = db_.run(QStringLiteral("delete from 结帐明细表 where 日期>=:d1 and 日期<:d2"), d);
        const int empty = db_.run(QStringLiteral("delete from 空桶结账明细表 where 日期>=:d1 and 日期<:d2"), d);
        // Refused only when all three deletes found nothing: a date holding only snapshot rows,
        // say 0 + 5 + 3, still counts as removed.
        if (gone + stock + empty == 0)
            return Outcome::refused(nothingStored());
        return Outcome::done();
    });
}

// Selects the same columns store() inserts, so fromStored can read each figure by its column name.
Rows Checkout::stored(const QDate& day)
{
    return db_.select(QStringLiteral("select %1 from 结帐总表 where 日期>=:d1 and 日期<:d2").arg(kSummaryColumns),
                      wholeDay(day));
}

// Ordered by warehouse, then product; 操作时间 is shown as 结帐时间.
Rows Checkout::stockSnapshot(const QDate& day)
{
    return db_.select(QStringLiteral("select 日期,库房名称,产品名称,数量,操作时间 as 结帐时间 from 结帐明细表 "
                                     "where 日期>=:d1 and 日期<:d2 order by 库房名称,产品名称"),
                      wholeDay(day));
}

Rows Checkout::emptyStockSnapshot(const QDate& day)
{
    return db_.select(QStringLiteral("select 日期,库房名称,产品名称,数量,操作时间 as 结帐时间 from 空桶结账明细表 "
                                     "where 日期>=:d1 and 日期<:d2 order by 库房名称,产品名称"),
                      wholeDay(day));
}

// Quantities per product over the lines whose purchase date falls on the day.
Rows Checkout::deliveries(const QDate& day)
{
    return db_.select(QStringLiteral("select 产品名称,sum(数量) as 总数量 from 产品销售开票 "
                                     "where 购物日期>=:d1 and 购物日期<:d2 group by 产品名称 order by 产品名称"),
                      wholeDay(day));
}

// Card prepayments: 购买数量 per 商品名称 from 水卡销售明细.
Rows Checkout::prepayments(const QDate& day)
{
    return db_.select(QStringLiteral("select 商品名称,sum(购买数量) as 总数量 from 水卡销售明细 "
                                     "where 时间>=:d1 and 时间<:d2 group by 商品名称 order by 商品名称"),
                      wholeDay(day));
}

// Stock received per product, by document date.
Rows Checkout::receipts(const QDate& day)
{
    return db_.select(QStringLiteral("select 产品名称,sum(数量) as 总数量 from 入库明细表 "
                                     "where 单据日期>=:d1 and 单据日期<:d2 group by 产品名称 order by 产品名称"),
                      wholeDay(day));
}

CheckoutFigures Checkout::fromStored(const Rows& row)
{
    // The date comes from the row's 日期 text with the time dropped; an empty row gives an invalid
    // date and all-zero figures.
    CheckoutFigures f = emptyFigures(row.isEmpty() ? QDate() : parseDateText(row.text(0, str("日期"))).date());
    if (row.isEmpty())
        return f;
    // Each figure reads its own column: amounts through Money::fromVariant, counts through
    // countOf, where null is 0.
    for (CheckoutFigure& x : f.figures) {
        const QVariant v = row.value(0, x.column);
        if (x.isMoney)
            x.amount = Money::fromVariant(v);
        else
            x.count = countOf(v);
    }
    return f;
}

} // namespace ts
