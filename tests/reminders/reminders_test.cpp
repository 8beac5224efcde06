// The reminders' statements at their edges (the overdue day, the booking
// window to the second, today's cleaning), the settings saved whole or not at
// all, and the release of a booking with what it gives back.

#include "books/order_events.h"
#include "reminders/reminders.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <QSignalSpy>

namespace ts {
namespace {

using namespace ts::test;

// Turns a UTF-8 literal into a QString for the Chinese column names and messages below.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class RemindersTest : public DbTest {
protected:
    // 10 March 2026, a quarter past two in the afternoon.
    HeldClock clock_{QDateTime(QDate(2026, 3, 10), QTime(14, 15, 0))};

    QStringList names(const Query& q, const QString& field = QStringLiteral("客户姓名"))
    {
        // Runs the statement and collects one column's texts in row order.
        return db().select(q).texts(field);
    }
    int stock()
    {
        // Stock of 桶装水 in 一号库, the only pair the release tests touch.
        return db().scalar(u("select 数量 from 库存总表 where 产品名称=:p and 库房名称=:w"),
                           {{"p", u("桶装水")}, {"w", u("一号库")}})
            .toInt();
    }
    QVariantMap customerRow(qint64 id)
    {
        // Row 0 of the customer's three totals, keyed by column name.
        return db().select(u("select 订水总数量,订水总金额,订水总次数 from 客户资料 where id=:id"), {{"id", id}}).map(0);
    }
    int lines() { return db().scalar(u("select count(*) from 产品销售开票")).toInt(); }
};

TEST_P(RemindersTest, OverdueCustomersAreThoseWhoseLastOrderIsBeforeTheDayNDaysAgo)
{
    // 30 days before 10 March is 8 February; a last order at any time on the 7th is overdue, while
    // any time on the 8th is not.
    addCustomer(db(), {{u("客户姓名"), u("二月七日")}, {u("最后订水时间"), u("2026-02-07 23:59:59")}});
    addCustomer(db(), {{u("客户姓名"), u("二月八日")}, {u("最后订水时间"), u("2026-02-08")}});
    addCustomer(db(), {{u("客户姓名"), u("二月八日晚")}, {u("最后订水时间"), u("2026-02-08 18:00:00")}});
    // A customer with no last order is listed only when includeNever is true.
    addCustomer(db(), {{u("客户姓名"), u("从未订水")}});
    Reminders r(db());

    struct Case {
        bool includeNever;
        QStringList expected;
    };
    for (const Case& c : {Case{false, {u("二月七日")}}, Case{true, {u("二月七日"), u("从未订水")}}}) {
        QStringList got = names(r.overdueCustomers(30, c.includeNever));
        // Both lists are sorted, so only the set of names is compared, not the statement's row
        // order.
        got.sort();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(got, expected) << "包含未订水 " << c.includeNever;
    }
    const Rows numbered = db().select(r.overdueCustomers(30, true));
    ASSERT_EQ(numbered.size(), 2);
    // The 序号 column numbers the result rows from 1.
    EXPECT_EQ(numbered.value(0, u("序号")).toInt(), 1);
    EXPECT_EQ(numbered.value(1, u("序号")).toInt(), 2);
}

TEST_P(RemindersTest, DueBookingsAreUndeliveredOnesFromNowToNowPlusTheMinutesToTheSecond)
{
    const auto booking = [&](const char* name, const char* at, const QVariantMap& more = {}) {
        QVariantMap c{{u("客户姓名"), u(name)}, {u("是否预约"), true}, {u("预约时间"), u(at)}};
        // The extra columns in more override the defaults above.
        c.insert(more);
        addOrderLine(db(), c);
    };
    // For 30 minutes the window runs from 14:15:00 to 14:45:00, both ends included, so 14:14:59
    // and 14:45:01 fall outside.
    booking("一秒之前", "2026-03-10 14:14:59");
    booking("现在", "2026-03-10 14:15:00");
    booking("窗口之末", "2026-03-10 14:45:00");
    booking("晚一秒", "2026-03-10 14:45:01");
    booking("已发货", "2026-03-10 14:20:00", {{u("发货完毕"), true}, {u("已发数量"), 2}});
    // A delivered booking drops out; a paid one still counts as due.
    booking("已收款", "2026-03-10 14:30:00", {{u("交款完毕"), true}});
    addOrderLine(db(), {{u("客户姓名"), u("未预约")}, {u("是否预约"), false}, {u("预约时间"), u("2026-03-10 14:20:00")}});

    // Rows come in booking-time order: 14:15, 14:30, 14:45.
    EXPECT_EQ(names(Reminders(db()).dueBookings(30)), (QStringList{u("现在"), u("已收款"), u("窗口之末")}));
}

TEST_P(RemindersTest, CleaningIsDueForCustomersWhoseNextCleaningIsToday)
{
    addCustomer(db(), {{u("客户姓名"), u("昨天")}, {u("下次洗机时间"), u("2026-03-09")}});
    addCustomer(db(), {{u("客户姓名"), u("今天")}, {u("下次洗机时间"), u("2026-03-10")}});
    // Compared by day, so 15:00 today counts even though it is still ahead of the held 14:15.
    addCustomer(db(), {{u("客户姓名"), u("今天下午")}, {u("下次洗机时间"), u("2026-03-10 15:00:00")}});
    addCustomer(db(), {{u("客户姓名"), u("明天")}, {u("下次洗机时间"), u("2026-03-11")}});
    addCustomer(db(), {{u("客户姓名"), u("不洗")}});
    QStringList got = names(Reminders(db()).cleaningDue());
    got.sort();
    QStringList expected{u("今天"), u("今天下午")};
    expected.sort();
    EXPECT_EQ(got, expected);
}

TEST_P(RemindersTest, TheBookingListTakesWholeDaysOfEntry)
{
    const auto booked = [&](const char* name, const char* at) {
        addOrderLine(db(), {{u("客户姓名"), u(name)}, {u("是否预约"), true}, {u("时间"), u(at)}});
    };
    booked("前一天", "2026-03-08 23:59:59");
    // 9 to 10 March covers 00:00:00 on the 9th through 23:59:59 on the 10th; one second either
    // side is left out.
    booked("首日", "2026-03-09 00:00:00");
    booked("末日深夜", "2026-03-10 23:59:59");
    booked("后一天", "2026-03-11 00:00:00");
    addOrderLine(db(), {{u("客户姓名"), u("未预约")}, {u("是否预约"), false}, {u("时间"), u("2026-03-09 10:00:00")}});
    Reminders r(db());
    EXPECT_EQ(names(r.bookings(QDate(2026, 3, 9), QDate(2026, 3, 10))), (QStringList{u("首日"), u("末日深夜")}));
    // With no dates every booking is listed; the line that was not booked never is.
    EXPECT_EQ(names(r.bookings()).size(), 4);
}

TEST_P(RemindersTest, SettingsAreSavedWholeOrNotAtAll)
{
    Reminders r(db());
    Reminders::SettingsInput in;
    in.overdueOn = true;
    in.overdueDays = u("60");
    in.includeNeverOrdered = true;
    in.bookingOn = true;
    in.bookingMinutes = u("30");
    in.bookingInterval = u("5");
    in.cleaningOn = true;
    in.cleaningDays = u("1");
    Reminders::Saved saved = r.save(in);
    EXPECT_TRUE(saved.outcome.ok);
    EXPECT_EQ(saved.outcome.message, u("设置完毕！！"));
    // The interval is handed back so the caller can set the timer from it.
    EXPECT_EQ(saved.bookingInterval, 5);
    Reminders::Settings s = r.settings();
    EXPECT_EQ(s.overdueDays, 60);
    EXPECT_TRUE(s.includeNeverOrdered);
    EXPECT_EQ(s.bookingMinutes, 30);
    EXPECT_EQ(s.bookingInterval, 5);
    EXPECT_EQ(s.cleaningDays, 1);

    // Refused inputs change none of the three settings, the first included.
    struct Case {
        const char* overdueDays;
        const char* interval;
        const char* cleaningDays;
        const char* message;
    };
    // Each case breaks one field of a valid input; the values read back must still be the first
    // save's 60, 5 and 1.
    for (const Case& c : {Case{"90", "0", "2", "间隔时间不能设置为0分钟！！"},
                          Case{"90", "5分", "2", "间隔分钟必须是整数！！"},
                          Case{"1e2", "5", "2", "超时天数必须是整数！！"},
                          Case{"90", "5", "", "请填写天数！！"}}) {
        Reminders::SettingsInput bad = in;
        bad.overdueDays = u(c.overdueDays);
        bad.bookingInterval = u(c.interval);
        bad.cleaningDays = u(c.cleaningDays);
        saved = r.save(bad);
        EXPECT_FALSE(saved.outcome.ok) << c.message;
        EXPECT_EQ(saved.outcome.message, u(c.message));
        s = r.settings();
        EXPECT_EQ(s.overdueDays, 60) << c.message;
        EXPECT_EQ(s.bookingInterval, 5) << c.message;
        EXPECT_EQ(s.cleaningDays, 1) << c.message;
    }

    // Switched off: each reminder's number becomes 0 and the rest stays.
    Reminders::SettingsInput off;
    off.overdueDays = u("not read");
    off.bookingInterval = u("0");
    saved = r.save(off);
    EXPECT_TRUE(saved.outcome.ok);
    // With bookings off, no interval comes back for a timer.
    EXPECT_FALSE(saved.bookingInterval.has_value());
    s = r.settings();
    EXPECT_EQ(s.overdueDays, 0);
    // The include-never flag and the interval keep their earlier values; only the three reminders'
    // numbers go to 0.
    EXPECT_TRUE(s.includeNeverOrdered);
    EXPECT_EQ(s.bookingMinutes, 0);
    EXPECT_EQ(s.bookingInterval, 5);
    EXPECT_EQ(s.cleaningDays, 0);
}

class ReleaseTest : public RemindersTest {
protected:
    void SetUp() override
    {
        RemindersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addWarehouse(db(), u("一号库"));
        addStock(db(), u("一号库"), u("桶装水"), 10);
        // Quantity 5, amount 50 and 3 orders, enough to see one line of 2 come off.
        customer = addCustomer(db(), {{u("订水总数量"), 5}, {u("订水总金额"), money("50").toVariant()},
                                      {u("订水总次数"), 3}});
    }
    qint64 booked(const QVariantMap& more = {})
    {
        // Each booking took 2 from a stock of 12, leaving the 10 set above.
        QVariantMap c{{u("客户编号"), customer}, {u("是否预约"), true}, {u("预约时间"), u("2026-03-11 09:00:00")},
                      {u("库房名称"), u("一号库")}, {u("售前库存"), 12}, {u("售后库存"), 10}};
        c.insert(more);
        return addOrderLine(db(), c);
    }
    qint64 customer = 0;
};

TEST_P(ReleaseTest, ReleasingABookingGivesBackItsStockAndTakesItOffTheCustomersTotals)
{
    const qint64 line = booked();
    // Release must announce the change exactly once.
    QSignalSpy announced(&OrderEvents::instance(), &OrderEvents::ordersChanged);
    Reminders r(db());
    EXPECT_TRUE(r.canRelease(line).ok);
    const Outcome o = r.release(line);
    EXPECT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(stock(), 12);
    const QVariantMap c = customerRow(customer);
    EXPECT_EQ(c.value(u("订水总数量")).toInt(), 3);
    // The amount falls by the line's amount, from 50 to 30.
    EXPECT_EQ(c.value(u("订水总金额")).value<Money>(), money("30"));
    // The order had this one line: it is no longer among his orders.
    EXPECT_EQ(c.value(u("订水总次数")).toInt(), 2);
    EXPECT_EQ(announced.size(), 1);
}

TEST_P(ReleaseTest, OneLineOfSeveralLeavesTheOrderCountedAndALineThatTookNoStockGivesNone)
{
    // A second line on the same order, for another product, keeps the order counted after the
    // release.
    booked({{u("产品名称"), u("纯净水")}});
    // Entered where the warehouse had no row for it: nothing was taken.
    const qint64 line = booked({{u("售前库存"), QVariant()}, {u("售后库存"), QVariant()}});
    ASSERT_TRUE(Reminders(db()).release(line).ok);
    // A line with no stock before or after gives nothing back: stock stays at 10.
    EXPECT_EQ(stock(), 10);
    const QVariantMap c = customerRow(customer);
    // Quantity still falls by 2, from 5 to 3.
    EXPECT_EQ(c.value(u("订水总数量")).toInt(), 3);
    EXPECT_EQ(c.value(u("订水总次数")).toInt(), 3);
    EXPECT_EQ(lines(), 1);
}

TEST_P(ReleaseTest, ADeliveredPaidOrVanishedLineIsNotReleasedAndNothingMoves)
{
    struct Case {
        QVariantMap columns;
        bool deleted;
        const char* message;
    };
    const QList<Case> cases{
        {{{u("发货完毕"), true}, {u("已发数量"), 2}}, false, "此单已经发货完毕，不能解除预约，您可以先进行退货后再进行解除预约"},
        {{{u("已发数量"), 1}}, false, "此单已经发货完毕，不能解除预约，您可以先进行退货后再进行解除预约"},
        {{{u("交款完毕"), true}}, false, "此单已经收款完毕，不能解除预约，您可以先进行退款后再进行解除预约"},
        {{{u("交款完毕"), true}, {u("收款方式"), u("预付款")}}, false,
         "此单已经收款完毕，不能解除预约，您可以先进行退款后再进行解除预约"},
        {{}, true, "此预约已被删除，请重新查询！！"},
    };
    Reminders r(db());
    for (const Case& c : cases) {
        const qint64 line = booked();
        // What the form saw was a line still open; another station has
        // since delivered, taken payment for or deleted it.
        ASSERT_TRUE(r.canRelease(line).ok);
        QVariantMap changes = c.columns;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            db().run(u("update 产品销售开票 set %1=:v where id=:id").arg(it.key()), {{"v", it.value()}, {"id", line}});
        if (c.deleted)
            db().run(u("delete from 产品销售开票 where id=:id"), {{"id", line}});
        const int linesBefore = lines();
        // The check now sees the change and gives the same message that release returns.
        EXPECT_EQ(r.canRelease(line).message, u(c.message));
        const Outcome o = r.release(line);
        EXPECT_FALSE(o.ok) << c.message;
        EXPECT_EQ(o.message, u(c.message));
        EXPECT_EQ(lines(), linesBefore);
        EXPECT_EQ(stock(), 10);
        EXPECT_EQ(customerRow(customer).value(u("订水总数量")).toInt(), 5);
        // Every line is cleared so each case starts from a single fresh booking.
        db().run(u("delete from 产品销售开票"));
    }
}

TS_BOTH_ENGINES(RemindersTest);
TS_BOTH_ENGINES(ReleaseTest);

} // namespace
} // namespace ts
