/*
 * Books stock receipts and issues, and reads stock and movement lists. A form builds StockLine
 * values with receiptLineFor or issueLineFor, corrects them from typed text with readReceiptLine
 * or readIssueLine, and hands the document to receive or issue. These refuse missing fields and
 * then call book. book checks the lines, changes the stock totals, takes the next document number
 * and writes one detail row per line, all in one Db::write. Both directions share code through
 * Direction, which names the detail table and its number and day columns.
 */
#include "stock/stock_movements.h"

#include "books/document_numbers.h"
#include "books/stock_totals.h"
#include "buckets/empty_stock.h"
#include "session/clock.h"
#include "stock/warehouses.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/typed_input.h"

#include <cstdio>
#include <map>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Names one direction's detail table and its number and day columns, used by book, both movements
// overloads and the document number.
struct Direction {
    QString table;
    QString numberColumn;
    QString dayColumn;
};

Direction of(StockDirection d)
{
    if (d == StockDirection::In)
        return {str("入库明细表"), str("入库单号"), str("入库时间")};
    return {str("出库明细表"), str("出库单号"), str("出库时间")};
}

// A count as the line form takes it: a whole number from 1 to a lorry load.
Typed<int> quantityOf(const QString& text)
{
    // Empty input gives 请填写数量！！.
    return typed::count(text, {str("数量"), 1, typed::kMostUnits, {}, str("请填写数量！！")});
}

Typed<Money> priceOf(const QString& text)
{
    // Prices may be zero but not negative, and may not pass Money::limit.
    return typed::amount(text, {str("单价"), typed::Sign::NotNegative, Money::limit(), {}, {}, str("请填写入库单价！！")});
}

// The line's amount: typed, or quantity × price when left empty.
Outcome readAmount(const QString& text, StockLine* line)
{
    if (text.trimmed().isEmpty()) {
        // E.g. 3 at 12.50 gives 37.50; times returns no value when the result is past the money
        // range, and that is refused.
        const std::optional<Money> a = line->unitPrice.times(line->quantity);
        if (!a)
            return Outcome::refused(str("金额超出范围，请检查数量和单价！！"));
        line->amount = *a;
        return Outcome::done();
    }
    // A typed amount is taken as it stands, even when it differs from quantity × price.
    const Typed<Money> a = typed::amount(text, {str("金额")});
    if (!a)
        return a.refusal();
    line->amount = *a;
    return Outcome::done();
}

} // namespace

qint64 StockDocument::units() const
{
    // Summed in qint64, so many lines of large counts do not overflow an int.
    qint64 n = 0;
    for (const StockLine& l : lines)
        n += l.quantity;
    return n;
}

Money StockDocument::total() const
{
    Money m;
    for (const StockLine& l : lines)
        m += l.amount;
    return m;
}

QString StockMovements::directionCaption(StockDirection d)
{
    return d == StockDirection::In ? str("入库") : str("出库");
}

QStringList StockMovements::warehouses()
{
    return warehouseNames(db_);
}

Rows StockMovements::products()
{
    // The purchase price is renamed 单价, so receiptLineFor starts a receipt at what the product was
    // bought for.
    return db_.select(str("select id,产品名称,产品单位,进货价 as 单价,业务员提成 from 产品列表 order by id"));
}

Rows StockMovements::stockIn(const QString& warehouse)
{
    // Stock rows of one warehouse; issueLineFor reads its columns by these names.
    return db_.select(str("select 产品编号,产品名称,规格,单价,数量,金额 from 库存总表 where 库房名称=:w order by 产品名称"),
                      {{QStringLiteral("w"), warehouse}});
}

StockLine StockMovements::receiptLineFor(const Rows& products, int row)
{
    StockLine l;
    l.productId = products.value(row, str("id")).toLongLong();
    l.product = products.text(row, str("产品名称"));
    l.unitPrice = Money::fromVariant(products.value(row, str("单价")));
    // A new line starts at one unit, so its amount is just the unit price until readReceiptLine
    // replaces them.
    l.quantity = 1;
    l.amount = l.unitPrice;
    l.commission = Money::fromVariant(products.value(row, str("业务员提成")));
    return l;
}

StockLine StockMovements::issueLineFor(const Rows& stock, int row)
{
    StockLine l;
    // The product id comes from the stock row's 产品编号; a value that is not a number reads as 0, and
    // book stores 0 as null.
    l.productId = stock.value(row, str("产品编号")).toLongLong();
    l.product = stock.text(row, str("产品名称"));
    l.size = stock.text(row, str("规格"));
    l.unitPrice = Money::fromVariant(stock.value(row, str("单价")));
    l.quantity = 1;
    l.amount = l.unitPrice;
    return l;
}

std::optional<Money> StockMovements::amountOf(const QString& quantity, const QString& unitPrice)
{
    const Typed<int> n = quantityOf(quantity);
    const Typed<Money> p = priceOf(unitPrice);
    // If either input fails to parse, the result is no value, without a message.
    if (!n || !p)
        return std::nullopt;
    return p->times(*n);
}

Outcome StockMovements::readReceiptLine(const StockLineInput& in, StockLine* line)
{
    if (line->product.isEmpty())
        return Outcome::refused(str("请选择产品！！"));
    const Typed<int> n = quantityOf(in.quantity);
    if (!n)
        return n.refusal();
    const Typed<Money> p = priceOf(in.unitPrice);
    if (!p)
        return p.refusal();
    // Works on a copy, so a refusal at any step leaves *line exactly as it was.
    StockLine l = *line;
    l.quantity = *n;
    l.unitPrice = *p;
    if (const Outcome a = readAmount(in.amount, &l); !a)
        return a;
    // An empty commission keeps the one receiptLineFor took from the product.
    if (!in.commission.trimmed().isEmpty()) {
        const Typed<Money> c = typed::amount(in.commission, {str("业务员提成")});
        if (!c)
            return c.refusal();
        l.commission = *c;
    }
    *line = l;
    return Outcome::done();
}

Outcome StockMovements::readIssueLine(const StockLineInput& in, qint64 onHand, StockLine* line)
{
    if (line->product.isEmpty())
        return Outcome::refused(str("请选择出库产品！！"));
    const Typed<int> n = quantityOf(in.quantity);
    if (!n)
        return n.refusal();
    // onHand is the caller's figure; book still refuses when stock::issue reports too little at
    // the time of writing.
    if (onHand < *n)
        return Outcome::refused(str("出库数量不能大于库存数量！！"));
    StockLine l = *line;
    l.quantity = *n;
    // An empty price keeps the stock row's price from issueLineFor.
    if (!in.unitPrice.trimmed().isEmpty()) {
        const Typed<Money> p = priceOf(in.unitPrice);
        if (!p)
            return p.refusal();
        l.unitPrice = *p;
    }
    if (const Outcome a = readAmount(in.amount, &l); !a)
        return a;
    *line = l;
    return Outcome::done();
}

StockBooking StockMovements::receive(const StockDocument& d)
{
    StockBooking refused;
    // The first missing item decides the message; when empties are returned, the empties warehouse
    // is asked for first.
    if (d.returnEmpties && d.emptiesWarehouse.trimmed().isEmpty())
        refused.outcome = Outcome::refused(str("请选择库房名称"));
    else if (d.sourceNumber.trimmed().isEmpty())
        refused.outcome = Outcome::refused(str("原始单据不能为空！！"));
    else if (d.lines.isEmpty())
        refused.outcome = Outcome::refused(str("入库产品不能为空！！"));
    else if (d.warehouse.trimmed().isEmpty())
        refused.outcome = Outcome::refused(str("库房名称不能为空！！"));
    if (!refused.outcome.ok)
        return refused;
    // DbBusy from book goes on to the caller; every other DbError becomes the refusal below.
    try {
        return book(StockDirection::In, d);
    } catch (const DbBusy&) {
        throw;  // other stations in the way: the action helper says so
    } catch (const DbError& e) {
        // Rolled back whole. The operator reads the form's own message; the
        // engine's words go to standard error for whoever looks into it.
        std::fprintf(stderr, "tongshui: 入库: %s\n", e.message().toLocal8Bit().constData());
        refused.outcome = Outcome::refused(str("入库数据产生错误！！"));
        return refused;
    }
}

StockBooking StockMovements::issue(const StockDocument& d)
{
    StockBooking refused;
    if (d.sourceNumber.trimmed().isEmpty())
        refused.outcome = Outcome::refused(str("请填写原始单据编号！！"));
    else if (d.lines.isEmpty())
        refused.outcome = Outcome::refused(str("请选择出库产品！！"));
    else if (d.warehouse.trimmed().isEmpty())
        refused.outcome = Outcome::refused(str("请填写库房名称！！"));
    if (!refused.outcome.ok)
        return refused;
    return book(StockDirection::Out, d);
}

StockBooking StockMovements::book(StockDirection direction, const StockDocument& d)
{
    const bool in = direction == StockDirection::In;
    // Per product, in name order: an issue checks the whole document's
    // count of a product at once, and two documents never wait for each
    // other's rows the other way round.
    struct Sum {
        qint64 n = 0;
        Money amount;
    };
    // Keyed by product name and walked in name order. E.g. lines 水A 3, 水B 1, 水A 2 give 水A 5 and 水B
    // 1, and 水A is issued as 5 at once.
    std::map<QString, Sum> perProduct;
    for (const StockLine& l : d.lines) {
        // Checked before any write: a count of zero or less, or an amount outside 0..Money::limit,
        // refuses the whole document.
        if (l.quantity <= 0 || l.amount < Money() || l.amount > Money::limit())
            return {Outcome::refused(l.product + str("的数量或金额不对，本次操作没有保存")), {}, {}};
        Sum& s = perProduct[l.product];
        s.n += l.quantity;
        // Compared as limit − sum, so the check itself cannot overflow Money.
        if (l.amount > Money::limit() - s.amount)
            return {Outcome::refused(str("金额超出范围，请检查数量和单价！！")), {}, {}};
        s.amount += l.amount;
    }
    for (const auto& [product, s] : perProduct) {
        // Each product's total count must pass typed::sumFits before anything is written.
        if (const Typed<int> fits = typed::sumFits(s.n, product + str("的数量")); !fits)
            return {fits.refusal(), {}, {}};
    }

    const Direction t = of(direction);
    return db_.write([&] {
        StockBooking b;
        // One clock reading serves the booking day, the document number and the empty-bucket
        // entries.
        const QDateTime now = clock::now();
        b.bookedOn = now.date();
        if (in) {
            // Receipts go line by line, each with its own price, size and commission.
            for (const StockLine& l : d.lines) {
                stock::Received r;
                r.warehouse = d.warehouse;
                r.productId = l.productId;
                r.product = l.product;
                r.size = l.size;
                r.unitPrice = l.unitPrice;
                r.n = l.quantity;
                r.amount = l.amount;
                r.commission = l.commission;
                if (!stock::receive(db_, r)) {
                    b.outcome = Outcome::refused(l.product + str("在") + d.warehouse + str("的库存数量超出范围，本次操作没有保存"));
                    return b;
                }
            }
        } else {
            // Issues go per product, with the summed count and amount.
            for (const auto& [product, s] : perProduct) {
                if (!stock::issue(db_, d.warehouse, product, s.n, s.amount)) {
                    b.outcome = Outcome::refused(product + str("库存数量不足了"));
                    return b;
                }
            }
        }
        // The number after the stock: a refusal above leaves no gap to fill.
        b.number = documents::next(db_, {t.table, t.numberColumn, str("库房名称"), d.warehouse}, b.bookedOn);
        // The issue table has no 规格 column, so :size is bound only for receipts.
        const QString insert =
            in ? str("insert into 入库明细表 (产品编号,产品名称,规格,单价,数量,金额,原始单据编号,单据日期,备注,入库单号,入库时间,库房名称) "
                     "values (:id,:product,:size,:price,:n,:amount,:source,:docdate,:remark,:number,:day,:w)")
               : str("insert into 出库明细表 (产品编号,产品名称,单价,数量,金额,原始单据编号,单据日期,备注,出库单号,出库时间,库房名称) "
                     "values (:id,:product,:price,:n,:amount,:source,:docdate,:remark,:number,:day,:w)");
        for (const StockLine& l : d.lines) {
            // Product id 0 and an invalid document date are stored as null.
            Binds v{{QStringLiteral("id"), l.productId ? QVariant(l.productId) : QVariant()},
                    {QStringLiteral("product"), l.product},
                    {QStringLiteral("price"), l.unitPrice.toVariant()},
                    {QStringLiteral("n"), l.quantity},
                    {QStringLiteral("amount"), l.amount.toVariant()},
                    {QStringLiteral("source"), d.sourceNumber},
                    {QStringLiteral("docdate"), d.documentDate.isValid() ? QVariant(dbDate(d.documentDate)) : QVariant()},
                    {QStringLiteral("remark"), d.remark},
                    {QStringLiteral("number"), b.number},
                    {QStringLiteral("day"), dbDate(b.bookedOn)},
                    {QStringLiteral("w"), d.warehouse}};
            if (in)
                v.insert(QStringLiteral("size"), l.size);
            db_.run(insert, v);
            // With returnEmpties, each received line also issues the same number of empty buckets
            // from emptiesWarehouse, under this object's operator name and the same time.
            if (in && d.returnEmpties) {
                emptyStock::EmptyIssue e;
                e.product = l.product;
                e.quantity = l.quantity;
                e.warehouse = d.emptiesWarehouse;
                e.operatorName = operator_;
                e.at = now;
                emptyStock::bookIssue(db_, e);
            }
        }
        return b;
    });
}

Rows StockMovements::stockView(bool water)
{
    // Runs its own write before the read, so rows removed by dropEmptyRowsWithoutWarehouse never
    // appear in either grid.
    db_.write([&] { stock::dropEmptyRowsWithoutWarehouse(db_); });
    // Products are split by whether 产品类型 is '水'; a stock row whose name is not in 产品列表 appears in
    // neither view.
    return db_.select(str("select 库房名称,产品名称,数量 from 库存总表 where 产品名称 in "
                          "(select 产品名称 from 产品列表 where 产品类型%1'水') order by 库房名称,产品名称")
                          .arg(water ? str("=") : str("<>")));
}

Rows StockMovements::movements(StockDirection direction, const QDate& from, const QDate& to)
{
    // E.g. from = to = one day selects d1 ≤ time < the next day, so rows stamped at any time that
    // day are included.
    const Direction t = of(direction);
    // Both days whole, whatever time of day a row was stamped with.
    return db_.select(str("select * from %1 where %2>=:d1 and %2<:d2 order by %3,产品名称").arg(t.table, t.dayColumn, t.numberColumn),
                      {{QStringLiteral("d1"), dbDate(from)}, {QStringLiteral("d2"), dbDate(to.addDays(1))}});
}

Rows StockMovements::movements(StockDirection direction, const QString& number)
{
    const Direction t = of(direction);
    // The number is trimmed, so spaces typed around it still find the document.
    return db_.select(str("select * from %1 where %2=:n order by 产品名称").arg(t.table, t.numberColumn),
                      {{QStringLiteral("n"), number.trimmed()}});
}

Rows StockMovements::receiptSummary(const std::optional<std::pair<QDate, QDate>>& period)
{
    // where 1=1 lets the period be appended with and, or left off; with no period, every receipt
    // ever booked is summed.
    QString sql = str("select 产品名称,sum(数量) as 总数量,sum(金额) as 总金额 from 入库明细表 where 1=1");
    Binds b;
    if (period) {
        sql += str(" and 入库时间>=:d1 and 入库时间<:d2");
        // The end day is made exclusive by taking the day after, as in movements.
        b = {{QStringLiteral("d1"), dbDate(period->first)}, {QStringLiteral("d2"), dbDate(period->second.addDays(1))}};
    }
    return db_.select(sql + str(" group by 产品名称 order by 产品名称"), b);
}

} // namespace ts
