/*
 * Backs the water-ticket desk forms: registering a printed run of numbers, selling tickets with
 * gifts and tracking, deleting a sale, taking tickets back, correcting a balance, recording a
 * ticket's use and finding customers. Form texts are read and checked first, in the form's order,
 * and each refusal carries the message shown to the operator. Only then does a method write,
 * through db_.write with a lambda whose Outcome it returns. Balances, stock, tracking rows and the
 * ledger are moved through the tickets, stock and ledger helpers. OrderEvents::announce follows
 * each sale, deletion and take-back.
 */
#include "prepaid/ticket_desk.h"

#include "books/ledger.h"
#include "books/order_events.h"
#include "books/stock_totals.h"
#include "prepaid/tickets.h"
#include "session/clock.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/rows.h"

namespace ts {

namespace {

QString str(const char* s)
{
    // Converts the UTF-8 literals holding Chinese SQL names and messages.
    return QString::fromUtf8(s);
}

bool blank(const QString& s)
{
    // A text of only spaces counts as blank.
    return s.trimmed().isEmpty();
}

// 单价 × a count, for the amounts the forms fill in as the operator types.
QString product(const QString& count, const QString& unitPrice)
{
    // The count must be a whole number after trimming, and the price must parse as Money.
    // Otherwise, or when times reports no result, the amount is an empty string. For example, "3"
    // gives three times the price, while "3.5" gives "".
    Money price;
    bool whole = false;
    const qint64 n = count.trimmed().toLongLong(&whole);
    if (!whole || !Money::parse(unitPrice, &price))
        return {};
    const std::optional<Money> total = price.times(n);
    return total ? total->toDisplayString() : QString();
}

QStringList names(Db& db, const QString& sql, const Binds& binds = {})
{
    // The first column of each row, as text.
    return db.select(sql, binds).texts(0);
}

const QString kTakeBackShort = str("该客户剩余的该产品水票不足，不能回收！！");

} // namespace

// ---- registration ----------------------------------------------------------

QString TicketDesk::runAmount(const QString& unitPrice, const QString& count)
{
    // The arguments are passed in the order product expects: count first, then price.
    return product(count, unitPrice);
}

Typed<QStringList> TicketDesk::checkRun(const Run& run)
{
    using R = Typed<QStringList>;
    // Blank fields are refused in the form's order, before any text is parsed.
    if (blank(run.unitPrice))
        return R::refused(str("请填写水票单价"));
    if (blank(run.product))
        return R::refused(str("请填写产品名称"));
    if (blank(run.count))
        return R::refused(str("请填写登记数量"));
    if (blank(run.amount))
        return R::refused(str("请填写合计金额"));
    const QString first = run.firstNumber.trimmed();
    if (first.isEmpty())
        return R::refused(str("请填写起始号码"));
    // The first number must be 1 to 10 characters, every one an ASCII digit. So "00123" passes,
    // and "12a" or an 11-digit text is refused.
    const QString firstTooLong = str("起始水票号码必须是10位以内的数字");
    if (first.size() > 10)
        return R::refused(firstTooLong);
    for (const QChar c : first)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return R::refused(firstTooLong);
    // The price is parsed here only to refuse bad text. registerRun parses it again for the value.
    if (const Typed<Money> p = typed::amount(run.unitPrice, {str("单价")}); !p)
        return R::refused(p.message());
    // The count may be 0 up to typed::kMostTickets.
    const Typed<int> n = typed::count(run.count, {str("登记数量"), 0, typed::kMostTickets});
    if (!n)
        return R::refused(n.message());
    if (const Typed<Money> a = typed::amount(run.amount, {str("金额")}); !a)
        return R::refused(a.message());
    // A count of 0 is accepted and gives an empty list, so nothing is printed or added to stock.
    if (*n == 0)
        return R::of({});
    // The last number is the first plus n-1 as a plain integer. For example, first "100" with n 5
    // gives last "104".
    const QString last = QString::number(first.toLongLong() + *n - 1);
    return typed::ticketRange(run.prefix.trimmed(), first, last);
}

Outcome TicketDesk::registerRun(const Run& run, QStringList* numbers)
{
    // Every check runs again here, so calling checkRun first is not required.
    const Typed<QStringList> printed = checkRun(run);
    if (!printed)
        return printed.refusal();
    // checkRun has accepted these same texts, so the values are read without a test.
    const Money price = *typed::amount(run.unitPrice, {str("单价")});
    const Money amount = *typed::amount(run.amount, {str("金额")});
    // The count stored and added to stock is the length of the printed list.
    const int n = int(printed->size());
    const Outcome o = db_.write([&] {
        // The print list is the run's alone: one station's registration
        // never prints another's numbers.
        db_.serialise(str("水票打印临时表"));
        // The print table is emptied and refilled with this run's numbers alone.
        db_.run(str("delete from 水票打印临时表"));
        for (const QString& number : *printed)
            db_.run(str("insert into 水票打印临时表 (号码) values (:n)"), {{str("n"), number}});
        db_.run(str("insert into 水票登记表 (商品名称,单价,登记数量,金额,起始号码) values (:p,:price,:n,:amount,:first)"),
                {{str("p"), run.product},
                 {str("price"), price.toVariant()},
                 {str("n"), n},
                 {str("amount"), amount.toVariant()},
                 {str("first"), run.firstNumber.trimmed()}});
        // Stock rises by the run's count.
        tickets::changeStock(db_, run.product, n);
        return Outcome::done();
    });
    // numbers may be null and is filled only when the write succeeds.
    if (o && numbers)
        *numbers = *printed;
    return o;
}

QString TicketDesk::ticketPrice(const QString& productName)
{
    // The first product row by id wins. No row or a null price gives an empty string.
    const QVariant v = db_.scalar(str("select 水票优惠单价 from 产品列表 where 产品名称=:p order by id limit 1"),
                                  {{str("p"), productName}});
    return v.isNull() ? QString() : Money::fromVariant(v).toDisplayString();
}

QStringList TicketDesk::allProducts()
{
    return names(db_, str("select 产品名称 from 产品列表 order by id"));
}

QStringList TicketDesk::stockProducts()
{
    // Rows with a null name are left out.
    return names(db_, str("select 商品名称 from 水票库存表 where 商品名称 is not null order by 商品名称"));
}

QStringList TicketDesk::dispenserProducts()
{
    return names(db_, str("select 产品名称 from 产品列表 where 产品类型=:t order by id"), {{str("t"), str("饮水机")}});
}

QStringList TicketDesk::waterProducts()
{
    return names(db_, str("select 产品名称 from 产品列表 where 产品类型=:t order by id"), {{str("t"), str("水")}});
}

QStringList TicketDesk::warehouses()
{
    return names(db_, str("select 库房名称 from 库房名称 order by id"));
}

QStringList TicketDesk::employees()
{
    return names(db_, str("select 姓名 from 员工列表 order by 姓名"));
}

// ---- sale ------------------------------------------------------------------

QString TicketDesk::saleAmount(const QString& quantity, const QString& unitPrice)
{
    // Same calculation as runAmount, with quantity as the count.
    return product(quantity, unitPrice);
}

namespace {

// A sale's texts read into the row it writes, or the first refusal in the
// form's order.
Typed<TicketSale> readSale(const TicketDesk::Sale& s)
{
    using R = Typed<TicketSale>;
    // The customer must be chosen (id above 0), then each blank field is refused in turn.
    if (s.customerId <= 0)
        return R::refused(str("请先选择客户！！"));
    if (blank(s.product))
        return R::refused(str("请先选择产品！！"));
    if (blank(s.quantity))
        return R::refused(str("请填写购买数量！！"));
    if (blank(s.paid))
        return R::refused(str("请填写实付金额！！"));
    if (blank(s.unitPrice))
        return R::refused(str("请填写单价！！"));
    if (blank(s.warehouse))
        return R::refused(str("请填写库房名称！！"));
    // Tracking ticked with no numbers entered is refused before any number is parsed.
    if (s.tracking && s.numbers.isEmpty())
        return R::refused(str("您选择了水票跟踪，但没有进行水票跟踪登记，操作被取消！！"));
    TicketSale t;
    const Typed<int> n = typed::count(s.quantity, {str("购买数量")});
    if (!n)
        return R::refused(n.message());
    t.quantity = *n;
    const Typed<Money> paid = typed::amount(s.paid, {str("实付货款")});
    if (!paid)
        return R::refused(paid.message());
    t.paid = *paid;
    const Typed<Money> price = typed::amount(s.unitPrice, {str("单价")});
    if (!price)
        return R::refused(price.message());
    t.unitPrice = *price;
    // A blank amount due is taken to equal the amount paid.
    if (blank(s.due)) {
        t.due = t.paid;
    } else {
        const Typed<Money> due = typed::amount(s.due, {str("应付货款")});
        if (!due)
            return R::refused(due.message());
        t.due = *due;
    }
    if (s.giftTickets) {
        // A blank gift count reads as 0. A positive gift count with no gift product named is
        // refused.
        const Typed<int> g = typed::count(blank(s.giftCount) ? str("0") : s.giftCount, {str("赠送水票数量"), 0});
        if (!g)
            return R::refused(g.message());
        if (*g > 0 && blank(s.giftProduct))
            return R::refused(str("请选择赠送水票的名称！！"));
        t.giftProduct = s.giftProduct;
        t.giftCount = *g;
    }
    if (s.giftDispenser) {
        // A blank dispenser count also reads as 0.
        const Typed<int> g = typed::count(blank(s.dispenserCount) ? str("0") : s.dispenserCount, {str("赠送饮水机数量"), 0});
        if (!g)
            return R::refused(g.message());
        t.dispenserProduct = s.dispenserProduct;
        t.dispenserCount = *g;
    }
    // The warehouse is copied even when no dispenser is given.
    t.dispenserWarehouse = s.warehouse;
    t.customerId = s.customerId;
    t.customerName = s.customerName;
    t.customerAddress = s.address;
    t.product = s.product;
    t.note = s.note;
    t.operatorName = s.operatorName;
    return R::of(t);
}

bool dispenserRowExists(Db& db, const QString& product, const QString& warehouse)
{
    // True when any 库存总表 row has this product in this warehouse.
    return !db.select(str("select 1 from 库存总表 where 产品名称=:p and 库房名称=:w"),
                      {{str("p"), product}, {str("w"), warehouse}})
                .isEmpty();
}

const QString kNoDispenserRow = str("没有找到对应的饮水机的名称和库房名称");

} // namespace

Outcome TicketDesk::checkSale(const Sale& sale)
{
    // Checks the same texts and rows as sell does, but writes nothing, so the form can refuse
    // early. sell still checks again inside its write.
    const Typed<TicketSale> t = readSale(sale);
    if (!t)
        return t.refusal();
    if (sale.giftDispenser && !dispenserRowExists(db_, t->dispenserProduct, sale.warehouse))
        return Outcome::refused(kNoDispenserRow);
    // Each tracked number is tested, and the first one that cannot be sold is named.
    if (sale.tracking)
        if (const QString out = tickets::firstNumberOut(db_, sale.numbers); !out.isEmpty())
            return Outcome::refused(tickets::numberOutText(out));
    return Outcome::done();
}

Outcome TicketDesk::sell(const Sale& sale, QString* key)
{
    const Typed<TicketSale> read = readSale(sale);
    if (!read)
        return read.refusal();
    TicketSale t = *read;
    const Outcome o = db_.write([&] {
        // The time and the new sale key are taken inside the write, with the key drawn from the
        // ticket-sales table.
        t.at = clock::now();
        t.key = tickets::newSaleKey(db_, tickets::kTicketSales);
        if (sale.giftDispenser) {
            // The dispensers leave the warehouse with the sale, or the sale
            // is not made: a gift nobody booked out would be stock that is
            // not there.
            const stock::Taken taken = stock::take(db_, sale.warehouse, t.dispenserProduct, t.dispenserCount, false);
            // found false means no stock row for the product and warehouse. fits false means the
            // count could not be taken from that row.
            if (!taken.found)
                return Outcome::refused(kNoDispenserRow);
            if (!taken.fits)
                return Outcome::refused(str("饮水机库存数量超出范围，操作被取消！！"));
        }
        // tickets::sell receives the completed sale, with its time, key and gifts.
        tickets::sell(db_, t);
        // Gift tickets go onto the customer's balance and come out of ticket stock.
        if (t.giftCount > 0) {
            tickets::addToBalance(db_, t.customerId, t.customerName, t.giftProduct, t.giftCount);
            tickets::changeStock(db_, t.giftProduct, -t.giftCount);
        }
        // A non-empty result names a number that could not be tracked, and the sale is refused
        // with it.
        if (sale.tracking)
            if (const QString out = tickets::track(db_, t, sale.numbers); !out.isEmpty())
                return Outcome::refused(tickets::numberOutText(out));
        // The board's day figures count ticket and card business.
        OrderEvents::announce(db_);
        return Outcome::done(str("水票办理完毕！！"));
    });
    // key is filled only when the sale succeeds.
    if (o && key)
        *key = t.key;
    return o;
}

QString TicketDesk::removeSaleQuestion()
{
    return str("确实要删除该笔水票销售吗？");
}

Outcome TicketDesk::removeSale(const QString& key)
{
    // A sale with no key cannot be found by it, so it is refused as old data.
    if (blank(key))
        return Outcome::refused(str("该数据为老数据，无法删除！！"));
    return db_.write([&] {
        const Binds k{{str("key"), key}};
        // Every column needed to undo the stock, balance and gift moves is read before the rows
        // are deleted.
        const Rows sales = db_.select(str("select 客户编号,客户名称,商品名称,购买数量,赠送水票名称,赠送水票数量,"
                                          "赠送饮水机名称,赠送饮水机数量,赠送饮水机库房 from 水票销售明细 "
                                          "where 时间编号=:key"),
                                      k);
        // The rows go first: a second station deleting the same sale waits
        // here and then finds nothing left to give back.
        if (sales.isEmpty() || db_.run(str("delete from 水票销售明细 where 时间编号=:key"), k) == 0)
            return Outcome::refused(str("该销售记录已经被删除！！"));
        // Unused numbers go with the sale; a used one stays and refuses it,
        // whichever of a receipt and this deletion got to the row first.
        db_.run(str("delete from 水票跟踪 where 销售编号=:key and 消费时间 is null"), k);
        // Whatever tracking rows are left for the key after that delete are used ones.
        if (db_.scalar(str("select count(*) from 水票跟踪 where 销售编号=:key"), k).toLongLong() > 0)
            return Outcome::refused(str("该笔销售的水票已经有使用记录，无法删除！！"));
        // The money row of the sale is removed by its key.
        ledger::remove(db_, {key, 0, str("水票销售")});
        for (int i = 0; i < sales.size(); ++i) {
            const qint64 customer = sales.value(i, str("客户编号")).toLongLong();
            const QString name = sales.text(i, str("客户名称"));
            // Each product's count goes back into stock and comes off the customer's balance.
            const auto giveBack = [&](const QString& product, int n) {
                tickets::changeStock(db_, product, n);
                tickets::addToBalance(db_, customer, name, product, -n);
            };
            giveBack(sales.text(i, str("商品名称")), sales.value(i, str("购买数量")).toInt());
            // Gift tickets are undone like the bought ones, but only when their count was
            // positive.
            if (const int gift = sales.value(i, str("赠送水票数量")).toInt(); gift > 0)
                giveBack(sales.text(i, str("赠送水票名称")), gift);
            if (const int n = sales.value(i, str("赠送饮水机数量")).toInt(); n > 0) {
                const QString product = sales.text(i, str("赠送饮水机名称"));
                const QString warehouse = sales.text(i, str("赠送饮水机库房"));
                // Gift dispensers return to the warehouse they left. A false return refuses the
                // whole deletion.
                if (!stock::putBack(db_, warehouse, product, n))
                    return Outcome::refused(str("删除失败"));
            }
        }
        // The board's day figures change with the deletion.
        OrderEvents::announce(db_);
        return Outcome::done(str("删除成功!!"));
    });
}

// ---- take-back -------------------------------------------------------------

Outcome TicketDesk::takeBack(const TakeBack& t)
{
    // Checks run in this order: customer, tracked numbers, count, cash, product.
    if (t.customerId <= 0)
        return Outcome::refused(str("请先选择一个客户"));
    if (t.tracking && t.numbers.isEmpty())
        return Outcome::refused(str("您选择了水票跟踪，但没有进行水票跟踪登记，操作被取消！！"));
    const auto problem = [](const QString& number) {
        return Outcome::refused(str("水票编号：") + number + str("存在问题"));
    };
    if (t.tracking) {
        // A number given twice in one hand-back is refused, like a number that is untracked or
        // already used.
        QStringList seen;
        for (const QString& number : t.numbers) {
            if (seen.contains(number) || !tickets::trackedUnused(db_, number))
                return problem(number);
            seen << number;
        }
    }
    if (blank(t.count))
        return Outcome::refused(str("请填写回收数量"));
    const Typed<int> n = typed::count(t.count, {str("回收数量")});
    if (!n)
        return n.refusal();
    // The cash handed back is entered as 0 or a negative sum. A positive sum is refused with the
    // message asking for a negative number.
    const Typed<Money> cash = typed::amount(
        t.cash, {str("返还现金"), typed::Sign::NotPositive, Money::limit(), {}, str("返还现金金额请填写负数")});
    if (!cash)
        return cash.refusal();
    if (blank(t.product))
        return Outcome::refused(str("请选择商品名称"));
    return db_.write([&] {
        const QDateTime now = clock::now();
        // Tracked numbers are marked used first. A non-empty result names the number that failed.
        if (t.tracking) {
            tickets::TicketUse use;
            use.at = now;
            use.customerName = t.customerName;
            use.customerAddress = t.address;
            if (const QString bad = tickets::useTracked(db_, t.numbers, use); !bad.isEmpty())
                return problem(bad);
        }
        // The tickets handed back are no longer the customer's to spend.
        db_.serialise(tickets::kBalanceLock, t.customerId);
        // The balance drops only when it holds at least n. For example, 3 left and 5 handed back
        // changes no row and is refused.
        if (db_.run(str("update 客户水票总表 set 还剩数量=还剩数量-:n "
                        "where 客户编号=:id and 产品名称=:p and 还剩数量>=:n"),
                    {{str("n"), *n}, {str("id"), t.customerId}, {str("p"), t.product}})
            == 0)
            return Outcome::refused(kTakeBackShort);
        // The date and the time of day are stored in two columns, the time as "hh:mm:ss" text.
        db_.run(str("insert into 水票回收表 (客户编号,客户姓名,客户电话,商品名称,回收数量,收票人,日期,时间,返还现金) "
                    "values (:id,:name,:phone,:p,:n,:employee,:day,:time,:cash)"),
                {{str("id"), t.customerId},
                 {str("name"), t.customerName},
                 {str("phone"), t.phone},
                 {str("p"), t.product},
                 {str("n"), *n},
                 {str("employee"), t.employee},
                 {str("day"), dbDate(now.date())},
                 {str("time"), now.time().toString(QStringLiteral("hh:mm:ss"))},
                 {str("cash"), cash->toVariant()}});
        // The tickets handed back return to stock.
        tickets::changeStock(db_, t.product, *n);
        // The cash goes to the ledger as an outgoing entry for the day of the take-back.
        LedgerEntry money;
        money.name = str("水票回收");
        money.amount = *cash;
        money.operatorName = t.operatorName;
        money.day = now.date();
        money.income = false;
        ledger::record(db_, money);
        OrderEvents::announce(db_);
        return Outcome::done(str("水票回收完毕！！"));
    });
}

// ---- correction ------------------------------------------------------------

std::optional<TicketDesk::Balance> TicketDesk::balance(qint64 id)
{
    // The balance row is looked up by its own id, not by customer and product.
    const Rows r = db_.select(str("select id,客户编号,客户名称,产品名称,还剩数量 from 客户水票总表 where id=:id"),
                              {{str("id"), id}});
    if (r.isEmpty())
        return std::nullopt;
    Balance b;
    b.id = id;
    b.customerId = r.value(0, str("客户编号")).toLongLong();
    b.customerName = r.text(0, str("客户名称"));
    b.product = r.text(0, str("产品名称"));
    b.left = r.value(0, str("还剩数量")).toInt();
    return b;
}

Outcome TicketDesk::correct(const Balance& shown, const QString& newCount, const QString& reason)
{
    // The new count may be 0 or more.
    const Typed<int> n = typed::count(newCount, {str("修改后数量"), 0});
    if (!n)
        return n.refusal();
    return db_.write([&] {
        // Only the balance the operator looked at is corrected: a ticket
        // spent meanwhile on another station is not silently written over.
        if (db_.run(str("update 客户水票总表 set 还剩数量=:n where id=:id and 还剩数量=:shown"),
                    {{str("n"), *n}, {str("id"), shown.id}, {str("shown"), shown.left}})
            == 0)
            return Outcome::refused(str("该客户的剩余水票已经被改变，请重新查询后再修改！！"));
        // Both the shown count and the new one are logged with the reason.
        db_.run(str("insert into 水票数量修改记录 (客户编号,客户名称,产品名称,还剩数量,修改后数量,修改原因,时间) "
                    "values (:id,:name,:p,:before,:after,:reason,:at)"),
                {{str("id"), shown.customerId},
                 {str("name"), shown.customerName},
                 {str("p"), shown.product},
                 {str("before"), shown.left},
                 {str("after"), *n},
                 {str("reason"), reason},
                 {str("at"), dbDateTime(clock::now())}});
        return Outcome::done(str("登记完毕！！"));
    });
}

// ---- manual use ------------------------------------------------------------

namespace {
// Shared by lookUp and recordUse: a number not tracked and a number already used read the same.
const QString kNotTracked = str("该水票没有进行跟踪登记，或者已经被使用过！！");
}

std::optional<TicketDesk::Tracked> TicketDesk::lookUp(const QString& number, QString* refusal)
{
    // Only a tracked number not yet used is found, with the typed number trimmed.
    const Rows r = db_.select(str("select 购买人,购买人地址 from 水票跟踪 where 水票号码=:n and 消费时间 is null"),
                              {{str("n"), number.trimmed()}});
    if (r.isEmpty()) {
        // refusal may be null and is set only on a miss.
        if (refusal)
            *refusal = kNotTracked;
        return std::nullopt;
    }
    return Tracked{r.text(0, str("购买人")), r.text(0, str("购买人地址"))};
}

Outcome TicketDesk::recordUse(const Use& use)
{
    // The number is checked by typed::ticketNumber before the write.
    const Typed<QString> number = typed::ticketNumber(use.number);
    if (!number)
        return number.refusal();
    return db_.write([&] {
        // The update needs 消费时间 to be null. A number already used, or never tracked, changes no
        // row and is refused, so a ticket is recorded as used at most once.
        if (db_.run(str("update 水票跟踪 set 消费人=:user,消费时间=:day,收票人=:employee,消费地址=:address "
                        "where 水票号码=:n and 消费时间 is null"),
                    {{str("user"), use.user},
                     {str("day"), dbDate(use.day)},
                     {str("employee"), use.employee},
                     {str("address"), use.userAddress},
                     {str("n"), *number}})
            == 0)
            return Outcome::refused(kNotTracked);
        return Outcome::done(str("录入完毕！！"));
    });
}

// ---- customers -------------------------------------------------------------

namespace {

// A customer's row by column name, the number under "id" whatever case the
// engine gives the column (an earlier build's SQLite file names it "ID").
QVariantMap customerRow(const Rows& r, int i)
{
    QVariantMap row = r.map(i);
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key() != QLatin1String("id") && it.key().compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) {
            const QVariant id = it.value();
            row.erase(it);
            row.insert(QStringLiteral("id"), id);
            break;
        }
    return row;
}

} // namespace

QList<QVariantMap> TicketDesk::findCustomers(FindBy by, const QString& text, int most)
{
    QString condition;
    QString value = text.trimmed();
    // Phone and code must match exactly, while the address is matched anywhere through a like
    // pattern.
    switch (by) {
    case FindBy::Phone: condition = str("联系电话=:t"); break;
    case FindBy::Code: condition = str("手工编码=:t"); break;
    case FindBy::Address:
        condition = str("联系地址 like :t") + QLatin1String(kLikeEscape);
        value = containsPattern(value);
        break;
    }
    // most caps the rows returned, ordered by id.
    const Rows r = db_.select(str("select * from 客户资料 where ") + condition + str(" order by id limit :most"),
                              {{str("t"), value}, {str("most"), most}});
    QList<QVariantMap> rows;
    for (int i = 0; i < r.size(); ++i)
        rows << customerRow(r, i);
    return rows;
}

QVariantMap TicketDesk::customer(qint64 id)
{
    const Rows r = db_.select(str("select * from 客户资料 where id=:id"), {{str("id"), id}});
    // An unknown id gives an empty map.
    return r.isEmpty() ? QVariantMap() : customerRow(r, 0);
}

} // namespace ts
