/*
 * Works out the figures of the hand-over slip for a period and renders them as an HTML printout.
 * lines() is a fixed table that maps each named ledger sum to the HandoverFigures member it fills.
 * compute() walks that table over one ledger summary and leaves whatever no line claims as other
 * income or other expenses. printout() lays the figures out in two columns and adds the station's
 * name and phone when they are set.
 */
#include "money/handover_slip.h"

#include "books/ledger.h"
#include "storage/dates.h"
#include "storage/db.h"

namespace ts::handover {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A caption cell with a full-width colon, then a right-aligned amount cell.
QString cell(const char* caption, Money value)
{
    return QStringLiteral("<td>") + str(caption) + str("：") + QStringLiteral("</td><td align=\"right\">")
           + value.toDisplayString() + QStringLiteral("</td>");
}

// Five cells per row: two for the left figure, a 24-pixel gap and two for the right. With no right
// caption, two empty cells keep the row at five, matching heading's colspan.
QString pair(const char* left, Money l, const char* right, Money r)
{
    return QStringLiteral("<tr>") + cell(left, l) + QStringLiteral("<td width=\"24\"></td>")
           + (right ? cell(right, r) : QStringLiteral("<td></td><td></td>")) + QStringLiteral("</tr>");
}

QString heading(const char* caption)
{
    return QStringLiteral("<tr><td colspan=\"5\"><b>") + str(caption) + str("：") + QStringLiteral("</b></td></tr>");
}

} // namespace

// Built once, on the first call. Each entry names a ledger sum, its side (income or expense) and
// the HandoverFigures member it fills.
const QList<HandoverLine>& lines()
{
    static const QList<HandoverLine> all{
        {"开单收款", "送水收款", true, "送水收款", &HandoverFigures::deliveries},
        {"水票销售", "水票销售", true, "水票销售", &HandoverFigures::ticketSales},
        {"收桶租金", "收桶租金", true, "桶租金收取", &HandoverFigures::bucketRent},
        {"收桶押金", "收桶押金", true, "租桶押金", &HandoverFigures::bucketDeposits},
        {"收饮水机租金", "收饮水机租金", true, "饮水机租金", &HandoverFigures::dispenserRent},
        {"收饮水机押金", "收饮水机押金", true, "收饮水机押金", &HandoverFigures::dispenserDeposits},
        {"饮水机清洗", "饮水机清洗", true, "饮水机清洗", &HandoverFigures::dispenserCleaning},
        {"退桶押金", "退桶押金", false, "桶押金返还", &HandoverFigures::bucketDepositsBack},
        {"退饮水机押金", "退饮水机押金", false, "返还饮水机押金", &HandoverFigures::dispenserDepositsBack},
        {"水票回收支出", "水票回收支出", false, "水票回收", &HandoverFigures::ticketsBoughtBack},
    };
    return all;
}

HandoverFigures compute(Db& db, const QDate& from, const QDate& to, const QDate& today)
{
    const LedgerSummary s = ledger::summarise(db, from, to);
    HandoverFigures f;
    f.income = s.income;
    f.expenses = s.expenses;
    f.balance = s.balance();
    // Other income and other expenses start at the totals and lose each named line's sum: 300 of
    // income less 250 named leaves 50 as other income.
    f.otherIncome = s.income;
    f.otherExpenses = s.expenses;
    for (const HandoverLine& l : lines()) {
        const Money sum = s.of(l.income, str(l.name));
        // Writes the sum through the line's member pointer.
        f.*(l.figure) = sum;
        (l.income ? f.otherIncome : f.otherExpenses) -= sum;
    }
    // Dispenser sales are summed from 产品销售开票 over `today` alone, whatever from and to are.
    f.dispenserSales = Money::fromVariant(
        db.scalar(QStringLiteral("select sum(实付货款) as cc from 产品销售开票 where 产品类型=:kind "
                                 "and 购物日期>=:d1 and 购物日期<:d2"),
                  {{QStringLiteral("kind"), str("饮水机")},
                   {QStringLiteral("d1"), dbDate(today)},
                   {QStringLiteral("d2"), dbDate(today.addDays(1))}}));
    return f;
}

printing::Printout printout(const HandoverFigures& f, const std::optional<Period>& period,
                           const printing::StationInfo& station)
{
    QString html;
    // The station's name and phone are HTML-escaped before they go into the markup.
    if (!station.name.isEmpty())
        html += QStringLiteral("<p align=\"center\">") + station.name.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("<h2 align=\"center\">") + str("业务交接单") + QStringLiteral("</h2>");
    // The period line appears only when a period is given.
    if (period)
        html += QStringLiteral("<p align=\"center\">") + str("从 ") + dbDate(period->from) + str(" 到 ")
                + dbDate(period->to) + QStringLiteral("</p>");
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">");
    html += pair("总收入", f.income, "总支出", f.expenses);
    html += heading("其中收入");
    html += pair("送水收款", f.deliveries, "水票销售", f.ticketSales);
    html += pair("收桶租金", f.bucketRent, "收桶押金", f.bucketDeposits);
    html += pair("收饮水机租金", f.dispenserRent, "收饮水机押金", f.dispenserDeposits);
    html += pair("饮水机销售", f.dispenserSales, "饮水机清洗", f.dispenserCleaning);
    html += pair("其他收入", f.otherIncome, nullptr, Money());
    html += heading("其中支出");
    html += pair("退饮水机押金", f.dispenserDepositsBack, "退桶押金", f.bucketDepositsBack);
    html += pair("水票回收支出", f.ticketsBoughtBack, "其他支出", f.otherExpenses);
    html += QStringLiteral("<tr><td colspan=\"5\"><hr/></td></tr>");
    html += pair("收支余额", f.balance, nullptr, Money());
    html += QStringLiteral("</table>");
    if (!station.phone.isEmpty())
        html += QStringLiteral("<p>") + str("电话：") + station.phone.toHtmlEscaped() + QStringLiteral("</p>");
    return {str("业务交接单"), html, QSizeF(148, 210), 10};
}

} // namespace ts::handover
