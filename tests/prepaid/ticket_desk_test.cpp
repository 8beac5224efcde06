// The water-ticket and water-card books: what each operation moves (unsold
// stock, balances, tracked numbers, the money ledger), what it refuses before
// anything is written, and stations selling and taking back at once.

#include "prepaid/card_desk.h"
#include "prepaid/cards.h"
#include "prepaid/prepaid_queries.h"
#include "prepaid/ticket_desk.h"
#include "prepaid/tickets.h"
#include "session/clock.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/stations.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <QSet>

#include <chrono>
#include <random>
#include <thread>

namespace ts {
namespace {

// Wraps each UTF-8 literal in a QString so that the Chinese table names, column names and messages
// compare equal to what the desk returns.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// kWater is the only product given a ticket price (2.5) in SetUp. kMineral has none, and
// kDispenser is stocked only in kStore.
const QString kWater = u("纯净水");
const QString kMineral = u("矿泉水");
const QString kDispenser = u("立式饮水机");
const QString kStore = u("一号库");

// A station with two waters sold by ticket, a dispenser in stock, one
// customer, and 100 unsold tickets of each water.
class TicketDeskTest : public test::DbTest {
protected:
    // The customer and the runs are created anew before every test. The counts asserted below all
    // start from 100 unsold tickets of each water and from 5 dispensers in kStore.
    void SetUp() override
    {
        test::DbTest::SetUp();
        // When the base set-up opened no database, nothing is seeded and the test body decides
        // what to do.
        if (!db_)
            return;
        test::addProduct(db(), {{u("产品名称"), kWater}, {u("产品类型"), u("水")}, {u("水票优惠单价"), test::money("2.5").toVariant()}});
        test::addProduct(db(), {{u("产品名称"), kMineral}, {u("产品类型"), u("水")}});
        test::addProduct(db(), {{u("产品名称"), kDispenser}, {u("产品类型"), u("饮水机")}});
        test::addWarehouse(db(), kStore);
        test::addWarehouse(db(), u("二号库"));
        test::addStock(db(), kStore, kDispenser, 5);
        customer = test::addCustomer(db(), {{u("客户姓名"), u("张三")}, {u("联系地址"), u("幸福路1号")}, {u("手工编码"), u("A01")}});
        // The run fields are product, unit price, count, total, first number and prefix, as the
        // first test shows. Here each water gets 100 tickets numbered from 1000, with the product
        // name as prefix.
        for (const QString& p : {kWater, kMineral})
            ASSERT_TRUE(desk().registerRun({p, u("2"), u("100"), u("200"), u("1000"), p}));
    }

    // Each call builds a new TicketDesk over the same database, so no state is carried from one
    // operation to the next except through the tables.
    TicketDesk desk() { return TicketDesk(db()); }

    // Builds a sale that passes every check: n tickets of kWater at 2.5, taken from kStore. The
    // amount due and the amount paid are both saleAmount(n, 2.5). For n = 10 that is 25, which is
    // the ledger sum the sale test expects.
    TicketDesk::Sale sale(int n) const
    {
        TicketDesk::Sale s;
        s.customerId = customer;
        s.customerName = u("张三");
        s.address = u("幸福路1号");
        s.product = kWater;
        s.unitPrice = u("2.5");
        s.quantity = QString::number(n);
        s.due = s.paid = TicketDesk::saleAmount(s.quantity, s.unitPrice);
        s.warehouse = kStore;
        s.operatorName = u("管理员");
        return s;
    }

    // There is one row per product in 水票库存表, so this reads the whole unsold stock of that product.
    int unsold(const QString& product)
    {
        return db().scalar(u("select 数量 from 水票库存表 where 商品名称=:p"), {{u("p"), product}}).toInt();
    }
    // Returned as a QVariant and read with toInt(), so a customer who has no balance row for the
    // product reads as 0.
    QVariant left(const QString& product)
    {
        return db().scalar(u("select 还剩数量 from 客户水票总表 where 客户编号=:c and 产品名称=:p"),
                           {{u("c"), customer}, {u("p"), product}});
    }
    int dispensers()
    {
        return db().scalar(u("select 数量 from 库存总表 where 产品名称=:p and 库房名称=:w"), {{u("p"), kDispenser}, {u("w"), kStore}}).toInt();
    }
    // The table name and the condition are pasted into the SQL as given. Values go through the
    // binds.
    int count(const char* table, const QString& where = u("1=1"), const Binds& b = {})
    {
        return db().scalar(u("select count(*) from ") + u(table) + u(" where ") + where, b).toInt();
    }
    // coalesce makes an empty ledger sum to 0 instead of null, so Money::fromVariant always
    // receives a number.
    Money ledger(const QString& name)
    {
        return Money::fromVariant(db().scalar(u("select coalesce(sum(金额),0) from 费用登记表 where 资金名称=:n"), {{u("n"), name}}));
    }

    qint64 customer = 0;
};

TEST_P(TicketDeskTest, ARegisteredRunIsNumberedFromItsFirstNumberAndRaisesTheUnsoldStock)
{
    QStringList printed;
    // A second run of kMineral, priced 2 at 3 tickets with a total of 6, numbered from 7 with
    // prefix B. It prints B7 to B9.
    ASSERT_TRUE(desk().registerRun({kMineral, u("2"), u("3"), u("6"), u("7"), u("B")}, &printed));
    EXPECT_EQ(printed, (QStringList{u("B7"), u("B8"), u("B9")}));
    // 100 unsold from SetUp plus 3 gives 103 in the existing row. No second row is added, so the
    // table still holds one row per product.
    EXPECT_EQ(unsold(kMineral), 103);  // the same row as the first run's
    EXPECT_EQ(count("水票库存表"), 2);
    // The print table holds only this run's three numbers. The 200 numbers from SetUp's two runs
    // are no longer there.
    EXPECT_EQ(db().select(u("select 号码 from 水票打印临时表 order by 号码")).texts(0), printed);
    // Leading zeros are part of the number, as the sale form lists it.
    ASSERT_TRUE(desk().registerRun({kMineral, u("2"), u("2"), u("4"), u("0099"), u("")}, &printed));
    EXPECT_EQ(printed, (QStringList{u("0099"), u("0100")}));
    // runAmount multiplies price by count: 2.5 × 3 = 7.5, given back as text.
    EXPECT_EQ(TicketDesk::runAmount(u("2.5"), u("3")), u("7.5"));
}

TEST_P(TicketDeskTest, ARunIsCheckedInTheFormsOrderBeforeAnythingIsWritten)
{
    struct Case {
        TicketDesk::Run run;
        const char* refusal;
    };
    // Each case leaves out or spoils exactly one field of an otherwise valid run. Cases with a
    // null refusal are only required to fail, with no fixed message.
    const Case cases[] = {
        {{kWater, u(""), u("3"), u("6"), u("1"), u("")}, "请填写水票单价"},
        {{u(""), u("2"), u("3"), u("6"), u("1"), u("")}, "请填写产品名称"},
        {{kWater, u("2"), u(""), u("6"), u("1"), u("")}, "请填写登记数量"},
        {{kWater, u("2"), u("3"), u(""), u("1"), u("")}, "请填写合计金额"},
        {{kWater, u("2"), u("3"), u("6"), u(""), u("")}, "请填写起始号码"},
        {{kWater, u("2"), u("3"), u("6"), u("12345678901"), u("")}, "起始水票号码必须是10位以内的数字"},
        {{kWater, u("2"), u("3"), u("6"), u("12a"), u("")}, "起始水票号码必须是10位以内的数字"},
        {{kWater, u("2"), u("1001"), u("6"), u("1"), u("")}, nullptr},  // more than one range may hold
        {{kWater, u("2e1"), u("3"), u("6"), u("1"), u("")}, nullptr},
    };
    // Every refused case is run against the same database, so the counts below prove that no
    // refusal wrote stock or a registration.
    for (const Case& c : cases) {
        const Outcome o = desk().registerRun(c.run);
        EXPECT_FALSE(o.ok) << c.run.count.toStdString();
        if (c.refusal) {
            EXPECT_EQ(o.message, u(c.refusal));
        }
    }
    EXPECT_EQ(unsold(kWater), 100);
    // The 2 registrations are SetUp's two runs, so none of the cases above added a row.
    EXPECT_EQ(count("水票登记表"), 2);
}

TEST_P(TicketDeskTest, ASaleMovesStockBalancesTrackingAndLedgerAndItsDeletionTakesAllBack)
{
    // Besides 10 sold tickets, this sale gives 2 kMineral tickets, 1 dispenser from kStore, and
    // tracks two numbers.
    TicketDesk::Sale s = sale(10);
    s.giftTickets = true;
    s.giftProduct = kMineral;
    s.giftCount = u("2");
    s.giftDispenser = true;
    s.dispenserProduct = kDispenser;
    s.dispenserCount = u("1");
    s.tracking = true;
    s.numbers = {u("N1"), u("N2")};
    ASSERT_TRUE(desk().checkSale(s));
    QString key;
    // The sale's key comes back through the pointer. It ties together the ledger row, the tracked
    // numbers and the detail row checked below.
    const Outcome o = desk().sell(s, &key);
    ASSERT_TRUE(o) << o.message.toStdString();
    EXPECT_EQ(o.message, u("水票办理完毕！！"));
    // Sold tickets come out of the unsold stock: 100 − 10 = 90. The gift comes out of kMineral's
    // stock: 100 − 2 = 98.
    EXPECT_EQ(unsold(kWater), 90);
    EXPECT_EQ(unsold(kMineral), 98);
    EXPECT_EQ(left(kWater).toInt(), 10);
    EXPECT_EQ(left(kMineral).toInt(), 2);
    EXPECT_EQ(dispensers(), 4);
    // Only the paid 10 × 2.5 = 25 reaches the ledger. The gifted tickets and the dispenser add no
    // money.
    EXPECT_EQ(ledger(u("水票销售")), test::money("25"));
    EXPECT_EQ(count("费用登记表", u("单据编号=:k"), {{u("k"), key}}), 1);
    // Both tracked numbers are stored against this sale's key with no use time yet.
    EXPECT_EQ(count("水票跟踪", u("销售编号=:k and 消费时间 is null"), {{u("k"), key}}), 2);
    const Rows row = db().select(u("select * from 水票销售明细 where 时间编号=:k"), {{u("k"), key}});
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.text(0, u("赠送水票名称")), kMineral);
    EXPECT_EQ(row.value(0, u("赠送饮水机数量")).toInt(), 1);
    EXPECT_EQ(row.text(0, u("赠送饮水机库房")), kStore);

    // A gift of the same kind adds to the same balance row.
    TicketDesk::Sale same = sale(10);
    same.giftTickets = true;
    same.giftProduct = kWater;
    same.giftCount = u("2");
    // The gift is of kWater this time, so it joins the sold tickets in the same balance row. The
    // balance becomes 10 + 10 + 2 = 22, and the unsold stock falls by 12 to 78.
    ASSERT_TRUE(desk().sell(same));
    EXPECT_EQ(left(kWater).toInt(), 22);
    EXPECT_EQ(unsold(kWater), 78);

    // Deleting the first sale gives back its sold tickets, its gift and its dispenser. Unsold
    // water becomes 78 + 10 = 88, kMineral returns to 100, and the balance becomes 22 − 10 = 12.
    const Outcome removed = desk().removeSale(key);
    ASSERT_TRUE(removed) << removed.message.toStdString();
    EXPECT_EQ(removed.message, u("删除成功!!"));
    EXPECT_EQ(unsold(kWater), 88);
    EXPECT_EQ(unsold(kMineral), 100);
    EXPECT_EQ(left(kWater).toInt(), 12);
    EXPECT_EQ(left(kMineral).toInt(), 0);
    EXPECT_EQ(dispensers(), 5);
    // The first sale's two tracked numbers are removed rather than marked. The second sale tracked
    // none, so nothing is left.
    EXPECT_EQ(count("水票跟踪"), 0);
    EXPECT_EQ(count("水票销售明细"), 1);
    EXPECT_EQ(ledger(u("水票销售")), test::money("25"));  // the second sale's only
    // The same key a second time finds no sale and is refused with the already-deleted message.
    EXPECT_EQ(desk().removeSale(key).message, u("该销售记录已经被删除！！"));
}

TEST_P(TicketDeskTest, ASaleIsRefusedBeforeAnythingIsWritten)
{
    // Copies the valid sale and applies one change to it, so each case below differs from a good
    // sale in a single respect.
    const auto with = [&](auto change) {
        TicketDesk::Sale s = sale(10);
        change(s);
        return s;
    };
    using S = TicketDesk::Sale;
    // A number out already, from an earlier sale.
    TicketDesk::Sale first = sale(1);
    first.tracking = true;
    first.numbers = {u("T9")};
    ASSERT_TRUE(desk().sell(first));
    struct Case {
        TicketDesk::Sale sale;
        QString refusal;
    };
    const Case cases[] = {
        {with([](S& s) { s.customerId = 0; }), u("请先选择客户！！")},
        {with([](S& s) { s.product.clear(); }), u("请先选择产品！！")},
        {with([](S& s) { s.quantity.clear(); }), u("请填写购买数量！！")},
        {with([](S& s) { s.paid.clear(); }), u("请填写实付金额！！")},
        {with([](S& s) { s.unitPrice.clear(); }), u("请填写单价！！")},
        {with([](S& s) { s.warehouse.clear(); }), u("请填写库房名称！！")},
        {with([](S& s) { s.tracking = true; }), u("您选择了水票跟踪，但没有进行水票跟踪登记，操作被取消！！")},
        {with([](S& s) {
             // Dispensers are stocked only in kStore, so a dispenser gift from 二号库 is refused.
             s.giftDispenser = true;
             s.dispenserProduct = kDispenser;
             s.warehouse = u("二号库");
         }),
         u("没有找到对应的饮水机的名称和库房名称")},
        {with([](S& s) {
             s.tracking = true;
             s.numbers = {u("T1"), u("T9")};
         }),
         tickets::numberOutText(u("T9"))},
        {with([](S& s) {
             s.tracking = true;
             // A number repeated inside one sale is refused with the same text as a number sold
             // earlier.
             s.numbers = {u("T1"), u("T1")};
         }),
         tickets::numberOutText(u("T1"))},
        {with([](S& s) { s.quantity = u("1.5"); }), QString()},
        {with([](S& s) { s.paid = u("-3"); }), QString()},
    };
    for (const Case& c : cases) {
        // checkSale and sell must refuse the same case with the same message, so sell cannot get
        // past a check that checkSale applies.
        for (const Outcome& o : {desk().checkSale(c.sale), desk().sell(c.sale)}) {
            EXPECT_FALSE(o.ok) << c.refusal.toStdString();
            if (!c.refusal.isEmpty()) {
                EXPECT_EQ(o.message, c.refusal);
            }
        }
    }
    // Every count still reflects only the one-ticket sale of T9: 1 detail row, 1 tracked number,
    // 99 unsold, a balance of 1, 1 ledger row and all 5 dispensers.
    EXPECT_EQ(count("水票销售明细"), 1);
    EXPECT_EQ(count("水票跟踪"), 1);
    EXPECT_EQ(unsold(kWater), 99);
    EXPECT_EQ(left(kWater).toInt(), 1);
    EXPECT_EQ(dispensers(), 5);
    EXPECT_EQ(count("费用登记表"), 1);
}

TEST_P(TicketDeskTest, ASaleWithAUsedTicketOrWithoutAKeyIsNotDeleted)
{
    TicketDesk::Sale s = sale(3);
    s.tracking = true;
    s.numbers = {u("U1"), u("U2"), u("U3")};
    QString key;
    ASSERT_TRUE(desk().sell(s, &key));
    // A receipt paid with one of them, as the receipt marks it.
    db().write([&] {
        EXPECT_EQ(tickets::useTracked(db(), {u("U2")}, {QDateTime(QDate(2026, 12, 12), QTime(9, 0)), u("张三"), u("幸福路1号"), u("202612120001")}),
                  QString());
        return Outcome::done();
    });
    // One used number out of three is enough to block deleting the whole sale. Its three tracking
    // rows and its balance of 3 stay as they were.
    EXPECT_EQ(desk().removeSale(key).message, u("该笔销售的水票已经有使用记录，无法删除！！"));
    EXPECT_EQ(count("水票跟踪", u("销售编号=:k"), {{u("k"), key}}), 3);
    EXPECT_EQ(left(kWater).toInt(), 3);
    EXPECT_EQ(count("水票销售明细"), 1);

    // A detail row with an empty 时间编号 stands for a sale without a key. removeSale("") is refused
    // instead of matching that row.
    test::insertRow(db(), u("水票销售明细"), {{u("客户编号"), customer}, {u("商品名称"), kWater}, {u("购买数量"), 1}, {u("时间编号"), u("")}});
    EXPECT_EQ(desk().removeSale(u("")).message, u("该数据为老数据，无法删除！！"));
}

TEST_P(TicketDeskTest, SaleKeysAreUniqueWhateverTheClockSays)
{
    // With the clock held, all three sales happen at the same instant, yet each gets a distinct,
    // non-empty key.
    test::HeldClock held(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    QSet<QString> keys;
    for (int i = 0; i < 3; ++i) {
        QString key;
        ASSERT_TRUE(desk().sell(sale(1), &key));
        keys.insert(key);
    }
    // An earlier build's key from a later clock is passed, not reused.
    test::insertRow(db(), u("水卡销售明细"), {{u("客户编号"), customer}, {u("时间编号"), u("99999999999999")}});
    QString card;
    // The top-up fields are customer, name, code, address, product, price, count, amount due,
    // amount paid and operator.
    ASSERT_TRUE(CardDesk(db()).topUp({customer, u("张三"), u("A01"), u("幸福路1号"), kWater, u("2"), u("1"), u("2"), u("2"), u("管理员")}, &card));
    EXPECT_EQ(card, u("100000000000000"));
    EXPECT_EQ(keys.size(), 3);
    for (const QString& k : keys)
        EXPECT_FALSE(k.isEmpty());
}

TEST_P(TicketDeskTest, TakingTicketsBackMarksTheNumbersAndLowersTheBalanceOnce)
{
    TicketDesk::Sale s = sale(10);
    s.tracking = true;
    s.numbers = {u("R1"), u("R2")};
    ASSERT_TRUE(desk().sell(s));
    TicketDesk::TakeBack t;
    t.customerId = customer;
    t.customerName = u("张三");
    t.product = kWater;
    t.count = u("5");
    // The cash is given as a negative sum. It is booked under 水票回收 as 支出, and positive cash is
    // refused below.
    t.cash = u("-50");
    t.tracking = true;
    t.numbers = {u("R1")};
    t.employee = u("李四");
    const Outcome o = desk().takeBack(t);
    ASSERT_TRUE(o) << o.message.toStdString();
    EXPECT_EQ(o.message, u("水票回收完毕！！"));
    // Tickets taken back return to the unsold stock (90 + 5 = 95) and leave the customer's balance
    // (10 − 5 = 5). Only the listed number R1 is marked used.
    EXPECT_EQ(unsold(kWater), 95);
    EXPECT_EQ(left(kWater).toInt(), 5);
    EXPECT_EQ(ledger(u("水票回收")), test::money("-50"));
    EXPECT_EQ(count("费用登记表", u("资金名称=:n and 资金类型=:t"), {{u("n"), u("水票回收")}, {u("t"), u("支出")}}), 1);
    EXPECT_EQ(count("水票跟踪", u("水票号码=:n and 消费时间 is not null"), {{u("n"), u("R1")}}), 1);
    EXPECT_EQ(count("水票回收表", u("回收数量=5 and 收票人=:e"), {{u("e"), u("李四")}}), 1);

    // Copies the successful take-back, changes one field, and returns only the message. That lets
    // the order of the checks be read from which refusal comes first.
    const auto with = [&](auto change) {
        TicketDesk::TakeBack c = t;
        change(c);
        return desk().takeBack(c).message;
    };
    using T = TicketDesk::TakeBack;
    EXPECT_EQ(with([](T& c) { c.customerId = 0; }), u("请先选择一个客户"));
    EXPECT_EQ(with([](T& c) { c.numbers.clear(); }), u("您选择了水票跟踪，但没有进行水票跟踪登记，操作被取消！！"));
    // Resubmitting unchanged fails on R1, because the first take-back marked it used.
    EXPECT_EQ(with([](T&) {}), u("水票编号：R1存在问题"));  // used already
    EXPECT_EQ(with([](T& c) { c.numbers = {u("R2"), u("R2")}; }), u("水票编号：R2存在问题"));
    // The later cases set numbers to the unused R2 so that the number check passes and the count,
    // cash and product checks are reached.
    EXPECT_EQ(with([](T& c) { c.numbers = {u("R2")}; c.count.clear(); }), u("请填写回收数量"));
    EXPECT_EQ(with([](T& c) { c.numbers = {u("R2")}; c.cash = u("50"); }), u("返还现金金额请填写负数"));
    EXPECT_EQ(with([](T& c) { c.numbers = {u("R2")}; c.product.clear(); }), u("请选择商品名称"));
    // Six more than the five left: refused, and R2 stays unused.
    EXPECT_EQ(with([](T& c) { c.numbers = {u("R2")}; c.count = u("6"); }), u("该客户剩余的该产品水票不足，不能回收！！"));
    EXPECT_EQ(count("水票跟踪", u("水票号码=:n and 消费时间 is null"), {{u("n"), u("R2")}}), 1);
    EXPECT_EQ(left(kWater).toInt(), 5);
    EXPECT_EQ(unsold(kWater), 95);
}

TEST_P(TicketDeskTest, ACorrectionRecordsTheChangeAndNeverOverwritesAnotherStations)
{
    ASSERT_TRUE(desk().sell(sale(12)));
    const qint64 id = db().scalar(u("select id from 客户水票总表 where 客户编号=:c"), {{u("c"), customer}}).toLongLong();
    // The balance is read once, as a dialog would show it. The copy then goes stale when the first
    // correction changes the stored value.
    const std::optional<TicketDesk::Balance> shown = desk().balance(id);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->left, 12);
    // The correction records the value seen (12), the new value (9) and the reason.
    const Outcome o = desk().correct(*shown, u("9"), u("数错了"));
    ASSERT_TRUE(o) << o.message.toStdString();
    EXPECT_EQ(o.message, u("登记完毕！！"));
    EXPECT_EQ(left(kWater).toInt(), 9);
    const Rows r = db().select(u("select 还剩数量,修改后数量,修改原因,客户名称 from 水票数量修改记录"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u("还剩数量")).toInt(), 12);
    EXPECT_EQ(r.value(0, u("修改后数量")).toInt(), 9);
    EXPECT_EQ(r.text(0, u("修改原因")), u("数错了"));
    // The dialog still shows 12: the balance is 9 now.
    EXPECT_EQ(desk().correct(*shown, u("5"), u("")).message, u("该客户的剩余水票已经被改变，请重新查询后再修改！！"));
    // With a fresh reading, a count that is not a number is still refused. The balance stays 9 and
    // only one record exists.
    EXPECT_FALSE(desk().correct(*desk().balance(id), u("abc"), u("")));
    EXPECT_EQ(left(kWater).toInt(), 9);
    EXPECT_EQ(count("水票数量修改记录"), 1);
}

TEST_P(TicketDeskTest, AUsedTicketIsRecordedByHandOnlyOnce)
{
    TicketDesk::Sale s = sale(1);
    s.tracking = true;
    s.numbers = {u("M1")};
    ASSERT_TRUE(desk().sell(s));
    QString refusal;
    // lookUp gives the buyer's name and address from the sale for a tracked number that has not
    // been used.
    const auto found = desk().lookUp(u("M1"), &refusal);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->buyer, u("张三"));
    EXPECT_EQ(found->buyerAddress, u("幸福路1号"));
    const TicketDesk::Use use{u("M1"), u("王五"), u("幸福路2号"), u("李四"), QDate(2026, 12, 12)};
    // recordUse stores the consumer, the receiver and the given date as the use time.
    EXPECT_EQ(desk().recordUse(use).message, u("录入完毕！！"));
    const Rows r = db().select(u("select 消费人,消费地址,收票人,消费时间 from 水票跟踪 where 水票号码=:n"), {{u("n"), u("M1")}});
    EXPECT_EQ(r.text(0, u("消费人")), u("王五"));
    EXPECT_EQ(r.text(0, u("收票人")), u("李四"));
    EXPECT_TRUE(r.text(0, u("消费时间")).startsWith(u("2026-12-12")));
    const QString notTracked = u("该水票没有进行跟踪登记，或者已经被使用过！！");
    // Once M1 is used, both lookUp and recordUse refuse it with the same text as for a number that
    // was never tracked, such as M404.
    EXPECT_FALSE(desk().lookUp(u("M1"), &refusal));
    EXPECT_EQ(refusal, notTracked);
    EXPECT_EQ(desk().recordUse(use).message, notTracked);
    EXPECT_EQ(desk().recordUse({u("M404"), u("王五"), u(""), u(""), QDate(2026, 12, 12)}).message, notTracked);
}

TEST_P(TicketDeskTest, ACardTopUpAddsToOneRowAndItsDeletionTakesBackOnlyWhatIsLeft)
{
    CardDesk desk(db());
    // Builds a top-up at price 3 for n units. Its amount due and amount paid are both amount(n,
    // 3), for example 20 × 3 = 60.
    const auto topUp = [&](const char* n, const QString& product = kWater) {
        return CardDesk::TopUp{customer, u("张三"), u("A01"), u("幸福路1号"), product, u("3"), u(n),
                               CardDesk::amount(u(n), u("3")), CardDesk::amount(u(n), u("3")), u("管理员")};
    };
    QString first, second;
    const Outcome o = desk.topUp(topUp("20"), &first);
    ASSERT_TRUE(o) << o.message.toStdString();
    EXPECT_EQ(o.message, u("水卡办理完毕！！"));
    CardDesk::TopUp renamed = topUp("10");
    renamed.customerName = u("张三丰");
    renamed.address = u("别处");
    // The second top-up carries a different name and address, but it adds to the same balance row,
    // which keeps the first top-up's name, code and address. That row holds 20 + 10 = 30, and the
    // ledger holds 60 + 30 = 90.
    ASSERT_TRUE(desk.topUp(renamed, &second));
    const Rows row = db().select(u("select 还剩数量,客户名称,手工编号,联系地址 from 客户水卡总表"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.value(0, u("还剩数量")).toInt(), 30);
    EXPECT_EQ(row.text(0, u("客户名称")), u("张三"));
    EXPECT_EQ(row.text(0, u("手工编号")), u("A01"));
    EXPECT_EQ(row.text(0, u("联系地址")), u("幸福路1号"));
    EXPECT_EQ(ledger(u("水卡销售")), test::money("90"));

    // Deleting a top-up takes off both its units and its money: 30 − 10 = 20 left, and 90 − 30 =
    // 60 in the ledger.
    EXPECT_EQ(desk.remove(second).message, u("删除成功!!"));
    EXPECT_EQ(ledger(u("水卡销售")), test::money("60"));
    EXPECT_EQ(db().scalar(u("select 还剩数量 from 客户水卡总表")).toInt(), 20);
    // Five units paid an order: the top-up of 20 can no longer come off.
    EXPECT_TRUE(db().write([&] { return cards::spend(db(), customer, kWater, 5); }));
    // After spending 5, only 15 are left, which is less than the 20 this top-up added, so it
    // cannot be deleted and the ledger keeps 60.
    EXPECT_EQ(desk.remove(first).message, u("该客户水卡剩余数量少于本次续费数量，无法删除！！"));
    EXPECT_EQ(count("水卡销售明细"), 1);
    EXPECT_EQ(ledger(u("水卡销售")), test::money("60"));
    EXPECT_EQ(desk.remove(u("")).message, u("该数据为老数据，无法删除！！"));

    EXPECT_EQ(desk.topUp(topUp("5", u(""))).message, u("请先选择产品！！"));
    CardDesk::TopUp nobody = topUp("5");
    nobody.customerId = 0;
    EXPECT_EQ(CardDesk::check(nobody).message, u("请先选择客户！！"));
    // check is called without a desk. A count written in exponent form is refused.
    EXPECT_FALSE(CardDesk::check(topUp("1e2")));
}

TEST_P(TicketDeskTest, TheQueriesFilterByTheirTickedCriteriaOnly)
{
    ASSERT_TRUE(desk().sell(sale(2)));
    // A second sale, of kMineral with nothing paid, gives each filter one row it should keep and
    // one it should drop.
    TicketDesk::Sale free = sale(1);
    free.paid = u("0");
    free.product = kMineral;
    ASSERT_TRUE(desk().sell(free));
    const auto rows = [&](const Query& q) { return db().select(q.sql, q.binds).size(); };
    using namespace prepaid_queries;
    // An empty filter ticks nothing, so both sales are listed.
    EXPECT_EQ(rows(ticketSales({})), 2);
    SalesFilter other;
    other.byCustomer = true;
    // customer + 1 is an id no seeded customer has.
    other.customerId = customer + 1;
    EXPECT_EQ(rows(ticketSales(other)), 0);
    SalesFilter freeOnly;
    freeOnly.freeOnly = true;
    EXPECT_EQ(rows(ticketSales(freeOnly)), 1);
    SalesFilter mineral;
    mineral.byProduct = true;
    mineral.product = kMineral;
    EXPECT_EQ(rows(ticketSales(mineral)), 1);
    SalesFilter today;
    today.byDate = true;
    // Both sales were made today by the same clock, so a range of today to today keeps both.
    today.from = today.to = clock::today();
    EXPECT_EQ(rows(ticketSales(today)), 2);
    EXPECT_EQ(rows(ticketBalances({true, customer, true, kWater})), 1);
    // One stock row per product registered in SetUp.
    EXPECT_EQ(rows(ticketStock()), 2);
    // No top-ups were made, so the customer has no card balance.
    EXPECT_EQ(rows(cardBalances(customer)), 0);
}

TS_BOTH_ENGINES(TicketDeskTest);

// Several stations selling the same numbers from the same unsold stock, and
// taking the same numbers back.
class TicketStationsTest : public test::StationsFixture {
protected:
    // Each station receives 1000 unsold tickets numbered from 1 with no prefix, which bounds how
    // much all the stations together can sell.
    void SetUp() override
    {
        test::StationsFixture::SetUp();
        if (!db_)
            return;
        test::addProduct(db(), {{u("产品名称"), kWater}, {u("产品类型"), u("水")}});
        test::addWarehouse(db(), kStore);
        customer = test::addCustomer(db(), {{u("客户姓名"), u("甲")}});
        ASSERT_TRUE(TicketDesk(db()).registerRun({kWater, u("2"), u("1000"), u("2000"), u("1"), u("")}));
    }
    // Builds the argument list for one station: mode, customer, product, number of sales, tickets
    // per sale and number prefix.
    QStringList selling(int sales, int quantity, const QString& prefix) const
    {
        return {u("ticket-sales"), QString::number(customer), kWater, QString::number(sales), QString::number(quantity), prefix};
    }
    int sum(const char* sql) { return db().scalar(u(sql)).toInt(); }

    qint64 customer = 0;
};

TEST_P(TicketStationsTest, StationsSellingTheSameNumbersSellEachOnceAndCountExactly)
{
    // Three stations list the same 30 numbers in 10 sales of 3; a fourth
    // sells numbers of its own.
    const QList<QStringList> outputs =
        run({selling(10, 3, u("S")), selling(10, 3, u("S")), selling(10, 3, u("S")), selling(10, 3, u("X"))});
    test::Attempts all;
    all.add(outputs);
    EXPECT_TRUE(all.other.isEmpty()) << all.other.join('\n').toStdString();
    for (const QString& m : all.refusals())
        EXPECT_TRUE(m.startsWith(u("水票编号："))) << m.toStdString();
    EXPECT_GE(all.ok, 10);
    EXPECT_EQ(sum("select count(*) from 水票销售明细"), all.ok);
    // Each successful sale tracks 3 numbers, and all of them are distinct, so no number was sold
    // twice. With ok = 20, for example, there are 60 tracked numbers and the stock is 1000 − 60 =
    // 940.
    EXPECT_EQ(sum("select count(*) from 水票跟踪"), all.ok * 3);
    EXPECT_EQ(sum("select count(distinct 水票号码) from 水票跟踪"), all.ok * 3);
    EXPECT_EQ(sum("select count(distinct 时间编号) from 水票销售明细"), all.ok);
    EXPECT_EQ(sum("select 还剩数量 from 客户水票总表"), all.ok * 3);
    EXPECT_EQ(sum("select 数量 from 水票库存表"), 1000 - all.ok * 3);
    EXPECT_EQ(sum("select count(*) from 费用登记表 where 资金名称='水票销售'"), all.ok);

    // Then three stations take the same ten numbers back, one ticket each.
    QStringList numbers;
    for (int i = 0; i < 10; ++i)
        numbers << u("S%1").arg(i);
    // Each station is given the same ten numbers S0 to S9 to take back one ticket at a time.
    const QStringList takeBack = QStringList{u("ticket-takebacks"), QString::number(customer), kWater} + numbers;
    test::Attempts back;
    back.add(run({takeBack, takeBack, takeBack}));
    EXPECT_TRUE(back.other.isEmpty()) << back.other.join('\n').toStdString();
    // 3 stations × 10 numbers = 30 attempts. Each one ends as done, busy or refused.
    EXPECT_EQ(back.ok + int(back.busy.size()) + int(back.refused.size()), 30);
    // A number can be taken back only once, so at most 10 of the 30 attempts succeed. The stock
    // and balances move by exactly that many.
    EXPECT_LE(back.ok, 10);
    EXPECT_EQ(sum("select count(*) from 水票回收表"), back.ok);
    EXPECT_EQ(sum("select count(*) from 水票跟踪 where 消费时间 is not null"), back.ok);
    EXPECT_EQ(sum("select 还剩数量 from 客户水票总表"), all.ok * 3 - back.ok);
    EXPECT_EQ(sum("select 数量 from 水票库存表"), 1000 - all.ok * 3 + back.ok);
}

TEST_P(TicketStationsTest, AStationKilledDuringSalesLeavesOnlyWholeSales)
{
    // The seed goes into the trace so that a failing run's kill timings can be reproduced.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    for (int k = 0; k < 3; ++k) {
        // 100000 sales of 25 tickets cannot finish, so each station is still selling when it is
        // killed.
        auto station = start(selling(100000, 25, u("K%1-").arg(k)));
        ASSERT_TRUE(station->waitForReadyRead(60000));
        // The kill comes 20 to 219 ms after the station's first output, at a point that varies
        // from run to run.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 200));
        station->kill();
        ASSERT_TRUE(station->waitForFinished(60000));
    }
    const int sales = sum("select count(*) from 水票销售明细");
    ASSERT_GT(sales, 0);
    EXPECT_EQ(sum("select count(*) from 水票跟踪"), sales * 25);
    // Each sale key must have all 25 tracking rows. Any other count would mean a kill left half a
    // sale behind.
    EXPECT_EQ(sum("select count(*) from (select 销售编号 from 水票跟踪 group by 销售编号 having count(*)<>25) x"), 0);
    EXPECT_EQ(sum("select count(*) from 费用登记表"), sales);
    EXPECT_EQ(sum("select 还剩数量 from 客户水票总表"), sales * 25);
    // The stock must match whole sales exactly: 1000 − 25 × sales.
    EXPECT_EQ(sum("select 数量 from 水票库存表"), 1000 - sales * 25);
}

TS_BOTH_ENGINES(TicketStationsTest);

} // namespace
} // namespace ts
