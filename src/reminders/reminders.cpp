#include "reminders/reminders.h"

#include "books/order_events.h"
#include "books/stock_totals.h"
#include "customers/customer_accounts.h"
#include "orders/order_lines.h"
#include "session/clock.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/typed_input.h"

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

int whole(const QVariant& v)
{
    return v.isNull() ? 0 : v.toInt();
}

// Timer4 counts its interval in milliseconds in an int: a little over 35,000
// minutes fit; a day is as long as anyone waits between two booking checks.
constexpr int kMostIntervalMinutes = 1440;

} // namespace

Reminders::Settings Reminders::settings()
{
    Settings s;
    const Rows overdue = db_.select(QStringLiteral("select 超时天数,包含未订水 from 未订水提醒天数 limit 1"));
    if (!overdue.isEmpty()) {
        s.overdueDays = whole(overdue.value(0, 0));
        s.includeNeverOrdered = overdue.value(0, 1).toBool();
    }
    const Rows booking = db_.select(QStringLiteral("select 提前分钟,间隔分钟 from 预约设置 limit 1"));
    if (!booking.isEmpty()) {
        s.bookingMinutes = whole(booking.value(0, 0));
        s.bookingInterval = whole(booking.value(0, 1));
    }
    s.cleaningDays = whole(db_.scalar(QStringLiteral("select 天数 from 饮水机清洗提醒 limit 1")));
    return s;
}

Reminders::Saved Reminders::save(const SettingsInput& in)
{
    Saved saved;
    // Every input is read before anything is written: an interval of 0
    // refused after the first setting was stored would leave the settings
    // half changed while the operator is told nothing was set.
    int overdueDays = 0;
    if (in.overdueOn) {
        const Typed<int> d = typed::count(in.overdueDays, {str("超时天数"), 0});
        if (!d)
            return {d.refusal(), {}};
        overdueDays = *d;
    }
    int minutes = 0;
    int interval = 0;
    if (in.bookingOn) {
        const Typed<int> m = typed::count(in.bookingMinutes, {str("提前分钟"), 0});
        if (!m)
            return {m.refusal(), {}};
        const Typed<int> i = typed::count(in.bookingInterval, {str("间隔分钟"), 0, kMostIntervalMinutes});
        if (!i)
            return {i.refusal(), {}};
        if (*i == 0)
            return {Outcome::refused(str("间隔时间不能设置为0分钟！！")), {}};
        minutes = *m;
        interval = *i;
    }
    int cleaningDays = 0;
    if (in.cleaningOn) {
        const Typed<int> d = typed::count(in.cleaningDays, {str("天数"), 0});
        if (!d)
            return {d.refusal(), {}};
        cleaningDays = *d;
    }

    db_.write([&] {
        if (in.overdueOn)
            db_.run(QStringLiteral("update 未订水提醒天数 set 超时天数=:days,包含未订水=:never"),
                    {{QStringLiteral("days"), overdueDays}, {QStringLiteral("never"), in.includeNeverOrdered}});
        else
            db_.run(QStringLiteral("update 未订水提醒天数 set 超时天数=0"));
        if (in.bookingOn)
            db_.run(QStringLiteral("update 预约设置 set 提前分钟=:minutes,间隔分钟=:interval"),
                    {{QStringLiteral("minutes"), minutes}, {QStringLiteral("interval"), interval}});
        else
            db_.run(QStringLiteral("update 预约设置 set 提前分钟=0"));
        db_.run(QStringLiteral("update 饮水机清洗提醒 set 天数=:days"), {{QStringLiteral("days"), cleaningDays}});
    });
    saved.outcome = Outcome::done(str("设置完毕！！"));
    if (in.bookingOn)
        saved.bookingInterval = interval;
    return saved;
}

Query Reminders::overdueCustomers(int days, bool includeNeverOrdered) const
{
    // A date-only bound: a last order at any time of that day is not before
    // it, whatever time of day the stored value carries.
    const QString order = QStringLiteral("客户地区,小区域,最后订水时间,id");
    QString sql = QStringLiteral(
                      "select row_number() over (order by %1) as 序号,id,手工编码,客户类型,客户地区,小区域,客户姓名,"
                      "联系电话,联系地址,最后订水时间,客户单位,身份证号,生日 from 客户资料 where 最后订水时间<:before")
                      .arg(order);
    if (includeNeverOrdered)
        sql += QStringLiteral(" or 最后订水时间 is null");
    sql += QStringLiteral(" order by ") + order;
    return {sql, {{QStringLiteral("before"), dbDate(clock::today().addDays(-days))}}};
}

Query Reminders::dueBookings(int minutes) const
{
    const QDateTime now = clock::now();
    return {QStringLiteral("select id,时间,预约时间,单据编号,客户姓名,电话,地址,产品名称,销售单价,数量,实付货款,配送工,"
                           "交款完毕 from 产品销售开票 where 预约时间>=:from and 预约时间<=:to and 是否预约=:yes and "
                           "发货完毕=:no order by 预约时间,id"),
            {{QStringLiteral("from"), dbDateTime(now)},
             {QStringLiteral("to"), dbDateTime(now.addSecs(qint64(minutes) * 60))},
             {QStringLiteral("yes"), true},
             {QStringLiteral("no"), false}}};
}

Query Reminders::cleaningDue() const
{
    // The whole of today, so that a date stored with a time of day still counts.
    const QDate today = clock::today();
    return {QStringLiteral("select id,客户类型,客户地区,联系电话,客户姓名,联系地址,小区域,最后订水时间,手工编码,备用1,"
                           "洗机频率,最后洗机时间,下次洗机时间 from 客户资料 where 下次洗机时间>=:day and "
                           "下次洗机时间<:next order by 客户地区,小区域,id"),
            {{QStringLiteral("day"), dbDate(today)}, {QStringLiteral("next"), dbDate(today.addDays(1))}}};
}

Query Reminders::bookings(std::optional<QDate> from, std::optional<QDate> to) const
{
    QString sql = QStringLiteral(
        "select id,单据编号,客户姓名,产品名称,数量,电话,区域,小区域,地址,销售单价,已发数量,配送工,实付货款,应付货款,"
        "预约时间,时间,收款方式,发货完毕,交款完毕,库房名称 from 产品销售开票 where 是否预约=:yes");
    Binds b{{QStringLiteral("yes"), true}};
    if (from && to) {
        sql += QStringLiteral(" and 时间>=:from and 时间<:to");
        b.insert(QStringLiteral("from"), dbDate(*from));
        b.insert(QStringLiteral("to"), dbDate(to->addDays(1)));
    }
    sql += QStringLiteral(" order by 时间,id");
    return {sql, b};
}

namespace {

Rows readLine(Db& db, qint64 line)
{
    return db.select(QStringLiteral("select 单据编号,产品名称,库房名称,数量,应付货款,客户编号,发货完毕,已发数量,交款完毕,"
                                    "售前库存 from 产品销售开票 where id=:id"),
                     {{QStringLiteral("id"), line}});
}

} // namespace

Outcome Reminders::checkLine(const Rows& line) const
{
    if (line.isEmpty())
        return Outcome::refused(str("此预约已被删除，请重新查询！！"));
    // A line partly sent out is as good as delivered: its goods are on the road.
    if (line.value(0, str("发货完毕")).toBool() || whole(line.value(0, str("已发数量"))) != 0)
        return Outcome::refused(str("此单已经发货完毕，不能解除预约，您可以先进行退货后再进行解除预约"));
    if (line.value(0, str("交款完毕")).toBool())
        return Outcome::refused(str("此单已经收款完毕，不能解除预约，您可以先进行退款后再进行解除预约"));
    return Outcome::done();
}

Outcome Reminders::canRelease(qint64 line)
{
    return checkLine(readLine(db_, line));
}

Outcome Reminders::release(qint64 line)
{
    return db_.write([&]() -> Outcome {
        // The line is this operation's from here on: another station that
        // delivers or takes payment for it waits, or has already done so
        // and is seen below.
        orderLines::lockLines(db_, {line});
        const Rows l = readLine(db_, line);
        if (Outcome check = checkLine(l); !check)
            return check;
        const QString document = l.text(0, str("单据编号"));
        const QString product = l.text(0, str("产品名称"));
        const QString warehouse = l.text(0, str("库房名称"));
        const qint64 units = whole(l.value(0, str("数量")));
        const Money due = Money::fromVariant(l.value(0, str("应付货款")));
        const QVariant customer = l.value(0, str("客户编号"));

        if (!orderLines::cancel(db_, line))
            return Outcome::refused(str("此单已经发货完毕，不能解除预约，您可以先进行退货后再进行解除预约"));
        // Only what the order took when it was confirmed goes back: a line
        // entered where the warehouse had no row for the product took nothing.
        if (!l.value(0, str("售前库存")).isNull() && !stock::putBack(db_, warehouse, product, units))
            return Outcome::refused(product + str("在") + warehouse + str("的库存数量超出范围，本次操作没有保存"));
        if (!customer.isNull()) {
            AccountMove m;
            m.units = -units;
            m.total = -due;
            // The order is gone from his count once its last line is.
            const bool lastLine = db_.scalar(QStringLiteral("select count(*) from 产品销售开票 where 单据编号=:doc"),
                                             {{QStringLiteral("doc"), document}})
                                      .toLongLong() == 0;
            m.orders = lastLine ? -1 : 0;
            // A customer deleted since has no totals to correct.
            customers::move(db_, customer.toLongLong(), m);
        }
        OrderEvents::announce(db_);
        return Outcome::done();
    });
}

} // namespace ts
