#pragma once

#include "printing/order_note.h"
#include "printing/printout.h"
#include "storage/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace ts {

class Db;

// 业务交接单: the money that went in and out over a period, by kind, for
// handing over the till at the end of a shift or a day.
struct HandoverFigures {
    Money income;    // 总收入
    Money expenses;  // 总支出 (negative)
    Money balance;   // 收支余额
    Money deliveries;         // 送水收款 (开单收款 on screen)
    Money ticketSales;        // 水票销售
    Money bucketRent;         // 收桶租金
    Money bucketDeposits;     // 收桶押金
    Money dispenserRent;      // 收饮水机租金
    Money dispenserDeposits;  // 收饮水机押金
    Money dispenserCleaning;  // 饮水机清洗
    Money otherIncome;        // 其他收入
    Money bucketDepositsBack;     // 退桶押金
    Money dispenserDepositsBack;  // 退饮水机押金
    Money ticketsBoughtBack;      // 水票回收支出
    Money otherExpenses;          // 其他支出
    // 饮水机销售: today's dispenser sales whatever the period, for
    // information; they are part of the delivery receipts already.
    Money dispenserSales;
};

// One figure of the slip that is the sum of one ledger name.
struct HandoverLine {
    const char* screen;   // caption on the window, without its colon
    const char* printed;  // caption on the printout, without its colon
    bool income;          // 资金类型
    const char* name;     // 资金名称
    Money HandoverFigures::* figure;
};

namespace handover {

// The figures the ledger sums by name, in the order they are taken away
// from the totals to leave 其他收入 and 其他支出.
const QList<HandoverLine>& lines();

// The figures of the days from `from` to `to`, both included (a row with a
// time of day on `to` counts), and the dispenser sales of `today`.
HandoverFigures compute(Db& db, const QDate& from, const QDate& to, const QDate& today);

// The period the printout names under its title.
struct Period {
    QDate from;
    QDate to;
};

// "业务交接单" on A5: the station's name above the title, "从 … 到 …" under it
// when a query gave the period, then every figure with its printed caption.
printing::Printout printout(const HandoverFigures& f, const std::optional<Period>& period,
                           const printing::StationInfo& station);

} // namespace handover

} // namespace ts
