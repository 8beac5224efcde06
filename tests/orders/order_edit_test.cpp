/*
 * Tests corrections::editOrder, which replaces a confirmed order under the same number with a new
 * draft, first undoing what the old order did to the prepaid balance, points, totals, stock,
 * tickets and receipt records. SetUp holds the clock and builds a depot: warehouse A holding 50
 * buckets of water at 10, worker 李四, and customers 赵一 (3 points) and 钱二, plus 50 buckets in
 * warehouse B. draft() fills a basket as the order form would, enter() confirms it and returns its
 * number, and shown() gives the ids corrections::orderLines lists, which edit() passes on as the
 * lines the form showed. fresh() lets each case of a table start on a new database by tearing the
 * fixture down and setting it up again.
 */
#include "money/receipts.h"
#include "orders/corrections.h"
#include "orders/order_basket.h"
#include "orders/order_entry.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ts {
namespace {

using test::insertRow;

Money money(const char* text)
{
    return test::money(QString::fromUtf8(text));
}

const QString kA = QStringLiteral("一号库");
const QString kB = QStringLiteral("二号库");
const QString kWater = QStringLiteral("桶装水");

class OrderEditTest : public test::DbTest {
public:
    using test::DbTest::db;  // for the cases' set-up functions

    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        login.operatorName = QStringLiteral("王丽");
        login.commissionMethod = QStringLiteral("产品");
        login.stockWarning = QStringLiteral("提示");
        // ids holds the two customers in the order given, read below as customer and other.
        const QList<qint64> ids = test::addDepot(
            db(), {kA,
                   {{kWater, "10", "0.5", 50}},
                   {{"李四", {{"电话", "13700000002"}, {"配送提成", "是"}}}},
                   {QVariantMap{{"客户姓名", "赵一"}, {"联系地址", "花园路1号"}, {"积分", money("3").toVariant()}},
                    QVariantMap{{"客户姓名", "钱二"}, {"联系地址", "花园路2号"}}}});
        customer = ids.value(0);
        other = ids.value(1);
        test::addStock(db(), kB, kWater, 50);
    }

    OrderEntry entry() { return OrderEntry(db(), login); }

    // What the form holds: the customer, the warehouse and `units` buckets
    // of water at 10 in its basket.
    OrderDraft draft(qint64 id, int units, const QString& method = QStringLiteral("现金"), const QString& warehouse = kA)
    {
        OrderDraft d;
        d.basketKey = OrderBasket::newKey();
        d.customerId = id;
        // An id of 0 still gets the name 赵一, so the first refused case is a named customer with no
        // id.
        d.name = id == other ? QStringLiteral("钱二") : QStringLiteral("赵一");
        d.address = QStringLiteral("花园路1号");
        d.warehouse = warehouse;
        d.worker = QStringLiteral("李四");
        d.paymentMethod = method;
        OrderBasket basket(db(), d.basketKey);
        Money rate;
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that
        // returns a value.
        EXPECT_TRUE(entry().addProduct(basket, kWater, id, {}, method, &rate));
        // Sets the quantity on the line just added, which is the basket's last.
        EXPECT_TRUE(basket.setQuantity(basket.lines().last().line, QString::number(units),
                                       {method, login.commissionMethod, rate}));
        return d;
    }
    QString enter(const OrderDraft& d)
    {
        const Confirmation c = entry().confirm(d);
        EXPECT_TRUE(c.outcome) << c.outcome.message.toStdString();
        return c.documentNumber;
    }
    QList<qint64> shown(const QString& doc)
    {
        const Rows r = corrections::orderLines(db(), doc);
        QList<qint64> ids;
        for (int i = 0; i < r.size(); ++i)
            ids << r.value(i, "id").toLongLong();
        return ids;
    }
    Confirmation edit(const QString& doc, const OrderDraft& d)
    {
        auto e = entry();
        // The id list is read just before editing, so it matches the database unless a case
        // changed the lines after taking its own list.
        return corrections::editOrder(db(), e, doc, d, shown(doc), login.operatorName);
    }
    QVariantMap account(qint64 id)
    {
        return db()
            .select("select 订水总数量,订水总金额,订水总次数,预付款剩余,积分 from 客户资料 where id=:id", {{"id", id}})
            .map(0);
    }
    Money amount(qint64 id, const char* column) { return Money::fromVariant(account(id).value(column)); }
    int stock(const QString& warehouse)
    {
        return db()
            .scalar("select 数量 from 库存总表 where 产品名称=:p and 库房名称=:w", {{"p", kWater}, {"w", warehouse}})
            .toInt();
    }
    Rows lines(const QString& doc)
    {
        return db().select("select * from 产品销售开票 where 单据编号=:d order by id", {{"d", doc}});
    }

    // Each case of a table starts on a database of its own.
    template <class Case>
    void fresh(const Case& c, const QList<Case>& cases)
    {
        // Compares addresses, so c must be an element of cases itself; the first case uses the
        // database gtest already set up, and each later one rebuilds it.
        if (&c != &cases.first()) {
            TearDown();
            SetUp();
        }
    }

    // Held through a pointer so a test can end one held clock before starting another.
    std::unique_ptr<test::HeldClock> clock_ =
        std::make_unique<test::HeldClock>(QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
    LoginValues login;
    qint64 customer = 0;
    qint64 other = 0;
};

// 20 yuan from a balance of 35 leaves 15; the order edited to 30 spends the
// 20 given back and 10 more, though 15 alone would not cover 30.
TEST_P(OrderEditTest, APrepaidOrderMaySpendWhatItGivesBack)
{
    // 35 less the order's 20 leaves 15, and the points rise from 3 to 23 with the 20 spent.
    db().run("update 客户资料 set 预付款剩余=:b where id=:id", {{"b", money("35").toVariant()}, {"id", customer}});
    const QString doc = enter(draft(customer, 2, "预付款"));
    ASSERT_EQ(amount(customer, "预付款剩余"), money("15"));
    ASSERT_EQ(amount(customer, "积分"), money("23"));

    const Confirmation c = edit(doc, draft(customer, 3, "预付款"));
    ASSERT_TRUE(c.outcome) << c.outcome.message.toStdString();
    EXPECT_EQ(c.documentNumber, doc);
    EXPECT_TRUE(c.outcome.notices.isEmpty());  // a prepaid order is settled as it is taken
    EXPECT_EQ(amount(customer, "预付款剩余"), money("5"));
    EXPECT_EQ(amount(customer, "订水总金额"), money("30"));
    EXPECT_EQ(account(customer).value("订水总数量").toInt(), 3);
    EXPECT_EQ(account(customer).value("订水总次数").toInt(), 1);
    // The points follow the money spent: the 20 of the old order went back.
    EXPECT_EQ(amount(customer, "积分"), money("33"));
    // The old 2 buckets went back and 3 were taken: 50 - 3 = 47.
    EXPECT_EQ(stock(kA), 47);
    const Rows r = lines(doc);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, "数量").toInt(), 3);
    EXPECT_TRUE(r.value(0, "交款完毕").toBool());

    // 5 + 30 does not cover 40: refused, and nothing moved.
    const Rows before = db().select("select * from 产品销售开票 order by id");
    // Four buckets cost 40; the 5 left plus the 30 given back make 35.
    const Confirmation refused = edit(doc, draft(customer, 4, "预付款"));
    EXPECT_FALSE(refused.outcome);
    EXPECT_EQ(refused.outcome.message, QStringLiteral("预付款金额不足！！"));
    // Compares row data only, so every line must be unchanged, column by column.
    EXPECT_EQ(db().select("select * from 产品销售开票 order by id").data(), before.data());
    EXPECT_EQ(amount(customer, "预付款剩余"), money("5"));
    EXPECT_EQ(stock(kA), 47);
}

// A settled order of another day, of warehouse B and paid with tickets, edited
// on a form that shows warehouse A: the tickets, the receipt's empties and
// money come back, B gets its goods back and A gives the new ones, and the
// lines start again today, unpaid and undelivered, under the same number.
TEST_P(OrderEditTest, ASettledOrderIsUndoneWhereItWasAndStartsAgainToday)
{
    // 10 tickets for the customer; the order of 4 paid with tickets in B leaves 6 after the
    // receipt.
    insertRow(db(), "客户水票总表", {{"客户编号", customer}, {"产品名称", kWater}, {"还剩数量", 10}});
    const QString doc = enter(draft(customer, 4, "水票", kB));
    db().run("update 产品销售开票 set 发货完毕=:y,已发数量=数量", {{"y", true}});
    Receipt r;
    r.document = doc;
    r.method = ReceiptMethod::Tickets;
    r.warehouse = kB;
    r.lines = Receipts(db()).open(doc).lines;
    // Four empty buckets come back with the receipt.
    r.lines[0].emptyBack = 4;
    r.operatorName = login.operatorName;
    ASSERT_TRUE(Receipts(db()).receive(r));
    ASSERT_EQ(db().scalar("select 还剩数量 from 客户水票总表").toInt(), 6);
    ASSERT_EQ(stock(kB), 46);

    clock_.reset();  // the held clock puts the real one back as it goes
    clock_ = std::make_unique<test::HeldClock>(QDateTime(QDate(2026, 12, 12), QTime(8, 0)));
    // Edited the next day to 2 buckets paid in cash from A: the 4 tickets and the 4 goods return
    // to B, A gives 2, the receipt's empty-bucket records are removed and the points go back to 3.
    const Confirmation c = edit(doc, draft(customer, 2, "现金", kA));
    ASSERT_TRUE(c.outcome) << c.outcome.message.toStdString();
    EXPECT_EQ(c.outcome.notices, QStringList{QStringLiteral("由于修改订单，该订单重新变回未发货状态")});
    EXPECT_EQ(db().scalar("select 还剩数量 from 客户水票总表").toInt(), 10);
    EXPECT_EQ(stock(kB), 50);
    EXPECT_EQ(stock(kA), 48);
    EXPECT_EQ(db().scalar("select count(*) from 空桶入库明细表").toInt(), 0);
    EXPECT_EQ(db().scalar("select coalesce(sum(数量),0) from 空桶库存表").toInt(), 0);
    EXPECT_EQ(amount(customer, "积分"), money("3"));  // the receipt's 40 points went back
    EXPECT_EQ(amount(customer, "订水总金额"), money("20"));
    const Rows l = lines(doc);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.text(0, "购物日期"), QStringLiteral("2026-12-12"));
    EXPECT_EQ(l.text(0, "库房名称"), kA);
    EXPECT_FALSE(l.value(0, "交款完毕").toBool());
    EXPECT_FALSE(l.value(0, "发货完毕").toBool());
    // 售前库存 is A's stock before the new 2 were taken.
    EXPECT_EQ(l.value(0, "售前库存").toInt(), 50);

    // The next order of the new day does not get the kept number.
    EXPECT_NE(enter(draft(customer, 1)), doc);
}

// The old order's totals go back to the customer its lines carry, whoever
// the form shows now.
TEST_P(OrderEditTest, TheOldTotalsLeaveTheCustomerTheLinesCarry)
{
    // The order made for 赵一 and edited onto 钱二: 赵一's count and quantity go back to 0, while 钱二
    // gets 5 buckets and 50.
    const QString doc = enter(draft(customer, 2));
    const Confirmation c = edit(doc, draft(other, 5));
    ASSERT_TRUE(c.outcome) << c.outcome.message.toStdString();
    EXPECT_EQ(account(customer).value("订水总数量").toInt(), 0);
    EXPECT_EQ(account(customer).value("订水总次数").toInt(), 0);
    EXPECT_EQ(account(other).value("订水总数量").toInt(), 5);
    EXPECT_EQ(amount(other, "订水总金额"), money("50"));
    EXPECT_EQ(lines(doc).value(0, "客户编号").toLongLong(), other);
}

TEST_P(OrderEditTest, RefusedEditsWriteNothing)
{
    // setUp changes the entered order after its id list was taken, and form gives the draft to
    // edit with; staleList passes that earlier list instead of a fresh one.
    struct Case {
        const char* name;
        std::function<void(OrderEditTest&, const QString& doc)> setUp;
        std::function<OrderDraft(OrderEditTest&)> form;
        QString refusal;
        bool staleList = false;
    };
    // The usual form for most cases: 3 buckets for 赵一 in cash from A.
    const auto cash = [](OrderEditTest& t) { return t.draft(t.customer, 3); };
    const QList<Case> cases{
        {"a new customer on the form", [](OrderEditTest&, const QString&) {},
         [](OrderEditTest& t) { return t.draft(0, 3); }, "修改订单不能新建客户，请先查询并选择一个老客户！！"},
        {"an empty-bucket sale",
         [](OrderEditTest& t, const QString& doc) {
             t.db().run("update 产品销售开票 set 销售类型='空桶销售' where 单据编号=:d", {{"d", doc}});
         },
         cash, "空桶销售不能直接修改订单，请先退货退款后删除订单后，重新录入"},
        {"an IOU repaid",
         [](OrderEditTest& t, const QString& doc) {
             t.db().run("update 产品销售开票 set 收款方式='签单还款',交款完毕=:y where 单据编号=:d",
                        {{"d", doc}, {"y", true}});
         },
         cash, "此单是签单后还款或还票结清的，请先在还款或还票查询中删除那次还款，再修改！！"},
        {"no warehouse", [](OrderEditTest&, const QString&) {},
         [](OrderEditTest& t) { return t.draft(t.customer, 3, "现金", {}); }, "请填写库房信息！！"},
        {"a line added by another station since the form opened",
         [](OrderEditTest& t, const QString& doc) {
             // Adds a line to the document that is not in the list taken before, so the form's
             // view is out of date.
             test::addOrderLine(t.db(), {{"单据编号", doc}, {"客户编号", t.customer}});
         },
         cash, "此单已经被其他操作员改变，请重新打开修改窗口！！", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c, cases);
        const QString doc = enter(draft(customer, 2));
        const QList<qint64> list = shown(doc);
        c.setUp(*this, doc);
        const OrderDraft d = c.form(*this);
        const Rows before = db().select("select * from 产品销售开票 order by id");
        const QVariantMap accountBefore = account(customer);
        const int stockBefore = stock(kA);

        auto e = entry();
        const Confirmation o =
            corrections::editOrder(db(), e, doc, d, c.staleList ? list : shown(doc), login.operatorName);
        EXPECT_FALSE(o.outcome);
        EXPECT_EQ(o.outcome.message, c.refusal);
        EXPECT_EQ(db().select("select * from 产品销售开票 order by id").data(), before.data());
        EXPECT_EQ(account(customer), accountBefore);
        EXPECT_EQ(stock(kA), stockBefore);
    }
}

TS_BOTH_ENGINES(OrderEditTest);

} // namespace
} // namespace ts
