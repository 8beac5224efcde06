/*
 * Exercises Receipts without a form. open() reads an order and proposes the empties. receive()
 * settles the order and writes the ledger, empties, lent and rented buckets, tickets, card units,
 * points and commission, or refuses and leaves all of these untouched. SetUp files warehouse 一号库,
 * workers 张三 (who earns commission) and 李四 (who does not), and customer 王老五 with 7 points;
 * addOrder then files the water and dispenser lines of one document, due 120. Table tests get a
 * fresh database per case through fresh(), and the clock held at 2026-12-11 15:30 is the 结算日期 the
 * checks expect.
 */
#include "money/receipts.h"
#include "prepaid/cards.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ts {
namespace {

using test::insertRow;
using test::money;

const QString kDoc = QStringLiteral("202612110001");
const QString kWarehouse = QStringLiteral("一号库");
const QString kWater = QStringLiteral("桶装水");
const QString kDispenser = QStringLiteral("饮水机");

class ReceiptsTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        customer_ = test::addDepot(db(), {kWarehouse,
                                          {},
                                          {{"张三", {{"配送提成", "是"}}}, {"李四", {{"配送提成", "否"}}}},
                                          {QVariantMap{{"客户姓名", "王老五"}, {"积分", money("7").toVariant()}}}})
                        .first();
    }

    // The fixture order: 2 buckets of water at 10 and a dispenser at 100,
    // delivered by 张三, each line with a commission of 1.5.
    void addOrder(const QString& method = QStringLiteral("现金"), QVariantMap extra = {})
    {
        // Document, customer, method and a commission of 1.5 always override extra. 配送工 keeps any
        // value the caller gave, even an empty one, and is 张三 only when extra has none.
        extra.insert("单据编号", kDoc);
        extra.insert("客户编号", customer_);
        extra.insert("收款方式", method);
        extra.insert("配送工", extra.value("配送工", QStringLiteral("张三")));
        extra.insert("提成", money("1.5").toVariant());
        // A prepaid order is paid when taken; only its slip remains to register.
        if (method == QStringLiteral("预付款")) {
            extra.insert("交款完毕", true);
            extra.insert("回单登记", QStringLiteral("否"));
        }
        water_ = test::addOrderLine(db(), extra);
        // The dispenser line copies every field of the water line, then takes its own product,
        // type, quantity 1 and price 100.
        QVariantMap d = extra;
        d.insert("产品名称", kDispenser);
        d.insert("产品类型", QStringLiteral("饮水机"));
        d.insert("数量", 1);
        d.insert("销售单价", money("100").toVariant());
        d.insert("应付货款", money("100").toVariant());
        dispenser_ = test::addOrderLine(db(), d);
    }

    Receipt receiptOf(ReceiptMethod method, const QString& worker = QStringLiteral("张三"))
    {
        // The lines come from open(), so a receipt starts with open()'s proposals and tests change
        // only what they need.
        const ReceiptOrder o = Receipts(db()).open(kDoc);
        Receipt r;
        r.document = kDoc;
        r.method = method;
        r.worker = worker;
        r.warehouse = kWarehouse;
        r.lines = o.lines;
        r.operatorName = QStringLiteral("admin");
        return r;
    }

    // Each case of a table starts on a database of its own.
    template <class Case>
    void fresh(const Case& c, const QList<Case>& cases)
    {
        // Compares addresses, so c must be an element of cases itself, not a copy. The first case
        // runs on the database SetUp already made.
        if (&c != &cases.first()) {
            TearDown();
            SetUp();
        }
    }

    QVariant lineValue(qint64 id, const QString& column)
    {
        // column is spliced into the SQL text and must be a column name of 产品销售开票.
        return db()
            .select(QStringLiteral("select ") + column + QStringLiteral(" from 产品销售开票 where id=:id"), {{"id", id}})
            .value(0, 0);
    }
    Money ledgerSum(const QString& name)
    {
        // With no rows the sum is null, and the cases expect that to read as an empty Money.
        return Money::fromVariant(
            db().scalar("select sum(金额) from 费用登记表 where 资金名称=:n", {{"n", name}}));
    }
    int count(const QString& table)
    {
        return db().scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }
    Money points()
    {
        return Money::fromVariant(db().scalar("select 积分 from 客户资料 where id=:id", {{"id", customer_}}));
    }
    int ticketsLeft(const QString& product)
    {
        return db().scalar("select 还剩数量 from 客户水票总表 where 客户编号=:id and 产品名称=:p",
                           {{"id", customer_}, {"p", product}})
            .toInt();
    }
    void addCard(const QString& product, int units)
    {
        insertRow(db(), "客户水卡总表", {{"客户编号", customer_}, {"产品名称", product}, {"还剩数量", units}});
    }
    void sellTrackedTicket(const QString& number, const QString& usedAt = {})
    {
        // An empty usedAt stores a null 消费时间, which the tests treat as a ticket sold and not yet
        // used.
        insertRow(db(), "水票跟踪", {{"水票号码", number}, {"购买人编号", customer_},
                                     {"消费时间", usedAt.isEmpty() ? QVariant() : QVariant(usedAt)}});
    }
    // Nothing of a receipt is in the database.
    void expectUnpaid()
    {
        EXPECT_FALSE(lineValue(water_, "交款完毕").toBool());
        EXPECT_FALSE(lineValue(dispenser_, "交款完毕").toBool());
        EXPECT_EQ(count("费用登记表"), 0);
        EXPECT_EQ(count("空桶入库明细表"), 0);
        EXPECT_EQ(count("欠桶"), 0);
        EXPECT_EQ(count("出租桶"), 0);
        // 7 is the customer's starting points from SetUp.
        EXPECT_EQ(points(), money("7"));
    }

    test::HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(15, 30))};
    qint64 customer_ = 0;
    qint64 water_ = 0;
    qint64 dispenser_ = 0;
};

TEST_P(ReceiptsTest, OpeningProposesEmptiesForWaterLinesOnly)
{
    addOrder();
    const ReceiptOrder o = Receipts(db()).open(kDoc);
    ASSERT_EQ(o.lines.size(), 2);
    EXPECT_EQ(o.customerId, customer_);
    // 120 = 2 buckets at 10 + the dispenser's 100.
    EXPECT_EQ(o.due, money("120"));
    EXPECT_EQ(o.lines[0].emptyBack, 2);
    EXPECT_EQ(o.lines[0].returnProduct, kWater);
    EXPECT_EQ(o.lines[1].emptyBack, 0);
    // The dispenser line proposes no empties and the text "0" as its return product.
    EXPECT_EQ(o.lines[1].returnProduct, "0");
}

// Each way of paying, with what came back and stayed with the customer.
TEST_P(ReceiptsTest, EachMethodSettlesTheOrderAndBooksWhatCameBack)
{
    struct Case {
        ReceiptMethod method;
        QString entryMethod;  // 收款方式 as the order was taken
        QString stored;
        std::optional<Money> paidWater;  // 实付货款 of the water line
        int ticketsPaid;                 // 实付票数 of the water line
        int iouUnits;                    // 签单数 of the water line
        Money cashIn;                    // 送水收款 in the ledger
        int ticketsAfter;                // 客户水票总表 for the water, from 5
        int cardAfter;                   // 客户水卡总表 for the water, from 6
        QString slip;                    // 回单登记
        Money pointsAfter;
    };
    // Every method but the prepaid slip adds the order's 120 to the 7 points, giving 127. Only
    // cash books 120 as 送水收款 and sets the water line's 实付货款 to 20. Tickets draw the water line's 2
    // from 5, the card draws 2 from 6, and an IOU records 2 units with a date.
    const QList<Case> cases{
        {ReceiptMethod::Cash, "现金", "现金", money("20"), 0, 0, money("120"), 5, 6, "", money("127")},
        {ReceiptMethod::Tickets, "水票", "水票", std::nullopt, 2, 0, Money(), 3, 6, "", money("127")},
        {ReceiptMethod::Iou, "签单", "签单", std::nullopt, 0, 2, Money(), 5, 6, "", money("127")},
        {ReceiptMethod::Card, "水卡", "水卡", std::nullopt, 0, 0, Money(), 5, 4, "", money("127")},
        {ReceiptMethod::PrepaidSlip, "预付款", "预付款", std::nullopt, 0, 0, Money(), 5, 6, "是", money("7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Receipts::caption(c.method).toStdString());
        fresh(c, cases);
        addOrder(c.entryMethod);
        insertRow(db(), "客户水票总表", {{"客户编号", customer_}, {"产品名称", kWater}, {"还剩数量", 5}});
        addCard(kWater, 6);
        addCard(kDispenser, 3);

        Receipt r = receiptOf(c.method);
        // One empty came back, of another water; one bucket lent, one rented.
        r.lines[0].emptyBack = 1;
        r.lines[0].returnProduct = QStringLiteral("矿泉水");
        r.lines[0].lent = 1;
        r.lines[0].rented = 1;
        r.lines[0].deposit = money("30.5");
        const Outcome o = Receipts(db()).receive(r);
        ASSERT_TRUE(o.ok) << o.message.toStdString();

        // Both lines settle alike whatever the method: paid, no debt, and dated by the held clock.
        for (qint64 id : {water_, dispenser_}) {
            EXPECT_TRUE(lineValue(id, "交款完毕").toBool());
            EXPECT_EQ(lineValue(id, "收款方式").toString(), c.stored);
            EXPECT_EQ(Money::fromVariant(lineValue(id, "欠款")), Money());
            EXPECT_EQ(lineValue(id, "结算日期").toString(), "2026-12-11");
            EXPECT_EQ(lineValue(id, "回单登记").toString(), c.slip);
        }
        if (c.paidWater)
            EXPECT_EQ(Money::fromVariant(lineValue(water_, "实付货款")), *c.paidWater);
        else
            EXPECT_TRUE(lineValue(water_, "实付货款").isNull());
        EXPECT_EQ(lineValue(water_, "实付票数").toInt(), c.ticketsPaid);
        EXPECT_EQ(lineValue(water_, "签单数").toInt(), c.iouUnits);
        // 签单日期 is set exactly when units were signed for.
        EXPECT_EQ(lineValue(water_, "签单日期").isNull(), c.iouUnits == 0);
        EXPECT_EQ(ledgerSum("送水收款"), c.cashIn);
        EXPECT_EQ(ticketsLeft(kWater), c.ticketsAfter);
        EXPECT_EQ(cards::balance(db(), customer_, kWater), c.cardAfter);
        EXPECT_EQ(points(), c.pointsAfter);

        // The empties as typed, of the water they are; none for the dispenser.
        EXPECT_EQ(lineValue(water_, "回桶数量").toInt(), 1);
        // The single empties row is filed under the typed product 矿泉水 and tied to the water line
        // and the document.
        const Rows back = db().select("select 产品名称,数量,库房名称,销售开票id,订水单据编号 from 空桶入库明细表");
        ASSERT_EQ(back.size(), 1);
        EXPECT_EQ(back.text(0, "产品名称"), "矿泉水");
        EXPECT_EQ(back.value(0, "数量").toInt(), 1);
        EXPECT_EQ(back.value(0, "销售开票id").toLongLong(), water_);
        EXPECT_EQ(back.text(0, "订水单据编号"), kDoc);
        EXPECT_EQ(db().scalar("select 数量 from 空桶库存表 where 产品名称=:p and 库房名称=:w",
                              {{"p", "矿泉水"}, {"w", kWarehouse}})
                      .toInt(),
                  1);

        const Rows lent = db().select("select 桶数,未还数量,客户姓名,单据编号 from 欠桶");
        ASSERT_EQ(lent.size(), 1);
        EXPECT_EQ(lent.value(0, "未还数量").toInt(), 1);
        EXPECT_EQ(lent.text(0, "客户姓名"), "王老五");
        EXPECT_EQ(count("欠桶明细表"), 1);
        const Rows rented = db().select("select 未还数量,收取押金 from 出租桶");
        ASSERT_EQ(rented.size(), 1);
        EXPECT_EQ(Money::fromVariant(rented.value(0, "收取押金")), money("30.5"));
        EXPECT_EQ(count("出租桶明细"), 1);
        // The rental deposit is its own ledger row, apart from 送水收款, and is linked through 开票id to
        // the water line that carried it.
        const Rows deposit = db().select("select 金额,开票id,单据编号 from 费用登记表 where 资金名称='租桶押金'");
        ASSERT_EQ(deposit.size(), 1);
        EXPECT_EQ(Money::fromVariant(deposit.value(0, "金额")), money("30.5"));
        EXPECT_EQ(deposit.value(0, "开票id").toLongLong(), water_);
    }
}

TEST_P(ReceiptsTest, TicketsCreateANegativeBalanceForACustomerWithout)
{
    // This customer has no 客户水票总表 row yet.
    addOrder("水票");
    ASSERT_TRUE(Receipts(db()).receive(receiptOf(ReceiptMethod::Tickets)));
    // Balances are created and drawn per product: -2 for the water line, -1 for the dispenser.
    EXPECT_EQ(ticketsLeft(kWater), -2);
    EXPECT_EQ(ticketsLeft(kDispenser), -1);
}

TEST_P(ReceiptsTest, TrackedTicketNumbersAreAllCheckedBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        ReceiptMethod method;
        QStringList numbers;
        QString refusal;  // empty: taken
    };
    // A1 and A2 are sold and unused, U1 was used on 12-01, and X9 was never filed. A1 listed twice
    // is refused under A1.
    const QList<Case> cases{
        {"in stock", ReceiptMethod::Tickets, {"A1", "A2"}, {}},
        {"used before", ReceiptMethod::Tickets, {"A1", "U1"}, "水票编号：U1没有销售过或者销售后使用过"},
        {"never sold", ReceiptMethod::Tickets, {"A1", "X9"}, "水票编号：X9没有销售过或者销售后使用过"},
        {"listed twice", ReceiptMethod::Tickets, {"A1", "A1"}, "水票编号：A1没有销售过或者销售后使用过"},
        // A cash receipt writes its income first; a bad number must take it back.
        {"cash with a bad number", ReceiptMethod::Cash, {"A2", "X9"}, "水票编号：X9没有销售过或者销售后使用过"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c, cases);
        addOrder();
        sellTrackedTicket("A1");
        sellTrackedTicket("A2");
        sellTrackedTicket("U1", "2026-12-01 10:00:00");
        Receipt r = receiptOf(c.method);
        r.trackTickets = true;
        r.ticketNumbers = c.numbers;
        const Outcome o = Receipts(db()).receive(r);
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(o.ok) << o.message.toStdString();
            // U1 is left out because it was used before this receipt.
            const Rows used = db().select("select 水票号码,消费人,单据编号 from 水票跟踪 where 消费时间 is not null "
                                          "and 水票号码<>'U1' order by 水票号码");
            EXPECT_EQ(used.texts("水票号码"), (QStringList{"A1", "A2"}));
            EXPECT_EQ(used.texts("单据编号"), (QStringList{kDoc, kDoc}));
            // 消费人 is the customer's name.
            EXPECT_EQ(used.text(0, "消费人"), "王老五");
        } else {
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.message, c.refusal);
            // On any refusal the whole receipt is undone, including cash income already written,
            // and A1 and A2 stay unused.
            expectUnpaid();
            EXPECT_EQ(db().scalar("select count(*) from 水票跟踪 where 消费时间 is null").toInt(), 2);
        }
    }
}

// The card pays the whole order: two lines of the same water are one draw.
TEST_P(ReceiptsTest, ACardIsCheckedForTheWholeOrder)
{
    struct Case {
        const char* name;
        int cardUnits;  // -1: no card for the water
        QString refusal;
    };
    const QList<Case> cases{
        {"exactly enough", 5, {}},
        {"one unit short", 4, "水卡余额不足！！"},
        {"no card", -1, "此客户的水卡不包含此产品！！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c, cases);
        // Two lines of the same document, 2 and 3 units, so the card must hold 5 for the order as
        // a whole.
        test::addOrderLine(db(), {{"单据编号", kDoc}, {"客户编号", customer_}, {"数量", 2}, {"收款方式", "水卡"}});
        test::addOrderLine(db(), {{"单据编号", kDoc}, {"客户编号", customer_}, {"数量", 3}, {"收款方式", "水卡"}});
        if (c.cardUnits >= 0)
            addCard(kWater, c.cardUnits);
        const Outcome o = Receipts(db()).receive(receiptOf(ReceiptMethod::Card));
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(o.ok) << o.message.toStdString();
            EXPECT_EQ(cards::balance(db(), customer_, kWater), 0);
        } else {
            EXPECT_EQ(o.message, c.refusal);
            // Without a card the balance reads 0, hence max(-1, 0).
            EXPECT_EQ(cards::balance(db(), customer_, kWater), std::max(c.cardUnits, 0));
            // A refusal settles no line and leaves the points at 7.
            EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 交款完毕=:yes", {{"yes", true}}).toInt(), 0);
            EXPECT_EQ(points(), money("7"));
        }
    }
}

TEST_P(ReceiptsTest, ASecondReceiptChangesNothing)
{
    struct Case {
        ReceiptMethod method;
        QString entryMethod;
        QString already;
    };
    const QList<Case> cases{
        {ReceiptMethod::Cash, "现金", "已经收款完毕，不能再收款了"},
        {ReceiptMethod::PrepaidSlip, "预付款", "此单已经回单完毕！！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryMethod.toStdString());
        fresh(c, cases);
        addOrder(c.entryMethod);
        // Both opened before either pressed "收款", as on two stations.
        const Receipt first = receiptOf(c.method);
        Receipt second = receiptOf(c.method);
        // The second receipt lends 3 buckets, so any part of it that got through would show in 欠桶.
        second.lines[0].lent = 3;
        ASSERT_TRUE(Receipts(db()).receive(first));
        const Money cash = ledgerSum("送水收款");
        const Money pts = points();
        const Outcome again = Receipts(db()).receive(second);
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.message, c.already);
        EXPECT_EQ(ledgerSum("送水收款"), cash);
        EXPECT_EQ(points(), pts);
        EXPECT_EQ(count("欠桶"), 0);
        // 2 is what the first receipt's proposal booked; the second receipt added none.
        EXPECT_EQ(db().scalar("select sum(数量) from 空桶入库明细表").toInt(), 2);
    }
}

TEST_P(ReceiptsTest, TheCommissionStaysOnlyWithAWorkerWhoEarnsIt)
{
    struct Case {
        QString chosen;     // on the receipt
        QString delivered;  // 配送工 of the lines
        Money commission;
        bool notice;
    };
    // Chosen 张三 earns commission, so 1.5 stays even though 李四 delivered. Chosen 李四 earns nothing.
    // 王五 is not a worker of the depot and draws a notice. With no worker chosen, the line's 配送工
    // decides.
    const QList<Case> cases{
        {"张三", "李四", money("1.5"), false},
        {"李四", "张三", Money(), false},
        {"王五", "张三", Money(), true},
        // None chosen: the worker who took the order out decides.
        {"", "张三", money("1.5"), false},
        {"", "李四", Money(), false},
        {"", "", Money(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.chosen + "/" + c.delivered).toStdString());
        fresh(c, cases);
        addOrder("现金", {{"配送工", c.delivered}});
        const Outcome o = Receipts(db()).receive(receiptOf(ReceiptMethod::Cash, c.chosen));
        ASSERT_TRUE(o.ok) << o.message.toStdString();
        // Both lines carry the same commission.
        EXPECT_EQ(Money::fromVariant(lineValue(water_, "提成")), c.commission);
        EXPECT_EQ(Money::fromVariant(lineValue(dispenser_, "提成")), c.commission);
        EXPECT_EQ(o.notices, c.notice ? QStringList{"您选择的配送工没有不存在，系统默认不享用提成"} : QStringList{});
    }
}

TEST_P(ReceiptsTest, RefusesWithoutWarehouseOrWithNegativeCounts)
{
    addOrder();
    // An empty warehouse is refused with its own message.
    Receipt noWarehouse = receiptOf(ReceiptMethod::Cash);
    noWarehouse.warehouse.clear();
    EXPECT_EQ(Receipts(db()).receive(noWarehouse).message, "库房名称不能为空！！");
    Receipt negative = receiptOf(ReceiptMethod::Cash);
    // A negative count on the dispenser line is refused too; its message is not checked.
    negative.lines[1].lent = -1;
    EXPECT_FALSE(Receipts(db()).receive(negative).ok);
    // Neither refusal wrote anything.
    expectUnpaid();
}

// Runs every TEST_P above once for each parameter the macro supplies.
TS_BOTH_ENGINES(ReceiptsTest);

} // namespace
} // namespace ts
