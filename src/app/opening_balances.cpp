/*
 * Backs the opening-balance entry windows for stock on hand, empty buckets and historical IOU
 * lines. It checks the typed text first, then writes one row per call inside a db_.write
 * transaction. The stock and bucket helpers report Written, Taken or Missing, which become done, a
 * duplicate refusal or a record-gone refusal. IOU changes and removals are refused when the helper
 * returns false. customer() lets the IOU window fill in a customer's details from a typed number.
 */
#include "app/opening_balances.h"

#include "books/stock_totals.h"
#include "buckets/empty_stock.h"
#include "orders/opening_ious.h"
#include "stock/warehouses.h"
#include "storage/db.h"
#include "storage/typed_input.h"

#include <limits>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// One wording for rows that were deleted elsewhere after the list was loaded.
QString missingText()
{
    return str("该记录已经不存在（可能已被其他电脑删除），请退出后重新打开！！");
}

Outcome notEmpty(const QString& text, const char* name)
{
    return text.isEmpty() ? Outcome::refused(str(name) + str("不能为空！！")) : Outcome::done();
}

// Opening counts: nothing on hand is an answer too.
Typed<int> openingCount(const QString& text)
{
    // The lower bound of 0 lets an opening count of zero through.
    return typed::count(text, {str("数量"), 0});
}

} // namespace

QStringList OpeningBalances::warehouses()
{
    return warehouseNames(db_);
}

QStringList OpeningBalances::products()
{
    return db_.select(QStringLiteral("select 产品名称 from 产品列表 order by id")).texts(0);
}

Rows OpeningBalances::stock()
{
    return db_.select(QStringLiteral("select 库房名称,产品名称,数量,产品编号 from 库存总表 order by 库房名称,产品名称"));
}

Outcome OpeningBalances::saveStock(const std::optional<Key>& listed, const StockEntry& typed, Key* saved)
{
    stock::Opening o;
    // Names are trimmed before the empty check, so a name made only of spaces is refused.
    o.warehouse = typed.warehouse.trimmed();
    o.product = typed.product.trimmed();
    if (Outcome w = notEmpty(o.warehouse, "库房名称"); !w)
        return w;
    if (Outcome p = notEmpty(o.product, "产品名称"); !p)
        return p;
    // All validation happens before the write, so a bad entry never opens a transaction.
    const Typed<int> n = openingCount(typed.count);
    if (!n)
        return n.refusal();
    o.n = *n;
    return db_.write([&] {
        // The id of the product of that name as it is now; a name the list
        // does not hold leaves the row without one.
        o.productId = db_.scalar(QStringLiteral("select id from 产品列表 where 产品名称=:p order by id limit 1"),
                                 {{QStringLiteral("p"), o.product}})
                          .toLongLong();
        // With a listed key, the row found by its old names is changed to the typed values;
        // without one, a new row is added.
        const stock::OpeningWrite w = listed ? stock::changeOpening(db_, listed->warehouse, listed->product, o)
                                             : stock::addOpening(db_, o);
        if (w == stock::OpeningWrite::Taken)
            return Outcome::refused(str("该库房已经有这个产品的库存记录，请直接修改它的数量！！"));
        if (w == stock::OpeningWrite::Missing)
            return Outcome::refused(missingText());
        // The returned key is the trimmed typed one, so the caller can find the row under its
        // names as now stored.
        if (saved)
            *saved = {o.warehouse, o.product};
        return Outcome::done();
    });
}

Outcome OpeningBalances::removeStock(const Key& listed)
{
    return db_.write([&] {
        // Only Written counts as success; any other result gives the record-gone message.
        return stock::removeOpening(db_, listed.warehouse, listed.product) == stock::OpeningWrite::Written
                   ? Outcome::done()
                   : Outcome::refused(missingText());
    });
}

Rows OpeningBalances::empties()
{
    return db_.select(QStringLiteral("select 库房名称,产品名称,数量 from 空桶库存表 order by 库房名称,产品名称"));
}

Outcome OpeningBalances::saveEmpty(const std::optional<Key>& listed, const EmptyEntry& typed, Key* saved)
{
    // Empty-bucket rows carry no typed warehouse; only the product and the count are read.
    emptyStock::Opening o;
    o.product = typed.product.trimmed();
    if (Outcome p = notEmpty(o.product, "产品名称"); !p)
        return p;
    const Typed<int> n = openingCount(typed.count);
    if (!n)
        return n.refusal();
    o.n = *n;
    return db_.write([&] {
        const emptyStock::OpeningWrite w = listed ? emptyStock::changeOpening(db_, listed->warehouse, listed->product, o)
                                                  : emptyStock::addOpening(db_, o);
        if (w == emptyStock::OpeningWrite::Taken)
            return Outcome::refused(str("已经有这个产品的空桶库存记录，请直接修改它的数量！！"));
        if (w == emptyStock::OpeningWrite::Missing)
            return Outcome::refused(missingText());
        if (saved)
            *saved = {listed ? listed->warehouse : QString(), o.product};
        return Outcome::done();
    });
}

Outcome OpeningBalances::removeEmpty(const Key& listed)
{
    return db_.write([&] {
        return emptyStock::removeOpening(db_, listed.warehouse, listed.product) == emptyStock::OpeningWrite::Written
                   ? Outcome::done()
                   : Outcome::refused(missingText());
    });
}

Rows OpeningBalances::ious()
{
    return openingIous::list(db_);
}

Outcome OpeningBalances::saveIou(qint64 id, const IouEntry& typed, qint64* saved)
{
    openingIous::Line l;
    // Fields are checked in form order and the first bad one refuses the save, so the message
    // names that field.
    const Typed<QDate> day = typed::date(typed.day, str("购物日期"));
    if (!day)
        return day.refusal();
    l.day = *day;
    l.product = typed.product.trimmed();
    const Typed<int> units = typed::count(typed.units, {str("签单数")});
    if (!units)
        return units.refusal();
    l.units = *units;
    const Typed<Money> price = typed::amount(typed.unitPrice, {str("销售单价")});
    if (!price)
        return price.refusal();
    l.unitPrice = *price;
    // The amount due is the price times the units, for example 12 units at 8.50 give 102.00. A
    // result out of range yields no value and refuses the save instead of storing a wrong total.
    const std::optional<Money> due = price->times(*units);
    if (!due)
        return Outcome::refused(str("金额超出范围，请检查数量和单价！！"));
    l.due = *due;
    // A blank customer number leaves customerId at its default; a typed one must be a whole number
    // from 1 up.
    if (!typed.customerId.trimmed().isEmpty()) {
        const Typed<int> customer =
            typed::count(typed.customerId, {str("客户编号"), 1, std::numeric_limits<int>::max()});
        if (!customer)
            return customer.refusal();
        l.customerId = *customer;
    }
    l.customerName = typed.customerName.trimmed();
    l.phone = typed.phone.trimmed();
    l.district = typed.district.trimmed();
    l.subArea = typed.subArea.trimmed();
    l.address = typed.address.trimmed();
    return db_.write([&] {
        // An id of 0 marks a new line; add returns its id, and that id goes to *saved.
        if (id == 0) {
            const qint64 added = openingIous::add(db_, l);
            if (saved)
                *saved = added;
            return Outcome::done();
        }
        // change returns false for a line it may not change, and the save is refused with that
        // message.
        if (!openingIous::change(db_, id, l))
            return Outcome::refused(str("只能修改或删除还没有还款或还票的历史签单！！"));
        if (saved)
            *saved = id;
        return Outcome::done();
    });
}

Outcome OpeningBalances::removeIou(qint64 id)
{
    return db_.write([&] {
        return openingIous::remove(db_, id) ? Outcome::done()
                                            : Outcome::refused(str("只能修改或删除还没有还款或还票的历史签单！！"));
    });
}

std::optional<OpeningBalances::Customer> OpeningBalances::customer(const QString& typedId)
{
    // A number that does not parse, or is below 1, gives no customer rather than an error, so
    // Enter on a bad number fills nothing in.
    const Typed<int> id = typed::count(typedId, {str("客户编号"), 1, std::numeric_limits<int>::max()});
    if (!id)
        return std::nullopt;
    const Rows r = db_.select(QStringLiteral("select 客户姓名,客户地区,小区域,联系地址,联系电话 from 客户资料 where id=:id"),
                              {{QStringLiteral("id"), *id}});
    // Exactly one row is needed; an unknown id gives no row and so no value.
    if (r.size() != 1)
        return std::nullopt;
    return Customer{r.text(0, str("客户姓名")), r.text(0, str("客户地区")), r.text(0, str("小区域")),
                    r.text(0, str("联系地址")), r.text(0, str("联系电话"))};
}

QString OpeningBalances::deleteQuestion()
{
    return str("确实要删除吗？");
}

QString OpeningBalances::iouNote()
{
    return str("请注意：输入客户编号后，按回车键，客户资料会自动查询出来。日期格式必须为10位长度，如果2008-01-01");
}

} // namespace ts
