// The same orders received on several stations at once: real ts_station
// processes on one database.

#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/stations.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

using test::money;

class ReceiptStationsTest : public test::StationsFixture {
protected:
    void SetUp() override
    {
        test::StationsFixture::SetUp();
        // StationsFixture::SetUp can leave db_ empty, and then there is nothing to seed.
        if (!db_)
            return;
        customer_ = test::addDepot(db(), {QStringLiteral("一号库"),
                                          {},
                                          {{"张三", {{"配送提成", "是"}}}},
                                          {QVariantMap{{"积分", Money().toVariant()}}}})
                        .first();
        for (int i = 1; i <= 6; ++i) {
            // Document numbers run 202612110001 … 202612110006, with the index padded to four
            // digits.
            const QString doc = QStringLiteral("20261211%1").arg(i, 4, 10, QLatin1Char('0'));
            // Each document gets two identical lines of 12.35, so an order is due 24.7.
            QVariantMap line{{"单据编号", doc}, {"客户编号", customer_}, {"应付货款", money("12.35").toVariant()}};
            // Even orders are prepaid and already paid, with the slip not yet registered; odd
            // orders wait for cash.
            if (i % 2 == 0) {
                line.insert("收款方式", QStringLiteral("预付款"));
                line.insert("交款完毕", true);
                line.insert("回单登记", QStringLiteral("否"));
            }
            test::addOrderLine(db(), line);
            test::addOrderLine(db(), line);
            (i % 2 == 0 ? prepaid_ : cash_) << doc;
        }
    }

    qint64 customer_ = 0;
    QStringList cash_;
    QStringList prepaid_;
};

TEST_P(ReceiptStationsTest, EachOrderIsReceivedOnceWhicheverStationWins)
{
    const QString cash = cash_.join(QLatin1Char(','));
    const QString slips = prepaid_.join(QLatin1Char(','));
    test::Attempts out;
    // Five processes race. Three receive the same three cash orders and two register the same
    // three prepaid slips, so every order has more than one claimant.
    out.add(run({{"receive-orders", "现金", cash},
                 {"receive-orders", "现金", cash},
                 {"receive-orders", "现金", cash},
                 {"receive-orders", "预付款回单", slips},
                 {"receive-orders", "预付款回单", slips}}));
    // Six successes in all means each of the six orders was taken exactly once; every other claim
    // must end as a refusal or as busy.
    const int ok = out.ok;
    const int busy = int(out.busy.size());
    EXPECT_TRUE(out.other.isEmpty()) << out.other.join('\n').toStdString();
    for (const QString& m : out.refusals())
        EXPECT_TRUE(m == QStringLiteral("已经收款完毕，不能再收款了") || m == QStringLiteral("此单已经回单完毕！！"))
            << m.toStdString();
    // Every order is paid by exactly one station (a station kept out past
    // its retries wrote nothing, and another took the order).
    EXPECT_EQ(ok, 6);
    EXPECT_LE(busy, 6);
    // 12 = 6 orders × 2 lines paid, and 回单登记 is 是 on 6 = 3 prepaid orders × 2 lines.
    EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 交款完毕=:yes", {{"yes", true}}).toInt(), 12);
    EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 回单登记='是'").toInt(), 6);
    const Rows income = db().select("select 单据编号,count(*) as n,sum(金额) as total from 费用登记表 "
                                    "where 资金名称='送水收款' group by 单据编号 order by 单据编号");
    EXPECT_EQ(income.texts("单据编号"), cash_);
    for (int i = 0; i < income.size(); ++i) {
        EXPECT_EQ(income.value(i, "n").toInt(), 1);
        EXPECT_EQ(Money::fromVariant(income.value(i, "total")), money("24.7"));
    }
    // Empty buckets once per order, points once per cash order.
    EXPECT_EQ(db().scalar("select sum(数量) from 空桶入库明细表").toInt(), 24);
    // 24 is what one receipt per order leaves; an order received twice would raise it.
    EXPECT_EQ(db().scalar("select 数量 from 空桶库存表").toInt(), 24);
    // 74.1 = 3 cash orders × 24.7; the prepaid orders add no points.
    EXPECT_EQ(Money::fromVariant(db().scalar("select 积分 from 客户资料 where id=:id", {{"id", customer_}})),
              money("74.1"));
}

TS_BOTH_ENGINES(ReceiptStationsTest);

} // namespace
} // namespace ts
