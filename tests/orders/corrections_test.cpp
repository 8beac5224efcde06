/*
 * Checks the corrections functions that return delivered goods and cancel whole orders, against a
 * database set up fresh by the DbTest fixture. CorrectionsTest writes order lines under one
 * document number, optionally already delivered, and reads back a line's delivery columns and the
 * single stock row for 桶装水 in 一号库. CancelTest adds 40 in stock and a customer whose totals match
 * one earlier order, then writes lines as order entry would. Each test checks the success path and
 * that a refusal changes no lines, stock or totals, including when the ids passed are not the ones
 * now under the document.
 */
#include "orders/corrections.h"
#include "support/builders.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/test_db.h"

namespace ts {
namespace {

using test::addOrderLine;
using test::addStock;
using test::DbTest;

// Converts UTF-8 literals so the Chinese column names, values and messages compare exactly with
// what the database and Outcome return.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class CorrectionsTest : public DbTest {
protected:
    const QString doc = QStringLiteral("202612110007");

    // Adds a line of `units` buckets under doc with worker 王师傅; when delivered, it also sets 已发数量
    // to units, 发货完毕 and a fixed 发货时间, which are the three columns a return must clear.
    qint64 line(bool delivered, int units)
    {
        QVariantMap c{{u("单据编号"), doc},      {u("产品名称"), u("桶装水")}, {u("数量"), units},
                      {u("库房名称"), u("一号库")}, {u("配送工"), u("王师傅")}};
        if (delivered) {
            c.insert(u("已发数量"), units);
            c.insert(u("发货完毕"), true);
            c.insert(u("发货时间"), QStringLiteral("2026-12-11 09:30:00"));
        }
        return addOrderLine(db(), c);
    }
    // Reads only the columns a return may touch, plus the worker, so comparing whole maps catches
    // any change to them.
    QVariantMap state(qint64 id)
    {
        const Rows r = db().select(u("select 已发数量,发货完毕,发货时间,配送工 from 产品销售开票 where id=:id"), {{"id", id}});
        return r.map(0);
    }
    int stock()
    {
        return db().scalar(u("select 数量 from 库存总表 where 产品名称=:p and 库房名称=:w"),
                           {{"p", u("桶装水")}, {"w", u("一号库")}})
            .toInt();
    }
};

// Two delivered lines and one waiting line: the return clears delivery on a and b only, keeps
// their worker, and leaves stock at 40 because it moves no goods.
TEST_P(CorrectionsTest, ReturnedGoodsLeaveTheDeliveredLinesUndeliveredAndNothingElseMoved)
{
    addStock(db(), u("一号库"), u("桶装水"), 40);
    const qint64 a = line(true, 2);
    const qint64 b = line(true, 3);
    const qint64 waiting = line(false, 1);
    const QVariantMap before = state(waiting);
    // These two ids are what the return form would list and pass back to returnGoods.
    const Rows shown = corrections::deliveredLines(db(), doc);
    ASSERT_EQ(shown.size(), 2);

    const Outcome o = corrections::returnGoods(db(), doc, {a, b});
    ASSERT_TRUE(o) << o.message.toStdString();
    EXPECT_EQ(o.message, u("退货登记完毕！！"));
    for (qint64 id : {a, b}) {
        const QVariantMap s = state(id);
        EXPECT_EQ(s.value(u("已发数量")).toInt(), 0);
        EXPECT_FALSE(s.value(u("发货完毕")).toBool());
        EXPECT_TRUE(s.value(u("发货时间")).isNull());
        EXPECT_EQ(s.value(u("配送工")).toString(), u("王师傅"));
    }
    // The waiting line must compare equal to its snapshot, so the return touched only the ids it
    // was given.
    EXPECT_EQ(state(waiting), before);
    EXPECT_EQ(stock(), 40);
    EXPECT_TRUE(corrections::deliveredLines(db(), doc).isEmpty());

    // A second click, or a second station, finds nothing delivered.
    const Outcome again = corrections::returnGoods(db(), doc, {a, b});
    // With both lines already undelivered, the call finds nothing to return and refuses with the
    // not-delivered message.
    EXPECT_FALSE(again);
    EXPECT_EQ(again.message, u("此单还没有发货，所以不能退货！！"));
}

// a and b are both delivered, but only a is passed, so the delivered set no longer matches the
// list and the whole return is refused, leaving both lines delivered.
TEST_P(CorrectionsTest, ReturnRefusedWhenTheDeliveredLinesAreNoLongerTheOnesShown)
{
    const qint64 a = line(true, 2);
    const qint64 b = line(true, 3);
    // The form showed only the first; the second was delivered since.
    const Outcome o = corrections::returnGoods(db(), doc, {a});
    EXPECT_FALSE(o);
    EXPECT_EQ(o.message, u("此单的发货情况已经被其他操作员改变，请重新打开退货窗口！！"));
    for (qint64 id : {a, b})
        EXPECT_TRUE(state(id).value(u("发货完毕")).toBool());
    // An empty id list is refused as well.
    EXPECT_FALSE(corrections::returnGoods(db(), doc, {}));
}

class CancelTest : public CorrectionsTest {
protected:
    qint64 customer = 0;
    // Returns early when the base fixture skipped or failed, so no rows go into a database that is
    // not there. The customer's totals (5 units, 62.5, one order, 62.5 points) are those of a
    // single order of 5, so cancelling the prepaid test's line brings them to zero.
    void SetUp() override
    {
        CorrectionsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addStock(db(), u("一号库"), u("桶装水"), 40);
        customer = test::addCustomer(db(), {{u("客户姓名"), u("张三")},
                                            {u("订水总数量"), 5},
                                            {u("订水总金额"), test::money(u("62.5")).toVariant()},
                                            {u("订水总次数"), 1},
                                            {u("预付款剩余"), test::money(u("70")).toVariant()},
                                            {u("积分"), test::money(u("62.5")).toVariant()}});
    }
    // A line as the entry wrote it: the stock taken where the warehouse had
    // a row (售前库存 set), otherwise none.
    qint64 entered(int units, const char* due, const char* method, bool settled = false, bool tookStock = true,
                   const QVariantMap& extra = {})
    {
        QVariantMap c{{u("单据编号"), doc},
                      {u("产品名称"), u("桶装水")},
                      {u("数量"), units},
                      {u("应付货款"), test::money(u(due)).toVariant()},
                      {u("库房名称"), u("一号库")},
                      {u("客户编号"), customer},
                      {u("收款方式"), u(method)},
                      {u("交款完毕"), settled}};
        // Only lines with 售前库存 get stock back on cancel: in the cash test a (2, with it) and b (3,
        // without it) give 40 + 2 = 42, not 45.
        if (tookStock)
            c.insert(u("售前库存"), 40);
        // Extra columns are inserted last, so they can override any default set above.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            c.insert(it.key(), it.value());
        return addOrderLine(db(), c);
    }
    QVariantMap totals()
    {
        return db().select(u("select 订水总数量,订水总金额,订水总次数,预付款剩余,积分 from 客户资料 where id=:id"),
                           {{"id", customer}})
            .map(0);
    }
    // Compared as display strings, so "0" and "62.5" match whatever way the column stores money.
    QString money(const char* column) { return Money::fromVariant(totals().value(u(column))).toDisplayString(); }
    int lines() { return db().scalar(u("select count(*) from 产品销售开票")).toInt(); }
};

// Cancelling a cash order removes both lines, puts back only a's 2 buckets, and lowers the
// quantity, amount and count totals to zero; the prepaid balance of 70 and the 62.5 points stay,
// since cash touched neither.
TEST_P(CancelTest, ACashOrderGoesWithItsStockAndTheCustomersTotals)
{
    const qint64 a = entered(2, "25", "现金");
    const qint64 b = entered(3, "37.5", "现金", false, false);  // its warehouse had no row: nothing taken
    const Outcome o = corrections::cancelOrder(db(), doc, {a, b});
    ASSERT_TRUE(o) << o.message.toStdString();
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(stock(), 42);
    EXPECT_EQ(totals().value(u("订水总数量")).toInt(), 0);
    EXPECT_EQ(money("订水总金额"), u("0"));
    EXPECT_EQ(totals().value(u("订水总次数")).toInt(), 0);
    EXPECT_EQ(money("预付款剩余"), u("70"));
    EXPECT_EQ(money("积分"), u("62.5"));
}

// A settled prepaid line of 5 for 62.5: balance 70 + 62.5 = 132.5, points 62.5 - 62.5 = 0, and
// stock 40 + 5 = 45.
TEST_P(CancelTest, APrepaidOrderGivesItsBalanceAndPointsBack)
{
    const qint64 a = entered(5, "62.5", "预付款", true);
    ASSERT_TRUE(corrections::cancelOrder(db(), doc, {a}));
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(stock(), 45);
    EXPECT_EQ(money("预付款剩余"), u("132.5"));
    EXPECT_EQ(money("积分"), u("0"));
    EXPECT_EQ(totals().value(u("订水总次数")).toInt(), 0);
}

TEST_P(CancelTest, RefusedCancellationsWriteNothing)
{
    // Each case pairs an undelivered, unpaid cash line with one in a blocking state; the cancel
    // must be refused as a whole, so the harmless line is not deleted either.
    struct Case {
        const char* what;
        const char* method;
        bool settled;
        QVariantMap extra;
        const char* message;
    };
    const Case cases[] = {
        {"delivered", "现金", false, {{u("发货完毕"), true}, {u("已发数量"), 2}},
         "此项定单已经发货完毕，不能退单，请退货后再退单！！"},
        {"settled in cash", "现金", true, {},
         "该订单包含多个商品，其他商品已经付款，不能删除该订单，请先将其他商品退款再删除该订单"},
        {"prepaid slip back", "预付款", true, {{u("回单登记"), u("是")}},
         "此单已经回单登记，回单收回的桶和押金请先处理，不能直接删除订单！！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's lines, so lines() counts only the two written here.
        db().exec(u("delete from 产品销售开票"));
        const qint64 waiting = entered(1, "12.5", "现金");
        const qint64 other = entered(2, "25", c.method, c.settled, true, c.extra);
        const QVariantMap before = totals();
        const Outcome o = corrections::cancelOrder(db(), doc, {waiting, other});
        EXPECT_FALSE(o);
        EXPECT_EQ(o.message, u(c.message));
        EXPECT_EQ(lines(), 2);
        EXPECT_EQ(stock(), 40);
        EXPECT_EQ(totals(), before);
    }
    // Lines other than the ones shown: another station changed the order.
    db().exec(u("delete from 产品销售开票"));
    // Two lines under doc but only a is passed, as if the second were added from another station
    // after the form opened.
    const qint64 a = entered(1, "12.5", "现金");
    entered(1, "12.5", "现金");
    const Outcome o = corrections::cancelOrder(db(), doc, {a});
    EXPECT_FALSE(o);
    EXPECT_EQ(o.message, u("此单已经被其他操作员改变，请重新打开退单窗口！！"));
    EXPECT_EQ(lines(), 2);
}

TS_BOTH_ENGINES(CorrectionsTest);
TS_BOTH_ENGINES(CancelTest);

} // namespace
} // namespace ts
