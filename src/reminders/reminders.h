#pragma once

#include "storage/outcome.h"
#include "storage/rows.h"

#include <QDate>
#include <QString>

#include <optional>

namespace ts {

class Db;

// The three reminders of the station (customers overdue for an order, booked
// deliveries falling due, dispensers due for cleaning), their settings, and
// the release of a booking from the booking list.
class Reminders {
public:
    explicit Reminders(Db& db) : db_(db) {}

    // The three settings rows as stored. 0 switches a reminder off.
    struct Settings {
        int overdueDays = 0;             // 未订水提醒天数.超时天数
        bool includeNeverOrdered = false;  // 未订水提醒天数.包含未订水
        int bookingMinutes = 0;          // 预约设置.提前分钟
        int bookingInterval = 0;         // 预约设置.间隔分钟
        int cleaningDays = 0;            // 饮水机清洗提醒.天数
    };
    Settings settings();

    // What the settings form shows: each group's box and its inputs as typed.
    struct SettingsInput {
        bool overdueOn = false;
        QString overdueDays;
        bool includeNeverOrdered = false;
        bool bookingOn = false;
        QString bookingMinutes;
        QString bookingInterval;
        bool cleaningOn = false;
        QString cleaningDays;
    };
    struct Saved {
        Outcome outcome;
        // The repeating booking check: its new minutes while the reminder is
        // on, none when it was switched off.
        std::optional<int> bookingInterval;
    };
    // Reads every input first and writes the three settings together, so a
    // refused input leaves all three as they were. "设置完毕！！".
    Saved save(const SettingsInput& in);

    // Customers whose last order is before today minus `days` days, and with
    // `includeNeverOrdered` those who never ordered, by district, sub-district
    // and last order; 序号 numbers them in that order.
    Query overdueCustomers(int days, bool includeNeverOrdered) const;
    // Bookings not yet delivered whose time falls from now to now plus
    // `minutes` minutes, both ends included, to the second.
    Query dueBookings(int minutes) const;
    // Customers whose next dispenser cleaning falls on today.
    Query cleaningDue() const;
    // Every booked line; with a period, those entered from `from` to `to`
    // (whole days).
    Query bookings(std::optional<QDate> from = {}, std::optional<QDate> to = {}) const;

    // Whether the line's booking may be released, as it stands now: the
    // refusal the operator is shown before he is asked.
    Outcome canRelease(qint64 line);
    // 解除预约: the line goes, its stock back to the warehouse it was taken
    // from, the customer's totals without it, in one transaction that checks
    // the line again as it stands then.
    Outcome release(qint64 line);

private:
    Outcome checkLine(const Rows& line) const;

    Db& db_;
};

} // namespace ts
