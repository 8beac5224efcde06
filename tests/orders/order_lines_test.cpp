/*
 * Checks the order-line steps of orderLines (deliver, settle, repay, cancel) against one test
 * database. Each step can fill a Before that its matching way back uses to restore the line column
 * for column. Every step runs inside db().write, which commits or rolls back and returns what the
 * step returned. The tests also check that a step repeated or refused leaves the row unchanged,
 * that OrderEvents announces changes once per commit, and that a step outside a transaction
 * throws.
 */
#include "books/order_events.h"
#include "orders/order_lines.h"
#include "support/builders.h"
#include "support/test_db.h"

namespace ts {
namespace {

using test::addOrderLine;
using test::DbTest;
using test::money;

// Renders a value for failure messages: null as "null", Money as its decimal string, anything else
// by toString.
QString shown(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("null");
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDecimalString();
    return v.toString();
}

class OrderLinesTest : public DbTest {
protected:
    // The row returns as a map of every column, or an empty map once the row is gone, which is how
    // a cancelled line is detected.
    QVariantMap row(qint64 id)
    {
        const Rows r = db().select(QStringLiteral("select * from 产品销售开票 where id=:id"), {{"id", id}});
        return r.isEmpty() ? QVariantMap() : r.map(0);
    }

    // Every column as it was.
    void expectSame(const QVariantMap& now, const QVariantMap& then)
    {
        // The column sets are compared first, so an added or dropped column fails before any
        // values are compared.
        ASSERT_EQ(now.keys(), then.keys());
        for (auto it = then.cbegin(); it != then.cend(); ++it)
            EXPECT_EQ(now.value(it.key()), it.value())
                << it.key().toStdString() << ": " << shown(now.value(it.key())).toStdString() << " instead of "
                << shown(it.value()).toStdString();
    }

    // A line with values of its own in the columns the steps write.
    qint64 line(const QVariantMap& columns = {})
    {
        QVariantMap c{{"配送工", "张三"},   {"发货时间", ""},       {"提成", money("0.5").toVariant()},
                      {"欠款", money("20").toVariant()}, {"回桶名称", "0"}, {"回单登记", "否"}};
        // Given columns replace the defaults key by key and may add columns the defaults lack.
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            c.insert(it.key(), it.value());
        return addOrderLine(db(), c);
    }

    orderLines::Settlement cashWithBuckets()
    {
        orderLines::Settlement s;
        s.way = orderLines::PaidBy::Cash;
        s.day = QDate(2026, 12, 12);
        s.keepsCommission = false;
        // Buckets come back with a return name, so a cash settlement also writes the bucket
        // columns that the way back must restore.
        s.buckets = orderLines::BucketsBack{2, 1, 0, money("30")};
        s.returnName = QStringLiteral("桶装水");
        return s;
    }
};

TEST_P(OrderLinesTest, EachWayBackLeavesTheLineExactlyAsItWas)
{
    using namespace orderLines;
    const qint64 id = line();
    const QVariantMap entered = row(id);

    Before before;
    // The step records the line's prior state in before; undeliver needs it to restore the row as
    // it was entered.
    ASSERT_TRUE(db().write([&] { return deliver(db(), id, {QStringLiteral("李四"), QStringLiteral("2026-12-11 10:00:00")}, &before); }));
    EXPECT_TRUE(row(id).value("发货完毕").toBool());
    ASSERT_TRUE(db().write([&] { return undeliver(db(), before); }));
    expectSame(row(id), entered);

    // Every payment way is settled and undone on the same line; the stored method must match
    // storedMethod for that way.
    for (const PaidBy way : {PaidBy::Cash, PaidBy::Tickets, PaidBy::Iou, PaidBy::Card}) {
        Settlement s = cashWithBuckets();
        s.way = way;
        ASSERT_TRUE(db().write([&] { return settle(db(), id, s, &before); }));
        EXPECT_EQ(row(id).value("收款方式").toString(), storedMethod(way));
        ASSERT_TRUE(db().write([&] { return unsettle(db(), before); }));
        expectSame(row(id), entered);
    }

    // A prepaid slip applies to a line already paid in advance; settling it sets 回单登记 to 是.
    const qint64 prepaid = line({{"收款方式", "预付款"}, {"交款完毕", true}});
    const QVariantMap taken = row(prepaid);
    Settlement slip;
    slip.way = PaidBy::PrepaidSlip;
    slip.day = QDate(2026, 12, 12);
    ASSERT_TRUE(db().write([&] { return settle(db(), prepaid, slip, &before); }));
    EXPECT_EQ(row(prepaid).value("回单登记").toString(), "是");
    ASSERT_TRUE(db().write([&] { return unsettle(db(), before); }));
    expectSame(row(prepaid), taken);

    const qint64 iou = line({{"收款方式", "签单"}, {"交款完毕", true}, {"签单数", 2}});
    const QVariantMap owed = row(iou);
    // Each way of repaying the 签单 line must be undone back to the same owed state.
    for (const Repayment how : {Repayment::Cash, Repayment::Tickets}) {
        ASSERT_TRUE(db().write([&] { return repay(db(), iou, how, QDate(2026, 12, 20), &before); }));
        ASSERT_TRUE(db().write([&] { return unrepay(db(), before); }));
        expectSame(row(iou), owed);
    }

    // Cancelling deletes the row, and uncancel must put it back with every column as entered.
    ASSERT_TRUE(db().write([&] { return cancel(db(), id, &before); }));
    EXPECT_TRUE(row(id).isEmpty());
    ASSERT_TRUE(db().write([&] { return uncancel(db(), before); }));
    expectSame(row(id), entered);
}

TEST_P(OrderLinesTest, ASecondStepOrWayBackChangesNothing)
{
    using namespace orderLines;
    const qint64 id = line();
    const qint64 other = line();

    // Both lines carry the same order number, so the first call delivers 2. The repeat delivers 0,
    // and the first worker and time stay.
    EXPECT_EQ(db().write([&] { return deliverOrder(db(), "202612110001", {QStringLiteral("李四"), QStringLiteral("2026-12-11 10:00:00")}); }), 2);
    const QVariantMap delivered = row(id);
    EXPECT_EQ(db().write([&] { return deliverOrder(db(), "202612110001", {QStringLiteral("王五"), QStringLiteral("2026-12-11 11:00:00")}); }), 0);
    EXPECT_FALSE(db().write([&] { return deliver(db(), id, {}); }));
    expectSame(row(id), delivered);
    EXPECT_EQ(row(id).value("配送工").toString(), "李四");

    Before paid;
    ASSERT_TRUE(db().write([&] { return settle(db(), id, cashWithBuckets(), &paid); }));
    const QVariantMap settled = row(id);
    Settlement again = cashWithBuckets();
    again.way = PaidBy::Tickets;
    // A line already settled refuses a second settlement in another way.
    EXPECT_FALSE(db().write([&] { return settle(db(), id, again); }));
    expectSame(row(id), settled);

    // The batch receipt's cash-only settlement leaves a line owed another way.
    db().run("update 产品销售开票 set 收款方式='水票' where id=:id", {{"id", other}});
    Settlement cashOnly;
    cashOnly.day = QDate(2026, 12, 12);
    cashOnly.onlyOwedThisWay = true;
    // The settlement is refused for a line whose recorded way is 水票, and the line stays unpaid.
    EXPECT_FALSE(db().write([&] { return settle(db(), other, cashOnly); }));
    EXPECT_FALSE(row(other).value("交款完毕").toBool());

    // Paid or delivered, a line is not cancelled; undone twice, put back once.
    EXPECT_FALSE(db().write([&] { return cancel(db(), id); }));
    ASSERT_TRUE(db().write([&] { return unsettle(db(), paid); }));
    // The same Before cannot be applied twice: the second unsettle is refused.
    EXPECT_FALSE(db().write([&] { return unsettle(db(), paid); }));
    expectSame(row(id), delivered);
}

TEST_P(OrderLinesTest, TheOrdersAreAnnouncedOnceAfterTheCommitAndNeverAfterARollback)
{
    using namespace orderLines;
    int announced = 0;
    const auto connection =
        QObject::connect(&OrderEvents::instance(), &OrderEvents::ordersChanged, [&] { ++announced; });
    const qint64 id = line();
    const qint64 other = line();

    // Two settlements inside one transaction produce one announcement, and only after it commits.
    db().write([&] {
        EXPECT_TRUE(settle(db(), id, cashWithBuckets()));
        EXPECT_TRUE(settle(db(), other, cashWithBuckets()));
        EXPECT_EQ(announced, 0);
    });
    EXPECT_EQ(announced, 1);

    announced = 0;
    Before before;
    // A refused outcome rolls the delivery back, and nothing is announced.
    const Outcome refused = db().write([&] {
        EXPECT_TRUE(deliver(db(), id, {}, &before));
        return Outcome::refused(QStringLiteral("no"));
    });
    EXPECT_FALSE(refused);
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(row(id).value("发货完毕").toBool());

    // A way back the savepoint dropped is announced by the step after it.
    db().write([&] {
        // The inner write is rolled back to its savepoint, while the outer one still commits the
        // second delivery and announces once.
        db().write([&] {
            EXPECT_TRUE(deliver(db(), id, {}));
            return Outcome::refused(QStringLiteral("no"));
        });
        EXPECT_TRUE(deliver(db(), other, {}));
    });
    EXPECT_EQ(announced, 1);
    QObject::disconnect(connection);

    // Outside a transaction nothing is written.
    EXPECT_THROW(deliver(db(), id, {}), DbError);
}

// TEST_P tests run only once the parameterised suite is instantiated; this macro does that for the
// fixture.
TS_BOTH_ENGINES(OrderLinesTest);

} // namespace
} // namespace ts
