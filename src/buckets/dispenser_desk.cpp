/*
 * Runs the water-dispenser counter: lending dispensers from a warehouse against a deposit, taking
 * them back with part of the deposit kept as rent, deleting a loan nothing came back of, and
 * recording cleanings. Checks that need only the typed text run first; checks against current rows
 * run inside db_.write, which returns the Outcome. A loan's open row, journal row, returns and
 * ledger rows share its 租借编号 key, which removeLoan uses to find them. lend, giveBack and
 * removeLoan end with OrderEvents::announce.
 */
#include "buckets/dispenser_desk.h"

#include "books/document_numbers.h"
#include "books/ledger.h"
#include "books/order_events.h"
#include "books/stock_totals.h"
#include "session/clock.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/rows.h"
#include "storage/typed_input.h"

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// Writes one ledger row dated today, not on the loan's day, tied to the loan key and the operator.
void book(Db& db, const QString& name, Money amount, bool income, const QString& key, const QString& operatorName)
{
    LedgerEntry e;
    e.name = name;
    e.amount = amount;
    e.income = income;
    e.day = clock::today();
    e.documentKey = key;
    e.operatorName = operatorName;
    ledger::record(db, e);
}

} // namespace

Outcome DispenserDesk::lend(const Loan& l, QString* keyOut)
{
    if (blank(l.count))
        return Outcome::refused(str("请填写外借数量"));
    if (blank(l.product))
        return Outcome::refused(str("请选择饮水机名称"));
    if (blank(l.warehouse))
        return Outcome::refused(str("请选择库房名称"));
    if (l.customerId <= 0)
        return Outcome::refused(str("请选择客户"));
    const Typed<int> n = typed::count(l.count, {str("租借数量")});
    if (!n)
        return n.refusal();
    // An empty deposit box counts as zero rather than being refused.
    const Typed<Money> deposit = typed::amount(l.deposit.trimmed().isEmpty() ? str("0") : l.deposit, {str("押金收取")});
    if (!deposit)
        return deposit.refusal();
    QString key;
    // The customer's name, telephone and address are read inside the transaction, so a customer
    // deleted after the form was filled stops the loan.
    const Outcome o = db_.write([&] {
        const Rows c = db_.select(str("select 客户姓名,联系电话,联系地址 from 客户资料 where id=:id"), {{str("id"), l.customerId}});
        if (c.isEmpty())
            return Outcome::refused(str("该客户已经被删除！！"));
        // Stock is taken before any loan row is written. A missing stock row, too few dispensers
        // or a result out of range each refuse the loan.
        const stock::Taken taken = stock::take(db_, l.warehouse, l.product, *n, true);
        if (!taken.found || !taken.enough || !taken.fits)
            return Outcome::refused(str("库存数量不足"));
        // The key is drawn from the 租借编号 series of 饮水机租借明细表 with the prefix "机".
        key = documents::nextKey(db_, {str("饮水机租借明细表"), str("租借编号"), str("机")});
        const Binds b{{str("p"), l.product},
                      {str("n"), *n},
                      {str("name"), c.value(0, 0)},
                      {str("phone"), c.value(0, 1)},
                      {str("address"), c.value(0, 2)},
                      {str("day"), dbDate(l.day)},
                      {str("deposit"), deposit->toVariant()},
                      {str("note"), l.note},
                      {str("c"), l.customerId},
                      {str("key"), key}};
        // 数量 and 未还数量 both start at the lent count from the same bind. Returns lower 未还数量, and
        // removeLoan deletes a loan only while the two are still equal.
        db_.run(str("insert into 饮水机租借表 (品牌,数量,未还数量,客户姓名,联系电话,联系地址,日期,押金,备注,客户编号,租借编号) "
                    "values (:p,:n,:n,:name,:phone,:address,:day,:deposit,:note,:c,:key)"),
                b);
        db_.run(str("insert into 饮水机租借明细表 (品牌,数量,客户姓名,联系电话,联系地址,日期,押金,备注,客户编号,租借编号) "
                    "values (:p,:n,:name,:phone,:address,:day,:deposit,:note,:c,:key)"),
                b);
        // A zero deposit books no ledger row.
        if (*deposit != Money())
            book(db_, str("收饮水机押金"), *deposit, true, key, operator_);
        OrderEvents::announce(db_);
        return Outcome::done(str("饮水机租借录入完毕！！"));
    });
    // keyOut is set only on success, so after a refusal the caller's string keeps its old value.
    if (o && keyOut)
        *keyOut = key;
    return o;
}

Money DispenserDesk::depositShare(Money deposit, int count, int out, int returned)
{
    // A count of zero or less gives no share instead of dividing by zero.
    if (count <= 0)
        return Money();
    // What the dispensers still out carry before and after this return,
    // each rounded down to the unit: the differences add up to the deposit.
    const auto carried = [&](int n) { return Money::fromUnits(deposit.units() * n / count); };
    // With a deposit of 100 units and a count of 3, returning 1 of 3 gives 100-66=34, then 1 of 2
    // gives 66-33=33, and the last gives 33, which adds up to 100.
    return carried(out) - carried(out - returned);
}

QString DispenserDesk::returnQuestion()
{
    return str("确实要进行归还操作吗？");
}

// outShown is the count the form displays. The comparison is repeated inside giveBack's
// transaction.
Outcome DispenserDesk::checkReturn(qint64 loanId, int outShown, const QString& count, const QString& warehouse)
{
    if (loanId <= 0)
        return Outcome::refused(str("请选择租借饮水机的记录！！"));
    if (blank(warehouse))
        return Outcome::refused(str("请选择放入的库房！！"));
    const Typed<int> n = typed::count(count, {str("本次归还数量")});
    if (!n)
        return n.refusal();
    if (*n > outShown)
        return Outcome::refused(str("本次归还数量多于未还数量"));
    return Outcome::done();
}

Outcome DispenserDesk::giveBack(qint64 loanId, const QString& count, const QString& warehouse)
{
    // This read happens outside the transaction and only feeds checkReturn; a missing loan shows 0
    // out.
    const Rows shown = db_.select(str("select 未还数量 from 饮水机租借表 where id=:id"), {{str("id"), loanId}});
    if (const Outcome c = checkReturn(loanId, shown.isEmpty() ? 0 : shown.value(0, 0).toInt(), count, warehouse); !c)
        return c;
    // checkReturn has already accepted this text, so the parse succeeds here.
    const int n = *typed::count(count, {str("本次归还数量")});
    return db_.write([&] {
        const Rows loan = db_.select(str("select * from 饮水机租借表 where id=:id"), {{str("id"), loanId}});
        if (loan.isEmpty())
            return Outcome::refused(str("请选择租借饮水机的记录！！"));
        const int out = loan.value(0, str("未还数量")).toInt();
        // The update changes a row only if 未还数量 still equals the value just read and covers n. A
        // return made in between by another station leaves zero rows changed and leads to a
        // refusal.
        if (db_.run(str("update 饮水机租借表 set 未还数量=未还数量-:n where id=:id and 未还数量=:out and 未还数量>=:n"),
                    {{str("n"), n}, {str("id"), loanId}, {str("out"), out}})
            == 0)
            return Outcome::refused(str("本次归还数量多于未还数量"));
        // A fully returned loan leaves the open table, while its journal row stays.
        db_.run(str("delete from 饮水机租借表 where id=:id and 未还数量=0"), {{str("id"), loanId}});
        const QString product = loan.text(0, str("品牌"));
        const QString key = loan.text(0, str("租借编号"));
        // The share is worked from the original 数量, not the remaining count, so the shares of all
        // the returns add up to the deposit.
        const Money share = depositShare(Money::fromVariant(loan.value(0, str("押金"))), loan.value(0, str("数量")).toInt(), out, n);
        // The share is stored as 租金, while 押金 keeps the loan's whole deposit.
        db_.run(str("insert into 饮水机归还明细表 (品牌,客户姓名,联系电话,联系地址,租金,押金,客户编号,租借日期,数量,归还日期,"
                    "租借人员,租借编号) values (:p,:name,:phone,:address,:rent,:deposit,:c,:lent,:n,:day,:staff,:key)"),
                {{str("p"), product},
                 {str("name"), loan.value(0, str("客户姓名"))},
                 {str("phone"), loan.value(0, str("联系电话"))},
                 {str("address"), loan.value(0, str("联系地址"))},
                 {str("rent"), share.toVariant()},
                 {str("deposit"), loan.value(0, str("押金"))},
                 {str("c"), loan.value(0, str("客户编号"))},
                 {str("lent"), loan.value(0, str("日期"))},
                 {str("n"), n},
                 {str("day"), dbDate(clock::today())},
                 {str("staff"), loan.value(0, str("租借人员"))},
                 {str("key"), key}});
        // The dispensers go into the warehouse chosen now, which may differ from the one they were
        // lent from.
        if (!stock::putBack(db_, warehouse, product, n))
            return Outcome::refused(str("库存数量超出范围，操作被取消！！"));
        // The kept share is booked as rent income only when it is not zero.
        if (share != Money())
            book(db_, str("饮水机租金"), share, true, key, operator_);
        book(db_, str("返还饮水机押金"), -share, false, key, operator_);
        OrderEvents::announce(db_);
        return Outcome::done(str("饮水机归还完毕"));
    });
}

Outcome DispenserDesk::removeLoan(const QString& key, const QString& warehouse)
{
    if (blank(warehouse))
        return Outcome::refused(str("请选择放入的库房"));
    // Loans written without a key cannot be found this way and are refused.
    if (blank(key))
        return Outcome::refused(str("该数据为老数据，无法删除！！"));
    return db_.write([&] {
        const Binds k{{str("key"), key}};
        const Rows journal = db_.select(str("select 品牌,数量 from 饮水机租借明细表 where 租借编号=:key"), k);
        if (journal.isEmpty())
            return Outcome::refused(str("该租借记录已经被删除！！"));
        // Only a loan nothing came back of: its returns would otherwise
        // point at a loan that never was, and the stock count them twice.
        if (db_.run(str("delete from 饮水机租借表 where 租借编号=:key and 未还数量=数量"), k) == 0)
            return Outcome::refused(str("该饮水机租借已经有归还记录，不能删除！！"));
        db_.run(str("delete from 饮水机租借明细表 where 租借编号=:key"), k);
        // The deposit row is found by the loan key and its name; a loan taken with no deposit has
        // none.
        ledger::remove(db_, {key, 0, str("收饮水机押金")});
        // The whole lent count, read from the journal before it was deleted, goes back into the
        // chosen warehouse.
        if (!stock::putBack(db_, warehouse, journal.text(0, str("品牌")), journal.value(0, str("数量")).toInt()))
            return Outcome::refused(str("库存数量超出范围，操作被取消！！"));
        OrderEvents::announce(db_);
        return Outcome::done(str("删除完毕"));
    });
}

QStringList DispenserDesk::dispensers()
{
    // Lists only products of type 饮水机, in list order.
    return db_.select(str("select 产品名称 from 产品列表 where 产品类型=:t order by id"), {{str("t"), str("饮水机")}}).texts(0);
}

QStringList DispenserDesk::warehouses()
{
    return db_.select(str("select 库房名称 from 库房名称 order by id")).texts(0);
}

QStringList DispenserDesk::warehousesHolding(const QString& product)
{
    // Lists every warehouse with a 库存总表 row for the product, whatever its count.
    return db_.select(str("select 库房名称 from 库存总表 where 产品名称=:p order by 库房名称"), {{str("p"), product}}).texts(0);
}

namespace dispensers {

void recordCleaning(Db& db, const Cleaning& c)
{
    // The fee is booked dated today with no document key. The commission is kept only in the
    // cleaning row.
    db.requireTransaction("dispensers::recordCleaning");
    db.run(str("insert into 饮水机清洗记录表 (日期,清洗台数,收取费用,送水员,提成,客户编号,客户名称) "
               "values (:day,:n,:fee,:worker,:commission,:c,:name)"),
           {{str("day"), dbDate(c.day)},
            {str("n"), c.count},
            {str("fee"), c.fee.toVariant()},
            {str("worker"), c.worker},
            {str("commission"), c.commission.toVariant()},
            {str("c"), c.customerId},
            {str("name"), c.customerName}});
    LedgerEntry e;
    e.name = str("饮水机清洗");
    e.amount = c.fee;
    e.day = clock::today();
    e.operatorName = c.operatorName;
    ledger::record(db, e);
}

} // namespace dispensers

} // namespace ts
