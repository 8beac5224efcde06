/*
 * Keeps one order form's basket as rows of 销售临时表 under the window's key, which is stored in the
 * 电话号码 column, and re-prices those rows as the operator edits the grid. Keys come from newKey: a
 * short hash of the host name, a dash and a random UUID, so clearStation can drop all of one
 * station's baskets by prefix. Reads go through rows, lines and line; writes go through add,
 * loadOrder, save and clear, and all of them bind the same key. Each cell edit reads its line,
 * parses the typed text and recomputes what depends on it, then writes the whole line back with
 * save. A refused text returns before save, so the row stays as it was.
 */
#include "orders/order_basket.h"

#include "orders/commission_rules.h"
#include "storage/db.h"
#include "storage/typed_input.h"

#include <QCryptographicHash>
#include <QSysInfo>
#include <QUuid>

namespace ts {

namespace {

// The columns lineOf reads. rows() and line() both select them, so the grid and a single line see
// the same set.
const QString kColumns = QStringLiteral("行号,产品名称,数量,销售单价,总金额,提成,产品类型");

// Copies row i into a BasketLine. Every cell except 行号 stays text, so what the operator typed
// survives until the confirmation parses it.
BasketLine lineOf(const Rows& r, int i)
{
    BasketLine l;
    l.line = r.value(i, QStringLiteral("行号")).toInt();
    l.product = r.text(i, QStringLiteral("产品名称"));
    l.quantity = r.text(i, QStringLiteral("数量"));
    l.unitPrice = r.text(i, QStringLiteral("销售单价"));
    l.amount = r.text(i, QStringLiteral("总金额"));
    l.commission = r.text(i, QStringLiteral("提成"));
    l.productType = r.text(i, QStringLiteral("产品类型"));
    return l;
}

// A value the basket holds: the edits below write only amounts they read.
std::optional<Money> parseMoney(const QString& text)
{
    // Gives nullopt for any text Money::parse refuses, an empty cell included, so callers can tell
    // an unreadable cell from 0.
    Money m;
    if (!Money::parse(text.trimmed(), &m))
        return std::nullopt;
    return m;
}

// Returned when price × quantity does not fit in a Money; the line is then not saved.
const QString kTooLarge = QStringLiteral("金额超出范围，请检查数量和单价！！");

// A line's price, amount and commission: what an order charges and pays,
// never below 0 (a negative price would move money the wrong way on a
// prepaid order). An empty cell is refused like any text that is no number.
typed::Amount priceRule(const QString& name)
{
    // The refusal names the cell: name 单价 gives "单价必须是数字！！".
    const QString wrong = name + QStringLiteral("必须是数字！！");
    return {name, typed::Sign::NotNegative, Money::limit(), wrong, {}, wrong};
}

} // namespace

QString OrderBasket::stationPrefix()
{
    // The host name is what tells the stations sharing a database apart; a
    // hash keeps the key short and free of characters a name may hold.
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    // The SHA-1 hex digest is 40 characters and left(8) keeps the first 8, so every prefix is
    // exactly 8 characters of 0-9 and a-f.
    return QString::fromLatin1(QCryptographicHash::hash(host, QCryptographicHash::Sha1).toHex().left(8));
}

QString OrderBasket::newKey()
{
    // Id128 gives 32 hex digits with no braces or dashes, so a key is 8 + 1 + 32 = 41 characters
    // and its only dash follows the prefix.
    return stationPrefix() + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128);
}

void OrderBasket::clearStation(Db& db)
{
    // Deletes by prefix, not by key, so it removes every basket of this station, including those
    // of windows that are still open. The pattern from startsWithPattern is paired with
    // kLikeEscape.
    db.run(QStringLiteral("delete from 销售临时表 where 电话号码 like :prefix") + QString::fromLatin1(kLikeEscape),
           {{QStringLiteral("prefix"), startsWithPattern(stationPrefix() + QLatin1Char('-'))}});
}

Rows OrderBasket::rows()
{
    // Ordering by 行号 gives the lines in the order add numbered them.
    return db_.select(QStringLiteral("select %1 from 销售临时表 where 电话号码=:key order by 行号").arg(kColumns),
                      {{QStringLiteral("key"), key_}});
}

QList<BasketLine> OrderBasket::lines()
{
    const Rows r = rows();
    QList<BasketLine> out;
    for (int i = 0; i < r.size(); ++i)
        out << lineOf(r, i);
    return out;
}

std::optional<BasketLine> OrderBasket::line(int line)
{
    // Empty when the line was removed or its number was never used. The edits below then treat the
    // call as having nothing to do.
    const Rows r = db_.select(QStringLiteral("select %1 from 销售临时表 where 电话号码=:key and 行号=:line").arg(kColumns),
                              {{QStringLiteral("key"), key_}, {QStringLiteral("line"), line}});
    if (r.isEmpty())
        return std::nullopt;
    return lineOf(r, 0);
}

int OrderBasket::add(const QString& product, Money unitPrice, const std::optional<Money>& commission,
                     const QString& productType)
{
    // Only this window writes under its key, so the next number cannot be
    // taken by anyone else between the read and the insert.
    const int next = db_.scalar(QStringLiteral("select coalesce(max(行号),0)+1 from 销售临时表 where 电话号码=:key"),
                                {{QStringLiteral("key"), key_}})
                         .toInt();
    BasketLine l;
    l.line = next;
    l.product = product;
    // A new line is one unit, so its amount is the unit price itself.
    l.quantity = QStringLiteral("1");
    l.unitPrice = unitPrice.toDisplayString();
    l.amount = unitPrice.toDisplayString();
    // No commission leaves the cell empty rather than 0; the confirmation skips an empty
    // commission cell.
    l.commission = commission ? commission->toDisplayString() : QString();
    l.productType = productType;
    db_.run(QStringLiteral("insert into 销售临时表 (电话号码,行号,产品名称,数量,销售单价,总金额,提成,产品类型) "
                           "values (:key,:line,:product,:qty,:price,:amount,:commission,:type)"),
            bindsOf(l));
    return next;
}

void OrderBasket::remove(int line)
{
    db_.run(QStringLiteral("delete from 销售临时表 where 电话号码=:key and 行号=:line"),
            {{QStringLiteral("key"), key_}, {QStringLiteral("line"), line}});
}

void OrderBasket::loadOrder(const QString& document)
{
    // The basket is emptied first, and the order's lines are then numbered 1..n in id order, so a
    // later add continues at n+1.
    clear();
    const Rows r = db_.select(QStringLiteral("select 产品名称,数量,销售单价,应付货款,提成,产品类型 from 产品销售开票 "
                                             "where 单据编号=:doc order by id"),
                              {{QStringLiteral("doc"), document}});
    for (int i = 0; i < r.size(); ++i) {
        BasketLine l;
        l.line = i + 1;
        l.product = r.text(i, QStringLiteral("产品名称"));
        l.quantity = r.text(i, QStringLiteral("数量"));
        // Money columns become display text, so the cells read like typed ones; 应付货款 fills the 总金额
        // cell.
        l.unitPrice = Money::fromVariant(r.value(i, QStringLiteral("销售单价"))).toDisplayString();
        l.amount = Money::fromVariant(r.value(i, QStringLiteral("应付货款"))).toDisplayString();
        const QVariant commission = r.value(i, QStringLiteral("提成"));
        // A null 提成 stays an empty cell, while a stored 0 shows as an amount.
        l.commission = commission.isNull() ? QString() : Money::fromVariant(commission).toDisplayString();
        l.productType = r.text(i, QStringLiteral("产品类型"));
        db_.run(QStringLiteral("insert into 销售临时表 (电话号码,行号,产品名称,数量,销售单价,总金额,提成,产品类型) "
                               "values (:key,:line,:product,:qty,:price,:amount,:commission,:type)"),
                bindsOf(l));
    }
}

void OrderBasket::numberFirstLine(const QString& product)
{
    // Touches only the line with the smallest 行号 and does nothing on an empty basket. Among
    // products sharing the name, the lowest id wins; with no match the subquery yields null for
    // 产品编号.
    db_.run(QStringLiteral("update 销售临时表 set 产品编号=(select 产品编号 from 产品列表 where 产品名称=:product "
                           "order by id limit 1) where 电话号码=:key and 行号=(select min(行号) from 销售临时表 "
                           "where 电话号码=:key)"),
            {{QStringLiteral("key"), key_}, {QStringLiteral("product"), product}});
}

void OrderBasket::clear()
{
    db_.run(QStringLiteral("delete from 销售临时表 where 电话号码=:key"), {{QStringLiteral("key"), key_}});
}

// The names match the placeholders of both the inserts in add and loadOrder and the update in
// save.
Binds OrderBasket::bindsOf(const BasketLine& l) const
{
    return {{QStringLiteral("key"), key_},
            {QStringLiteral("line"), l.line},
            {QStringLiteral("product"), l.product},
            {QStringLiteral("qty"), l.quantity},
            {QStringLiteral("price"), l.unitPrice},
            {QStringLiteral("amount"), l.amount},
            {QStringLiteral("commission"), l.commission},
            {QStringLiteral("type"), l.productType}};
}

void OrderBasket::save(const BasketLine& l)
{
    // Writes every cell back by key and line number; a line removed meanwhile matches no row and
    // nothing is written.
    db_.run(QStringLiteral("update 销售临时表 set 产品名称=:product,数量=:qty,销售单价=:price,总金额=:amount,"
                           "提成=:commission,产品类型=:type where 电话号码=:key and 行号=:line"),
            bindsOf(l));
}

Typed<int> OrderBasket::readQuantity(const QString& product, const QString& text)
{
    // Text that is no whole number above 0 keeps the message the order form
    // has always given; only a number beyond a station's order is told so.
    const QString wrong = quantityMessage(product);
    return typed::count(text, {product + QStringLiteral("的数量"), 1, typed::kMostUnits, wrong, wrong});
}

std::optional<int> OrderBasket::parseQuantity(const QString& text)
{
    // Only the value is used, so the message, which would name the empty product, is discarded.
    return readQuantity(QString(), text).value();
}

Typed<Money> OrderBasket::readAmount(const QString& name, const QString& text)
{
    return typed::amount(text, priceRule(name));
}

QString OrderBasket::quantityMessage(const QString& product)
{
    return product + QStringLiteral("的数量必须是大于0的整数！！");
}

Outcome OrderBasket::setQuantity(int lineNo, const QString& text, const PricingRules& rules)
{
    std::optional<BasketLine> l = line(lineNo);
    // A line that is gone has nothing to edit, so nothing is refused.
    if (!l)
        return Outcome::done();
    const Typed<int> qty = readQuantity(l->product, text);
    if (!qty)
        return qty.refusal();
    l->quantity = QString::number(*qty);

    const Rows product = db_.select(QStringLiteral("select 业务员提成 from 产品列表 where 产品名称=:name limit 1"),
                                    {{QStringLiteral("name"), l->product}});
    // A product no longer in 产品列表 keeps its old amount and commission; only the new quantity is
    // saved.
    if (product.isEmpty()) {
        save(*l);
        return Outcome::done();
    }
    // A free order prices the line at 0, and an unreadable price cell also counts as 0. Example:
    // price 2.50 and quantity 4 give 10.00.
    const Money price = rules.paymentMethod == QStringLiteral("免费") ? Money() : parseMoney(l->unitPrice).value_or(Money());
    const std::optional<Money> amount = price.times(*qty);
    if (!amount)
        return Outcome::refused(kTooLarge);
    const std::optional<Money> shown = parseMoney(l->amount);
    // The amount text is replaced only when it is unreadable or differs from the product. A typed
    // "10" equal to 10.00 keeps its text.
    if (!shown || *shown != *amount)
        l->amount = amount->toDisplayString();
    // Column 0 is 业务员提成, the only column selected.
    const Money productRate = Money::fromVariant(product.value(0, 0));
    // When lineCommission gives nothing, the commission cell keeps its previous text.
    if (const std::optional<Money> c = commission::lineCommission(rules.commissionMethod, *qty, productRate, rules.customerRate))
        l->commission = c->toDisplayString();
    save(*l);
    return Outcome::done();
}

Outcome OrderBasket::setUnitPrice(int lineNo, const QString& text)
{
    std::optional<BasketLine> l = line(lineNo);
    if (!l)
        return Outcome::done();
    const Typed<Money> price = typed::amount(text, priceRule(QStringLiteral("单价")));
    if (!price)
        return price.refusal();
    l->unitPrice = price->toDisplayString();
    // A price typed by hand is charged as typed, whatever the payment
    // method; only the confirmation of a free order prices it at 0.
    if (const std::optional<int> qty = parseQuantity(l->quantity)) {
        const std::optional<Money> amount = price->times(*qty);
        if (!amount)
            return Outcome::refused(kTooLarge);
        // Example: price 3.00 on a quantity of 5 writes 15.00.
        l->amount = amount->toDisplayString();
    }
    save(*l);
    return Outcome::done();
}

// Sets one money cell through the member pointer and recomputes nothing, so an edited amount or
// commission never changes the price or the quantity.
Outcome OrderBasket::setMoney(int lineNo, const QString& text, QString BasketLine::*field, const QString& name)
{
    std::optional<BasketLine> l = line(lineNo);
    if (!l)
        return Outcome::done();
    const Typed<Money> m = typed::amount(text, priceRule(name));
    if (!m)
        return m.refusal();
    (*l).*field = m->toDisplayString();
    save(*l);
    return Outcome::done();
}

Outcome OrderBasket::setAmount(int lineNo, const QString& text)
{
    return setMoney(lineNo, text, &BasketLine::amount, QStringLiteral("金额"));
}

Outcome OrderBasket::setCommission(int lineNo, const QString& text)
{
    return setMoney(lineNo, text, &BasketLine::commission, QStringLiteral("提成"));
}

} // namespace ts
