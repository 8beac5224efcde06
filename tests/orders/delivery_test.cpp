/*
 * Tests the Delivery service without any UI: loading an order's undelivered lines with its
 * customer, confirming all undelivered lines at once under one worker and the held time, refusing
 * a blank worker, and building the delivery slip note. SetUp makes a depot with workers 张三 and 李四
 * and one customer with district, manual code and company. line() always sets the customer and the
 * order time, and uses kDoc unless the caller gives another 单据编号, so tests can put lines on two
 * documents.
 */
#include "orders/delivery.h"
#include "printing/order_note.h"
#include "session/clock.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

const QString kDoc = QStringLiteral("202612110001");

class DeliveryTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        customer_ = test::addDepot(db(), {{},
                                          {},
                                          {{"张三"}, {"李四"}},
                                          {QVariantMap{{"客户姓名", "王老五"},
                                                       {"客户地区", "城东"},
                                                       {"手工编码", "W5"},
                                                       {"客户单位", "五金店"}}}})
                        .first();
    }
    qint64 line(QVariantMap columns = {})
    {
        // Keeps a caller's 单据编号 and falls back to kDoc; the load test uses this to add a line of
        // another document.
        columns.insert("单据编号", columns.value("单据编号", kDoc));
        columns.insert("客户编号", customer_);
        columns.insert("时间", QStringLiteral("2026-12-11 08:15:00"));
        return test::addOrderLine(db(), columns);
    }
    QVariant value(qint64 id, const QString& column)
    {
        // The column name is put straight into the SQL, so only the column names the tests pass
        // here are used.
        return db().scalar(QStringLiteral("select ") + column + QStringLiteral(" from 产品销售开票 where id=:id"),
                           {{"id", id}});
    }

    test::HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(11, 5, 30))};
    qint64 customer_ = 0;
};

// Only the undelivered 矿泉水 line of kDoc is loaded, yet the remark comes from kDoc's delivered
// line, and the other document's line is left out of the lines.
TEST_P(DeliveryTest, LoadsTheUndeliveredLinesAndTheCustomer)
{
    line({{"发货完毕", true}, {"配送工", "张三"}, {"发货备注", "放门口"}});
    line({{"产品名称", "矿泉水"}});
    line({{"单据编号", "202612100001"}, {"发货完毕", true}, {"配送工", "李四"}});
    Delivery d(db());
    const DeliveryOrder o = d.load(kDoc);
    EXPECT_EQ(o.lines.texts("产品名称"), QStringList{"矿泉水"});
    EXPECT_EQ(o.customerName, "王老五");
    EXPECT_EQ(o.district, "城东");
    EXPECT_EQ(o.manualCode, "W5");
    EXPECT_EQ(o.company, "五金店");
    EXPECT_EQ(o.remark, "放门口");
    // previousWorkers lists 李四 as well, who only delivered the other document, so it looks at the
    // customer's lines across documents.
    EXPECT_EQ(d.previousWorkers(customer_), (QStringList{"张三", "李四"}));
    EXPECT_EQ(d.workers(), (QStringList{"张三", "李四"}));
}

// a has 数量 3 and b has 1 already delivered; confirming fills 已发数量 up to 数量 on both, and reports 2
// lines, not counting the earlier delivered one.
TEST_P(DeliveryTest, ConfirmingTwiceKeepsTheFirstWorkerAndTime)
{
    const qint64 earlier = line({{"发货完毕", true}, {"已发数量", 2}, {"配送工", "李四"}, {"发货时间", "2026-12-11 09:00:00"}});
    const qint64 a = line({{"数量", 3}});
    const qint64 b = line({{"已发数量", 1}});

    const DeliveryConfirmation first = Delivery(db()).confirm(kDoc, QStringLiteral("张三"));
    ASSERT_TRUE(first.outcome.ok) << first.outcome.message.toStdString();
    EXPECT_EQ(first.lines, 2);
    for (qint64 id : {a, b}) {
        EXPECT_TRUE(value(id, "发货完毕").toBool());
        EXPECT_EQ(value(id, "已发数量").toInt(), value(id, "数量").toInt());
        EXPECT_EQ(value(id, "配送工").toString(), "张三");
        EXPECT_EQ(value(id, "发货时间").toString(), "2026-12-11 11:05:30");
    }
    // The line delivered before keeps who took it and when.
    EXPECT_EQ(value(earlier, "配送工").toString(), "李四");
    EXPECT_EQ(value(earlier, "发货时间").toString(), "2026-12-11 09:00:00");

    // An hour later a second confirmation finds nothing undelivered, so it is refused and a keeps
    // 张三 and 11:05:30.
    clock::setNow(QDateTime(QDate(2026, 12, 11), QTime(12, 0)));
    const DeliveryConfirmation second = Delivery(db()).confirm(kDoc, QStringLiteral("李四"));
    EXPECT_FALSE(second.outcome.ok);
    EXPECT_EQ(second.outcome.message, "已经发货完毕了");
    EXPECT_EQ(value(a, "配送工").toString(), "张三");
    EXPECT_EQ(value(a, "发货时间").toString(), "2026-12-11 11:05:30");
}

TEST_P(DeliveryTest, AnEmptyWorkerIsRefused)
{
    const qint64 id = line();
    // A null worker and one of spaces only are both refused, and the line stays undelivered.
    for (const QString& worker : {QString(), QStringLiteral("  ")}) {
        const DeliveryConfirmation c = Delivery(db()).confirm(kDoc, worker);
        EXPECT_EQ(c.outcome.message, "请选择配送工！！");
        EXPECT_FALSE(value(id, "发货完毕").toBool());
    }
}

TEST_P(DeliveryTest, TheSlipShowsTheOrderTimeAndTheDeliveryTime)
{
    line({{"电话", "13900000001"}, {"地址", "城东路1号"}});
    // Two buckets owed and 7 tickets left feed the note's summary; with no IOU rows the 签单 figure
    // is 0.
    test::insertRow(db(), "欠桶", {{"客户编号", customer_}, {"未还数量", 2}});
    test::insertRow(db(), "客户水票总表", {{"客户编号", customer_}, {"产品名称", "桶装水"}, {"还剩数量", 7}});
    Delivery d(db());
    const DeliveryConfirmation c = d.confirm(kDoc, QStringLiteral("张三"));
    ASSERT_TRUE(c.outcome.ok);
    // Printed later than it was confirmed: the note must carry the confirmation time, not 16:00.
    clock::setNow(QDateTime(QDate(2026, 12, 11), QTime(16, 0)));  // printed later
    const printing::OrderNote note = d.slip(kDoc, {"清泉水站", "8888", "欢迎"}, QStringLiteral("张三"), c.deliveredAt,
                                            QStringLiteral("小王"));
    EXPECT_EQ(note.orderTime, "2026-12-11 08:15:00");
    EXPECT_EQ(note.deliveryTime, "2026-12-11 11:05:30");
    EXPECT_EQ(note.worker, "张三");
    EXPECT_EQ(note.operatorName, "小王");
    EXPECT_EQ(note.summary(), "欠空桶：2 个 签单：0 桶  剩余水票：7 张");
    const printing::Printout slip = printing::deliverySlip(note);
    EXPECT_TRUE(slip.html.contains("2026-12-11 08:15:00"));
    EXPECT_TRUE(slip.html.contains("2026-12-11 11:05:30"));
    EXPECT_FALSE(slip.html.contains("16:00"));
}

TS_BOTH_ENGINES(DeliveryTest);

} // namespace
} // namespace ts
