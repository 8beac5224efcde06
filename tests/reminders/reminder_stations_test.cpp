// Two stations release the same bookings at once: each booking goes once,
// and its stock and the customer's totals move once.

#include "support/builders.h"
#include "support/stations.h"

namespace ts {
namespace {

using namespace ts::test;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class ReminderStationsTest : public StationsFixture {};

TEST_P(ReminderStationsTest, ABookingReleasedAtTwoStationsAtOnceIsReleasedOnce)
{
    // 30 bookings give the two stations 60 attempts to contend over.
    constexpr int kBookings = 30;
    addWarehouse(db(), u("一号库"));
    // Stock stands at 0 because each line took 2 (2 before, 0 after); releasing all gives back 2 ×
    // 30 = 60.
    addStock(db(), u("一号库"), u("桶装水"), 0);
    // The totals equal exactly the 30 lines of quantity 2, so a full release must bring them all
    // to zero.
    const qint64 customer = addCustomer(db(), {{u("订水总数量"), 2 * kBookings},
                                               {u("订水总金额"), money("600").toVariant()},
                                               {u("订水总次数"), kBookings}});
    QStringList lines;
    for (int i = 0; i < kBookings; ++i)
        lines << QString::number(addOrderLine(db(), {{u("单据编号"), QStringLiteral("2026031000%1").arg(i, 2, 10, QLatin1Char('0'))},
                                                     {u("客户编号"), customer}, {u("是否预约"), true},
                                                     {u("库房名称"), u("一号库")}, {u("售前库存"), 2},
                                                     {u("售后库存"), 0}}));
    // The second station works through the lines in reverse, so the two meet and compete for the
    // same lines.
    QStringList reversed(lines.rbegin(), lines.rend());
    Attempts a;
    a.add(run({QStringList{QStringLiteral("release-bookings")} + lines,
               QStringList{QStringLiteral("release-bookings")} + reversed}));
    EXPECT_TRUE(a.other.isEmpty()) << a.other.join('\n').toStdString();
    // Every booking went at one station; the other was told it had gone.
    EXPECT_EQ(a.ok, kBookings);
    for (const QString& m : a.refusals())
        EXPECT_EQ(m, u("此预约已被删除，请重新查询！！"));
    // Each of the 60 attempts ends as done, refused or busy; none is lost.
    EXPECT_EQ(a.ok + int(a.refused.size()) + int(a.busy.size()), 2 * kBookings);

    EXPECT_EQ(db().scalar(u("select count(*) from 产品销售开票")).toInt(), 0);
    EXPECT_EQ(db().scalar(u("select 数量 from 库存总表")).toInt(), 2 * kBookings);
    const Rows c = db().select(u("select 订水总数量,订水总金额,订水总次数 from 客户资料 where id=:id"), {{"id", customer}});
    EXPECT_EQ(c.value(0, 0).toInt(), 0);
    EXPECT_EQ(Money::fromVariant(c.value(0, 1)), Money());
    EXPECT_EQ(c.value(0, 2).toInt(), 0);
}

TS_BOTH_ENGINES(ReminderStationsTest);

} // namespace
} // namespace ts
