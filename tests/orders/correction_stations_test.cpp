// Orders corrected by two stations at once, and by a station killed in the
// middle of its corrections: real ts_station processes on one database.

#include "money/receipts.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/stations.h"

#include <QProcess>

#include <chrono>
#include <random>
#include <thread>

namespace ts {
namespace {

using namespace ts::test;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

const QString kWarehouse = QStringLiteral("一号库");
constexpr int kStock = 1000;

class CorrectionStationsTest : public StationsFixture {
protected:
    // `n` orders of the customer, each one line of 2 buckets at 10 delivered
    // by 张三, taken from the stock as the entry takes it; the customer's
    // totals and the stock as those orders left them.
    QStringList orders(int n)
    {
        customer_ = addDepot(db(), {kWarehouse,
                                    {{u("桶装水"), u("10"), {}, kStock - 2 * n}},
                                    {{u("张三")}},
                                    {QVariantMap{{u("客户姓名"), u("赵一")},
                                                 {u("订水总数量"), 2 * n},
                                                 {u("订水总金额"), money(QString::number(20 * n)).toVariant()},
                                                 {u("订水总次数"), n}}}})
                        .first();
        QStringList docs;
        for (int i = 0; i < n; ++i) {
            const QString doc = QStringLiteral("20261211%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            addOrderLine(db(), {{u("单据编号"), doc},
                                {u("客户编号"), customer_},
                                {u("客户姓名"), u("赵一")},
                                {u("配送工"), u("张三")},
                                {u("库房名称"), kWarehouse},
                                {u("数量"), 2},
                                {u("销售单价"), money("10").toVariant()},
                                {u("应付货款"), money("20").toVariant()},
                                {u("售前库存"), kStock - 2 * i},
                                {u("售后库存"), kStock - 2 * i - 2}});
            docs << doc;
        }
        return docs;
    }
    // The customer's totals and the stock agree with the lines there are,
    // and every order is one whole line.
    void expectBooksAgreeWithTheLines()
    {
        const Rows lines = db().select(u("select 单据编号,count(*) as n,sum(数量) as units,sum(应付货款) as due "
                                         "from 产品销售开票 group by 单据编号"));
        qint64 units = 0;
        Money due;
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines.value(i, "n").toInt(), 1) << lines.text(i, "单据编号").toStdString();
            units += lines.value(i, "units").toLongLong();
            due += Money::fromVariant(lines.value(i, "due"));
        }
        const Rows c = db().select(u("select 订水总数量,订水总金额,订水总次数 from 客户资料 where id=:id"), {{"id", customer_}});
        EXPECT_EQ(c.value(0, 0).toLongLong(), units);
        EXPECT_EQ(Money::fromVariant(c.value(0, 1)), due);
        EXPECT_EQ(c.value(0, 2).toInt(), lines.size());
        EXPECT_EQ(db().scalar(u("select 数量 from 库存总表")).toLongLong(), kStock - units);
    }

    qint64 customer_ = 0;
};

// One station rewrites every order while the other cancels them, in the
// opposite order: whichever comes first corrects the order, and the other
// is told it changed under it, unless its window was opened on the order
// already corrected (a cancellation of the rewritten order is then right).
TEST_P(CorrectionStationsTest, AnOrderEditedAndCancelledAtOnceStaysWhole)
{
    constexpr int kOrders = 20;
    const QStringList docs = orders(kOrders);
    QStringList reversed(docs.rbegin(), docs.rend());
    Attempts a;
    a.add(run({QStringList{"edit-orders", "3"} + docs, QStringList{"cancel-orders"} + reversed}));
    EXPECT_TRUE(a.other.isEmpty()) << a.other.join('\n').toStdString();
    EXPECT_GE(a.ok, kOrders);
    for (const QString& m : a.refusals())
        EXPECT_TRUE(m == u("此单已经被其他操作员删除，请关闭修改窗口！！")
                    || m == u("此单已经被其他操作员改变，请重新打开退单窗口！！"))
            << m.toStdString();
    EXPECT_EQ(a.count(), 2 * kOrders);
    // What is left are the edited orders, 3 buckets each.
    EXPECT_EQ(db().scalar(u("select count(*) from 产品销售开票 where 数量<>3")).toInt(), 0);
    expectBooksAgreeWithTheLines();
}

// Two stations refund the same settled orders: each is refunded once, and
// its points and money go back once.
TEST_P(CorrectionStationsTest, AnOrderRefundedAtTwoStationsIsRefundedOnce)
{
    constexpr int kOrders = 15;
    const QStringList docs = orders(kOrders);
    db().run(u("update 产品销售开票 set 发货完毕=:y,已发数量=数量"), {{"y", true}});
    for (const QString& doc : docs) {
        Receipt r;
        r.document = doc;
        r.method = ReceiptMethod::Cash;
        r.warehouse = kWarehouse;
        r.lines = Receipts(db()).open(doc).lines;
        ASSERT_TRUE(Receipts(db()).receive(r));
    }
    ASSERT_EQ(Money::fromVariant(db().scalar(u("select 积分 from 客户资料"))), money(QString::number(20 * kOrders)));

    Attempts a;
    a.add(run({QStringList{"refund-orders"} + docs, QStringList{"refund-orders"} + docs}));
    EXPECT_TRUE(a.other.isEmpty()) << a.other.join('\n').toStdString();
    EXPECT_EQ(a.ok, kOrders);
    for (const QString& m : a.refusals())
        EXPECT_TRUE(m == u("此单还未交款！！") || m == u("此单的收款情况已经被其他操作员改变，请重新打开退款窗口！！"))
            << m.toStdString();
    EXPECT_TRUE(Money::fromVariant(db().scalar(u("select 积分 from 客户资料"))).isZero());
    EXPECT_EQ(db().scalar(u("select count(*) from 费用登记表")).toInt(), 0);
    EXPECT_EQ(db().scalar(u("select count(*) from 产品销售开票 where 交款完毕=:y"), {{"y", true}}).toInt(), 0);
    expectBooksAgreeWithTheLines();
}

// A station killed at a random moment of its edits leaves every order either
// as it was or as rewritten, never half of each.
TEST_P(CorrectionStationsTest, AStationKilledWhileEditingLeavesEveryOrderWhole)
{
    constexpr int kOrders = 150;
    const QStringList docs = orders(kOrders);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto station = start(QStringList{"edit-orders", "3"} + docs);
    ASSERT_TRUE(station->waitForReadyRead(60000));
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 200));
    station->kill();
    ASSERT_TRUE(station->waitForFinished(60000));
    EXPECT_EQ(db().scalar(u("select count(*) from 产品销售开票")).toInt(), kOrders);
    EXPECT_EQ(db().scalar(u("select count(*) from 产品销售开票 where 数量 not in (2,3)")).toInt(), 0);
    expectBooksAgreeWithTheLines();
}

TS_BOTH_ENGINES(CorrectionStationsTest);

} // namespace
} // namespace ts
