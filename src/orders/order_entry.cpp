/*
 * Backs the order entry form: lists for its pickers, finding and loading a customer, adding
 * products to the basket, and confirming an order. confirm runs confirmOnce inside db_.write.
 * confirmOnce requires that transaction and calls check, which turns the draft and the basket's
 * text cells into a CheckedOrder and writes nothing. apply then takes stock, moves or creates the
 * customer and inserts one 产品销售开票 row per line. After that it queues the worker's SMS, marks the
 * call and announces the orders last. apply can still refuse, on stock or on the customer's
 * balance. The save, log and close helpers each wrap one call in a db_.write of their own.
 */
#include "orders/order_entry.h"

#include "calls/call_log.h"
#include "customers/customer_accounts.h"
#include "customers/customer_list.h"
#include "customers/customer_search_index.h"
#include "orders/commission_rules.h"
#include "books/document_numbers.h"
#include "books/order_events.h"
#include "orders/workers.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "stock/warehouses.h"
#include "books/stock_totals.h"
#include "sms/outbox.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/typed_input.h"

#include <map>
#include <vector>

namespace ts {

namespace {

// Shared by paymentMethods and the comparisons in check and apply, so a method is matched against
// the same text it is offered as.
const QString kPrepaid = QStringLiteral("预付款");
const QString kFree = QStringLiteral("免费");

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// An empty recording file is bound as NULL rather than as an empty string.
QVariant nullIfEmpty(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A checked line with the stock around it, as it is written.
struct WrittenLine {
    DraftLine line;
    std::optional<stock::Taken> stock;
};

// The customer's own columns as the form shows them, and his rate.
CustomerRow customerOf(const OrderDraft& d, Money rate)
{
    CustomerRow c;
    c.name = d.name;
    c.phone = d.phone;
    c.address = d.address;
    c.code = d.code;
    c.type = d.customerType;
    c.company = d.company;
    c.district = d.district;
    c.subDistrict = d.subDistrict;
    c.note = d.remark;
    c.commission = rate;
    return c;
}

} // namespace

const QStringList& OrderEntry::paymentMethods()
{
    // The picker's order of payment methods.
    static const QStringList methods{str("现金"), str("水票"), str("签单"), kFree, str("水卡"), kPrepaid};
    return methods;
}

QStringList OrderEntry::workers()
{
    // kNoWorker comes first, before the delivery workers' names.
    return QStringList{kNoWorker} + DeliveryWorkers(db_).names();
}

QStringList OrderEntry::nameSuggestions(const QString& typed, int limit)
{
    // Blank text or a limit of 0 or less gives an empty list without a query.
    if (typed.trimmed().isEmpty() || limit <= 0)
        return {};
    ContainsSearch contains(db_.engine());
    contains.add(str("客户姓名"), QStringLiteral("typed"), typed.trimmed());
    // A few more rows than shown: namesakes are offered once.
    const Rows r = db_.select(QStringLiteral("select 客户姓名 from 客户资料 where 1=1") + contains.conditions()
                                  + QStringLiteral(" order by id limit ") + QString::number(limit * 4),
                              contains.binds());
    QStringList names;
    for (const QString& n : r.texts(0)) {
        const QString name = n.trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
        if (names.size() == limit)
            break;
    }
    return names;
}

QStringList OrderEntry::warehouses()
{
    return warehouseNames(db_);
}

QStringList OrderEntry::districts()
{
    return CustomerList(db_).regions();
}

QStringList OrderEntry::subDistricts(const QString& district)
{
    // The empty first entry lets the form choose no sub-area.
    return QStringList{QString()} + CustomerList(db_).subAreas(district);
}

QStringList OrderEntry::customerTypes()
{
    return CustomerList(db_).types();
}

Rows OrderEntry::products()
{
    return db_.select(QStringLiteral("select 产品名称,单价,产品类型,业务员提成 from 产品列表 order by id"));
}

std::optional<CustomerView> OrderEntry::load(qint64 customerId)
{
    CustomerView v;
    v.row = CustomerList(db_).customer(customerId);
    // An empty row means no customer with that id.
    if (v.row.isEmpty())
        return std::nullopt;
    v.id = customerId;
    v.prepayment = Money::fromVariant(v.row.value(QStringLiteral("预付款剩余")));
    v.commissionRate = Money::fromVariant(v.row.value(QStringLiteral("提成")));
    const Binds id{{QStringLiteral("id"), customerId}};

    // A customer with no 欠桶 rows sums to null, which reads as 0.
    v.owedBuckets = int(db_.scalar(QStringLiteral("select sum(未还数量) from 欠桶 where 客户编号=:id"), id).toLongLong());
    const Rows dispensers =
        db_.select(QStringLiteral("select sum(数量) as sl, sum(租金) as cc from 饮水机租借表 where 客户编号=:id"), id);
    // No dispensers gives 无; dispensers without rent give 借用; any rent gives 出租.
    if (Money::fromVariant(dispensers.value(0, QStringLiteral("sl"))).isZero())
        v.dispenser = str("无");
    else
        v.dispenser = Money::fromVariant(dispensers.value(0, QStringLiteral("cc"))).isZero() ? str("借用") : str("出租");
    // Sums 签单数 over this customer's lines paid by 签单.
    v.iou = Money::fromVariant(db_.scalar(QStringLiteral("select sum(签单数) from 产品销售开票 "
                                                         "where 客户编号=:id and 收款方式=:way"),
                                          {{QStringLiteral("id"), customerId}, {QStringLiteral("way"), str("签单")}}))
                .toDisplayString();
    v.deposit = Money::fromVariant(db_.scalar(QStringLiteral("select sum(收取押金) from 出租桶 where 客户编号=:id"), id));
    v.lastProduct = db_.scalar(QStringLiteral("select 产品名称 from 产品销售开票 where 客户编号=:id "
                                              "order by id desc limit 1"),
                               id)
                        .toString();
    v.tickets = db_.select(QStringLiteral("select 产品名称,还剩数量 from 客户水票总表 where 客户编号=:id"), id);

    // The suggested method starts as cash. A positive prepaid balance makes it 预付款, and any row in
    // the ticket table, even one with none left, makes it 水票, which therefore wins over a
    // prepayment.
    v.paymentMethod = str("现金");
    if (v.prepayment > Money())
        v.paymentMethod = kPrepaid;
    if (!v.tickets.isEmpty())
        v.paymentMethod = str("水票");
    return v;
}

CustomerSearch OrderEntry::search(CustomerField field, const QString& typed)
{
    // For each field: the column searched and the message given when nothing is found.
    static const std::map<CustomerField, std::pair<const char*, const char*>> kFields{
        {CustomerField::Telephone, {"联系电话", "没有找到该电话号码，自动识别为新客户，如果您认为是老客户，请重新选择"}},
        {CustomerField::Name, {"客户姓名", "没有找到该客户姓名，自动识别为新客户，如果您认为是老客户，请重新选择"}},
        {CustomerField::Code, {"手工编码", "没有找到该手工编码，自动识别为新客户，如果您认为是老客户，请重新选择"}},
    };
    const auto& [column, notFound] = kFields.at(field);
    ContainsSearch contains(db_.engine());
    contains.add(str(column), QStringLiteral("typed"), typed);
    // Two ids are enough to know the search was not precise.
    const Rows r = db_.select(QStringLiteral("select id from 客户资料 where 1=1") + contains.conditions()
                                  + QStringLiteral(" order by id limit 2"),
                              contains.binds());
    CustomerSearch s;
    if (r.isEmpty()) {
        s.message = str(notFound);
        return s;
    }
    if (r.size() > 1) {
        s.found = CustomerSearch::Found::Several;
        s.message = field == CustomerField::Telephone
                        ? str("找到的客户数量不唯一！！")
                        : str("对不起，您设置的搜索条件太简单，找到的客户数量不唯一，无法进行准确的客户定位！！");
        return s;
    }
    // The id can vanish between the search and the load; that is told as not found.
    const std::optional<CustomerView> v = load(r.value(0, 0).toLongLong());
    if (!v) {
        s.message = str(notFound);
        return s;
    }
    s.found = CustomerSearch::Found::One;
    s.customer = *v;
    return s;
}

Outcome OrderEntry::checkChosenName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return Outcome::refused(str("不能选择空客户姓名，自动识别为新客户，如果您认为是老客户，请重新选择"));
    return Outcome::done();
}

std::optional<CustomerView> OrderEntry::byExactName(const QString& name)
{
    // An exact name match; among namesakes the lowest id is taken.
    const QVariant id = db_.scalar(QStringLiteral("select id from 客户资料 where 客户姓名=:name order by id limit 1"),
                                   {{QStringLiteral("name"), name}});
    if (id.isNull())
        return std::nullopt;
    return load(id.toLongLong());
}

Outcome OrderEntry::addLine(OrderBasket& basket, const QString& product, qint64 customerId,
                            const QString& customerType, const QString& paymentMethod, Money* customerRate,
                            bool specialPrice)
{
    // The product is read by name from 产品列表; a name no longer listed refuses the line.
    const Rows p = db_.select(QStringLiteral("select 单价,产品类型,业务员提成 from 产品列表 where 产品名称=:name limit 1"),
                              {{QStringLiteral("name"), product}});
    if (p.isEmpty())
        return Outcome::refused(str("该产品已不在商品资料中，请重新选择！！"));
    Money price = Money::fromVariant(p.value(0, QStringLiteral("单价")));
    // A known customer may get his special price from 特价表. For a new customer under commission by
    // customer type, the type's rate is written back through customerRate, so the caller keeps it
    // for later lines.
    if (customerId != 0) {
        if (specialPrice) {
            const Rows special = db_.select(QStringLiteral("select 特价 from 特价表 where 客户编号=:id and 产品名称=:name"),
                                            {{QStringLiteral("id"), customerId}, {QStringLiteral("name"), product}});
            if (!special.isEmpty())
                price = Money::fromVariant(special.value(0, 0));
        }
    } else if (login_.commissionMethod == commission::kByCustomerType && customerRate) {
        *customerRate = commission::customerTypeRate(db_, customerType);
    }
    // Free overrides any special price, so the line enters at 0.
    if (paymentMethod == kFree)
        price = Money();
    const std::optional<Money> c =
        commission::lineCommission(login_.commissionMethod, 1, Money::fromVariant(p.value(0, QStringLiteral("业务员提成"))),
                                   customerRate ? *customerRate : Money());
    basket.add(product, price, c, p.text(0, QStringLiteral("产品类型")));
    return Outcome::done();
}

Outcome OrderEntry::addProduct(OrderBasket& basket, const QString& product, qint64 customerId,
                               const QString& customerType, const QString& paymentMethod, Money* customerRate)
{
    return addLine(basket, product, customerId, customerType, paymentMethod, customerRate, true);
}

Outcome OrderEntry::addLastProduct(OrderBasket& basket, const QString& product, qint64 customerId,
                                   const QString& customerType, const QString& paymentMethod, Money* customerRate)
{
    // The last product is added without the special price.
    const Outcome o = addLine(basket, product, customerId, customerType, paymentMethod, customerRate, false);
    // A last product that has left the product list adds nothing, silently.
    return o ? o : Outcome::done();
}

QString OrderEntry::smsText(const OrderDraft& d, const QList<BasketLine>& lines)
{
    // Builds name/phone/address[...]code/tail; the lines follow one another without a separator,
    // so A:2 and B:1 give [A:2B:1].
    QString text = d.name + QLatin1Char('/') + d.phone + QLatin1Char('/') + d.address + QLatin1Char('[');
    for (const BasketLine& l : lines) {
        if (l.product.isEmpty())
            break;
        text += l.product + QLatin1Char(':') + l.quantity;
    }
    // The tail comes from the first row of 短信帐户; without a row it is empty.
    const QString tail = db_.scalar(QStringLiteral("select 短信尾 from 短信帐户 limit 1")).toString();
    return text + QLatin1Char(']') + d.code + QLatin1Char('/') + tail;
}

Confirmation OrderEntry::confirm(const OrderDraft& draft)
{
    return db_.write([&] { return confirmOnce(draft); });
}

Confirmation OrderEntry::confirmOnce(const OrderDraft& draft)
{
    db_.requireTransaction("OrderEntry::confirm");
    CheckedOrder order;
    // On refusal the name is the one check produced, where an empty name has become a single
    // space.
    if (const Outcome checked = check(draft, &order); !checked) {
        Confirmation refused;
        refused.outcome = checked;
        refused.name = order.draft.name;
        return refused;
    }
    return apply(order);
}

Outcome OrderEntry::check(const OrderDraft& in, CheckedOrder* checked)
{
    CheckedOrder& order = *checked;
    // The output is reset first, so nothing from an earlier call leaks into this one.
    order = CheckedOrder();
    order.draft = in;
    OrderDraft& d = order.draft;
    if (d.name.isEmpty())
        d.name = QStringLiteral(" ");
    const bool free = d.paymentMethod == kFree;
    const bool prepaid = d.paymentMethod == kPrepaid;

    // An SMS goes to a worker's phone, so it needs a real worker.
    if (d.smsToWorker && (d.worker.isEmpty() || d.worker == kNoWorker))
        return Outcome::refused(str("发送短信必须选择配送工！！"));

    // The lines as they will be written: up to the first without a product.
    OrderBasket basket(db_, d.basketKey);
    // The first cell that does not read, told after the checks the order
    // form has always made first.
    std::optional<QString> badLine;
    auto note = [&](const QString& message) {
        if (!badLine)
            badLine = message;
    };
    // The lines end at the first without a product, as in smsText.
    for (const BasketLine& b : basket.lines()) {
        if (b.product.isEmpty())
            break;
        DraftLine l;
        l.product = b.product;
        l.productType = b.productType;
        const Typed<int> qty = OrderBasket::readQuantity(b.product, b.quantity);
        if (!qty)
            note(qty.message());
        // An unreadable quantity counts as 0 so the sums below still run; the refusal comes later
        // through badLine.
        l.quantity = qty.value().value_or(0);
        // A free order asks no money for any line, however the line was
        // priced while it was composed. The cells are read again here: the
        // basket is a table another version of the form may have written.
        if (!free) {
            const Typed<Money> price = OrderBasket::readAmount(str("单价"), b.unitPrice);
            const Typed<Money> amount = OrderBasket::readAmount(str("金额"), b.amount);
            if (!price)
                note(price.message());
            if (!amount)
                note(amount.message());
            // Under a free order price and amount keep DraftLine's defaults, whatever the cells
            // hold.
            l.unitPrice = price.value().value_or(Money());
            l.amount = amount.value().value_or(Money());
        }
        // An empty commission cell leaves l.commission unset, so apply writes a null commission
        // for a worker who keeps it.
        if (!b.commission.trimmed().isEmpty()) {
            const Typed<Money> c = OrderBasket::readAmount(str("提成"), b.commission);
            if (!c)
                note(c.message());
            l.commission = c.value().value_or(Money());
        }
        order.lines.append(l);
    }
    // Example: with the total at the limit minus 5, a line of 10 is noted as too large and is left
    // out of the total.
    std::map<QString, qint64> perProduct;
    for (const DraftLine& l : order.lines) {
        // Every amount is at least 0 and below the limit, so the test cannot
        // itself overflow.
        if (l.amount > Money::limit() - order.total)
            note(str("金额超出范围，请检查数量和单价！！"));
        else
            order.total += l.amount;
        order.units += l.quantity;
        perProduct[l.product] += l.quantity;
    }
    // The order's units and each product's units are checked as sums, each with a message of its
    // own.
    if (const Typed<int> units = typed::sumFits(order.units, str("订水数量")); !units)
        note(units.message());
    for (const auto& [product, n] : perProduct) {
        if (const Typed<int> fits = typed::sumFits(n, product + str("的数量")); !fits)
            note(fits.message());
    }

    // The balance of the database, not the one the form showed when the
    // customer was loaded: another window may have spent it since. What a
    // rewritten order gives back counts as there.
    const auto balanceCovers = [&]() -> Outcome {
        if (!prepaid)
            return Outcome::done();
        // A new customer has no balance, so a prepaid order above 0 is refused. Example: a balance
        // of 50, with 20 given back by a rewrite, covers a total of 65.
        Money balance =
            d.customerId == 0
                ? Money()
                : Money::fromVariant(db_.scalar(QStringLiteral("select 预付款剩余 from 客户资料 where id=:id"),
                                                {{QStringLiteral("id"), d.customerId}}));
        if (d.rewrite)
            balance += d.rewrite->balanceBack;
        if (order.total > balance)
            return Outcome::refused(d.rewrite ? str("预付款金额不足！！") : str("预付款金额不足，请采取其他方式支付！！"));
        return Outcome::done();
    };
    // A new order checks the balance before the worker, address and warehouse tests; a rewrite
    // checks it after them and after its customer test, so each form gives its refusals in the
    // same order as before.
    if (!d.rewrite) {
        if (Outcome covered = balanceCovers(); !covered)
            return covered;
    }
    // A customer who collects himself needs no worker.
    if (d.worker.isEmpty() && !d.customerCollects)
        return Outcome::refused(str("请选择配送工！！"));
    if (d.address.trimmed().isEmpty())
        return Outcome::refused(str("请填写客户地址！！"));
    if (d.warehouse.trimmed().isEmpty())
        return Outcome::refused(d.rewrite ? str("请填写库房信息！！") : str("请填写库房名称！！"));
    if (d.rewrite) {
        // The old order's totals go back to its customer; a new one would
        // be a customer made by a correction, with nothing to take them.
        if (d.customerId == 0)
            return Outcome::refused(str("修改订单不能新建客户，请先查询并选择一个老客户！！"));
        if (Outcome covered = balanceCovers(); !covered)
            return covered;
    }
    // An empty basket and then the first unreadable cell are told last, after every other test has
    // passed.
    if (order.lines.isEmpty())
        return Outcome::refused(str("请输入订水内容！！"));
    if (badLine)
        return Outcome::refused(*badLine);
    return Outcome::done();
}

Confirmation OrderEntry::apply(const CheckedOrder& order, const QString& documentNumber)
{
    // A document number passed in is used for a new order; an empty one takes the next number for
    // the order's date.
    db_.requireTransaction("OrderEntry::apply");
    const OrderDraft& d = order.draft;
    Confirmation result;
    result.name = d.name;
    auto refuse = [&](const QString& message) {
        result.outcome = Outcome::refused(message);
        return result;
    };
    const bool free = d.paymentMethod == kFree;
    const bool prepaid = d.paymentMethod == kPrepaid;
    const Money total = order.total;
    const qint64 units = order.units;
    std::vector<WrittenLine> lines;
    for (const DraftLine& l : order.lines)
        lines.push_back({l, std::nullopt});

    // Stock: one update per product for all its lines together, so that two
    // lines cannot pass the check apart beyond what is there, and in the
    // order of the names, so that two orders never wait for each other's
    // rows the other way round.
    const bool checkStock = login_.stockWarning.isEmpty() || login_.stockWarning == str("提示");
    // A rewritten order was taken already: short stock is told, not
    // refused, and a warehouse without a row for the product gets one below
    // zero, so that the goods stay accounted for.
    const bool refuseShort = checkStock && !d.rewrite;
    // Example: two lines of one product, 3 and 2 units, take 5 in a single stock::take.
    std::map<QString, qint64> perProduct;
    for (const WrittenLine& w : lines)
        perProduct[w.line.product] += w.line.quantity;
    std::map<QString, stock::Taken> taken;
    for (const auto& [product, n] : perProduct) {
        stock::Taken t = stock::take(db_, d.warehouse, product, n, refuseShort);
        // For a rewrite with no stock row for the product, putBack with -n leaves the row at -n,
        // and the figures are set to match: before 0, after -n, not enough.
        if (d.rewrite && t.fits && !t.found) {
            if (!stock::putBack(db_, d.warehouse, product, -n))
                t.fits = false;
            t.before = 0;
            t.after = -n;
            t.enough = false;
        }
        taken[product] = t;
    }
    // Any product whose stock would leave the range refuses the whole order.
    for (const auto& [product, t] : taken) {
        if (!t.fits)
            return refuse(product + str("在") + d.warehouse + str("的库存数量超出范围，本次操作没有保存"));
    }
    if (checkStock) {
        // The shortage is told per line, so a product on two lines of a rewrite gives two notices.
        for (const WrittenLine& w : lines) {
            const stock::Taken& t = taken.at(w.line.product);
            QString shortage;
            if (!t.found)
                shortage = w.line.product + str("在") + d.warehouse + str("没有货了");
            else if (!t.enough || (d.rewrite && t.after < 0))
                shortage = w.line.product + str("在") + d.warehouse + str("订水数量大于库存数量");
            if (shortage.isEmpty())
                continue;
            if (!d.rewrite)
                return refuse(shortage);
            result.outcome.notices << shortage;
        }
    }
    // Each line sees the stock as the lines before it left it.
    std::map<QString, qint64> running;
    // Example: stock of 10 before and lines of 3 and 2: the first line records 10→7, the second
    // 7→5.
    for (WrittenLine& w : lines) {
        const stock::Taken& t = taken.at(w.line.product);
        // A new order's line without a stock row is written with null stock columns and gives a
        // notice once per such line.
        if (!t.found && !d.rewrite) {
            result.outcome.notices << str("没有找到对应的产品名称和库房名称");
            continue;
        }
        auto [it, first] = running.try_emplace(w.line.product, t.before);
        stock::Taken line = t;
        line.before = it->second;
        line.after = it->second - w.line.quantity;
        it->second = line.after;
        w.stock = line;
    }

    const QDateTime now = clock::now();
    // A booked order is dated on its booking day, not the day of entry.
    const QDate orderDate = d.booked ? d.bookingDate : now.date();
    // A rewrite keeps the old document's number.
    result.documentNumber = d.rewrite ? d.rewrite->document
                            : documentNumber.isEmpty() ? documents::next(db_, orderDate)
                                                       : documentNumber;
    const QString entryTime = dbDateTime(now);

    // Stays null for a new customer and when the last order's time is missing or unreadable.
    QVariant daysSinceLast;
    // Only a prepaid order takes its total from the balance and adds it to the points.
    const Money spent = prepaid ? total : Money();
    if (d.customerId == 0) {
        CustomerRow c = customerOf(d, d.commissionRate);
        c.units = units;
        c.total = total;
        c.orders = 1;
        c.points = spent;
        // After check, a new customer's prepaid total can only be 0, so the balance starts at 0 as
        // well.
        c.prepayment = -spent;
        c.lastOrder = dbDate(now.date());
        result.customerId = customers::insert(db_, c);
    } else {
        result.customerId = d.customerId;
        const QString last =
            dateText(db_.scalar(QStringLiteral("select 最后订水时间 from 客户资料 where id=:id"), {{QStringLiteral("id"), d.customerId}}));
        if (!last.isEmpty()) {
            const QDateTime lastAt = parseDateText(last);
            // Whole days, truncated: 36 hours since the last order gives 1.
            if (lastAt.isValid())
                daysSinceLast = qint64(lastAt.secsTo(now) / 86400);
        }
        // The balance pays only while it covers a prepaid order (a balance
        // below zero, left by a negative advance payment, stops no order paid
        // another way).
        AccountMove m;
        m.units = units;
        m.total = total;
        m.orders = 1;
        m.prepayment = -spent;
        m.points = spent;
        m.lastOrder = dbDate(now.date());
        // move fails either on a short balance or on a deleted customer; the lookup that follows
        // tells the two apart.
        if (!customers::move(db_, d.customerId, m)) {
            const bool exists = !db_.scalar(QStringLiteral("select id from 客户资料 where id=:id"),
                                            {{QStringLiteral("id"), d.customerId}})
                                     .isNull();
            return refuse(exists ? str("预付款金额不足，请采取其他方式支付！！")
                                 : str("该客户资料已被删除，请重新查询客户！！"));
        }
        customers::updateFromOrder(db_, d.customerId, customerOf(d, d.commissionRate));
        // A rewrite keeps the interval the old order recorded, when it has one.
        if (d.rewrite && !d.rewrite->daysSinceLast.isNull())
            daysSinceLast = d.rewrite->daysSinceLast;
    }

    // A prepaid or free order settles the worker's commission now, and only a
    // worker who earns it on such orders keeps it.
    QString workerFlag;
    // The worker's 配送提成 flag is read only for prepaid and free orders, the ones that settle at
    // entry.
    if (prepaid || free) {
        const Rows w = db_.select(QStringLiteral("select 配送提成 from 员工列表 where 姓名=:name"),
                                  {{QStringLiteral("name"), d.worker}});
        if (!w.isEmpty())
            workerFlag = w.text(0, QStringLiteral("配送提成"));
    }
    const bool keepsCommission = commission::keepsCommissionAtEntry(d.customerCollects, d.paymentMethod, workerFlag);
    // A customer who collects himself leaves 配送工 empty.
    const QString worker = d.customerCollects ? QString() : d.worker;

    for (const WrittenLine& w : lines) {
        const DraftLine& l = w.line;
        QVariant lineCommission;
        // Without the commission the line stores 0; with it and an empty cell it stores null.
        if (!keepsCommission)
            lineCommission = Money().toVariant();
        else if (l.commission)
            lineCommission = l.commission->toVariant();
        db_.run(QStringLiteral(
                    "insert into 产品销售开票 (单据编号,购物日期,产品名称,数量,应付货款,配送工,客户编号,提成,欠款,区域,地址,"
                    "电话,时间,收款方式,客户姓名,小区域,销售单价,已发数量,发货完毕,售前库存,售后库存,是否预约,预约时间,"
                    "发货备注,交款完毕,手工编号,操作员,单位,发货时间,录音文件,回单登记,客户类型,库房名称,订水间隔天数,"
                    "产品类型) values (:doc,:day,:product,:qty,:due,:worker,:customer,:commission,:owed,:district,"
                    ":address,:phone,:at,:way,:name,:sub,:price,:sent,:delivered,:before,:after,:booked,:bookedAt,"
                    ":remark,:paid,:code,:operator,:company,:deliveredAt,:recording,:slip,:type,:warehouse,:days,"
                    ":productType)"),
                {{QStringLiteral("doc"), result.documentNumber},
                 {QStringLiteral("day"), dbDate(orderDate)},
                 {QStringLiteral("product"), l.product},
                 {QStringLiteral("qty"), l.quantity},
                 {QStringLiteral("due"), l.amount.toVariant()},
                 {QStringLiteral("worker"), worker},
                 {QStringLiteral("customer"), result.customerId},
                 {QStringLiteral("commission"), lineCommission},
                 {QStringLiteral("owed"), l.amount.toVariant()},
                 {QStringLiteral("district"), d.district},
                 {QStringLiteral("address"), d.address},
                 {QStringLiteral("phone"), d.phone},
                 {QStringLiteral("at"), entryTime},
                 {QStringLiteral("way"), d.paymentMethod},
                 {QStringLiteral("name"), d.name},
                 {QStringLiteral("sub"), d.subDistrict},
                 {QStringLiteral("price"), l.unitPrice.toVariant()},
                 {QStringLiteral("sent"), d.customerCollects ? l.quantity : 0},
                 {QStringLiteral("delivered"), d.customerCollects},
                 {QStringLiteral("before"), w.stock ? QVariant(w.stock->before) : QVariant()},
                 {QStringLiteral("after"), w.stock ? QVariant(w.stock->after) : QVariant()},
                 {QStringLiteral("booked"), d.booked},
                 {QStringLiteral("bookedAt"),
                  d.booked ? QVariant(dbDate(d.bookingDate) + QLatin1Char(' ') + d.bookingTime.toString(QStringLiteral("hh:mm:ss")))
                           : QVariant()},
                 {QStringLiteral("remark"), d.deliveryRemark},
                 {QStringLiteral("paid"), prepaid || free},
                 {QStringLiteral("code"), d.code},
                 {QStringLiteral("operator"), login_.operatorName},
                 {QStringLiteral("company"), d.company},
                 {QStringLiteral("deliveredAt"), d.customerCollects ? entryTime : QString(QLatin1String(""))},
                 {QStringLiteral("recording"), nullIfEmpty(d.recordingFile)},
                 {QStringLiteral("slip"), prepaid || free ? QVariant(str("否")) : QVariant()},
                 {QStringLiteral("type"), d.customerType},
                 {QStringLiteral("warehouse"), d.warehouse},
                 {QStringLiteral("days"), daysSinceLast},
                 {QStringLiteral("productType"), l.productType}});
    }

    // The rewritten lines start again: delivered and collected anew.
    if (d.rewrite && !prepaid && !free)
        result.outcome.notices << QStringList(qsizetype(lines.size()), str("由于修改订单，该订单重新变回未发货状态"));

    // No SMS is queued for a worker without a row in 员工列表. The text uses only each line's product
    // and quantity.
    if (d.smsToWorker) {
        const Rows w = db_.select(QStringLiteral("select 电话 from 员工列表 where 姓名=:name"),
                                  {{QStringLiteral("name"), d.worker}});
        if (!w.isEmpty()) {
            QList<BasketLine> written;
            for (const DraftLine& l : order.lines) {
                BasketLine b;
                b.product = l.product;
                b.quantity = QString::number(l.quantity);
                written << b;
            }
            sms::queue(db_, smsText(d, written), w.text(0, QStringLiteral("电话")), d.worker);
        }
    }

    // The call that brought the order is marked with it; the window writes
    // the order's number and the recording when it closes.
    if (d.callRow != 0)
        calls::markOrdered(db_, d.callRow);

    // The date uses the login's separator, with - when none is set.
    if (d.booked && d.bookingNotice && d.bookingDate != now.date()) {
        const QString sep = login_.dateSeparator.isEmpty() ? QStringLiteral("-") : login_.dateSeparator;
        result.outcome.notices << str("由于预约日期不是今天，此订水记录要在")
                                      + d.bookingDate.toString(QStringLiteral("yyyy") + sep + QStringLiteral("MM") + sep
                                                               + QStringLiteral("dd"))
                                      + str("发货记录上才能看到，或者在预约记录上可以查询到。");
    }
    // Announced last, after every write of the order.
    OrderEvents::announce(db_);
    return result;
}

Outcome OrderEntry::saveNewCustomer(const OrderDraft& d, const NewCustomerRules& rules, qint64* id)
{
    // The phone is required only when the rules ask for it.
    if (rules.requirePhone && d.phone.isEmpty())
        return Outcome::refused(str("请输入客户联系电话"));
    Money rate = d.commissionRate;
    // With rateFromType, the rate is the type's rate under commission by customer type and 0
    // otherwise.
    if (rules.rateFromType) {
        rate = login_.commissionMethod == commission::kByCustomerType ? commission::customerTypeRate(db_, d.customerType)
                                                                      : Money();
    }
    // The insert runs in a transaction of its own; id may be null when the caller needs no id.
    const qint64 newId = db_.write([&] { return customers::insert(db_, customerOf(d, rate)); });
    if (id)
        *id = newId;
    return Outcome::done(str("保存成功"));
}

qint64 OrderEntry::logCall(const QString& phone, const QDateTime& at, const QString& name, const QString& customerId,
                           const QString& address)
{
    // Each call log write runs in its own transaction, separate from any order.
    return db_.write([&] { return calls::logCall(db_, phone, at, name, customerId, address); });
}

void OrderEntry::markCallOrdered(qint64 callRow, const QString& documentNumber, const QString& recordingFile)
{
    db_.write([&] { calls::markOrdered(db_, callRow, documentNumber, recordingFile); });
}

void OrderEntry::closeCall(qint64 callRow, bool ordered, const QString& documentNumber, const QString& recordingFile)
{
    db_.write([&] { calls::closeCall(db_, callRow, ordered, documentNumber, recordingFile); });
}

// A phone is searched as contained in 联系电话; a name or code must match exactly.
Rows OrderEntry::matches(CustomerField field, const QString& typed, int limit)
{
    const QString columns = QStringLiteral("select id,客户姓名,联系电话,联系地址 from 客户资料 where ");
    const QString tail = QStringLiteral(" order by id limit ") + QString::number(limit);
    if (field == CustomerField::Telephone) {
        ContainsSearch contains(db_.engine());
        contains.add(str("联系电话"), QStringLiteral("typed"), typed);
        return db_.select(columns + QStringLiteral("1=1") + contains.conditions() + tail, contains.binds());
    }
    const QString column = field == CustomerField::Name ? str("客户姓名") : str("手工编码");
    return db_.select(columns + column + QStringLiteral("=:typed") + tail, {{QStringLiteral("typed"), typed}});
}

} // namespace ts
