/*
 * Builds the parameterised statements behind the ticket and card query forms, plus one printout.
 * Each builder starts from "where 1=1", so every ticked criterion appends its own " and …" clause
 * together with its bind. Each returns a Query of statement text and binds for the caller to run.
 * cardSalesPrintout turns already-fetched rows into an HTML table for printing.
 */
#include "prepaid/prepaid_queries.h"

#include "printing/slip_text.h"
#include "storage/dates.h"

namespace ts::prepaid_queries {

namespace {

QString str(const char* s)
{
    // Converts the UTF-8 literals that carry the Chinese table and column names.
    return QString::fromUtf8(s);
}

// A period: from the start of `from` to the start of the day after `to`, so a
// row with a time of day on the last day is counted.
void period(QString& sql, Binds& b, const QString& column, const QDate& from, const QDate& to)
{
    // %1 is replaced in both places by the same column. For example, from and to both set to day D
    // bind D and D+1, so a row at any time on D is counted.
    sql += QStringLiteral(" and %1>=:from and %1<:to").arg(column);
    b.insert(str("from"), dbDate(from));
    b.insert(str("to"), dbDate(to.addDays(1)));
}

} // namespace

Query ticketSales(const SalesFilter& f)
{
    // "1=1" lets every criterion start with " and" whatever is ticked before it.
    QString sql = str("select * from 水票销售明细 where 1=1");
    Binds b;
    if (f.byCustomer) {
        sql += str(" and 客户编号=:bh");
        b.insert(str("bh"), f.customerId);
    }
    if (f.byDate)
        period(sql, b, str("时间"), f.from, f.to);
    // The free-tickets criterion needs no bind: it only adds a fixed test on the paid amount.
    if (f.freeOnly)
        sql += str(" and 实付货款=0");
    if (f.byProduct) {
        sql += str(" and 商品名称=:product");
        b.insert(str("product"), f.product);
    }
    // Ordered by time after all criteria, so "order by" always ends the statement.
    return {sql + str(" order by 时间"), b};
}

Query ticketBalances(const BalanceFilter& f)
{
    // Only the five columns the balance form shows are read, ordered by customer and then by row
    // id.
    QString sql = str("select id,客户编号,客户名称,产品名称,还剩数量 from 客户水票总表 where 1=1");
    Binds b;
    if (f.byCustomer) {
        sql += str(" and 客户编号=:bh");
        b.insert(str("bh"), f.customerId);
    }
    if (f.byProduct) {
        sql += str(" and 产品名称=:product");
        b.insert(str("product"), f.product);
    }
    return {sql + str(" order by 客户编号,id"), b};
}

Query ticketTakeBacks(const TakeBackFilter& f)
{
    QString sql = str("select * from 水票回收表 where 1=1");
    Binds b;
    if (f.byDate)
        period(sql, b, str("日期"), f.from, f.to);
    if (f.byEmployee) {
        sql += str(" and 收票人=:employee");
        b.insert(str("employee"), f.employee);
    }
    // Ordered by date and then by the time text stored beside it.
    return {sql + str(" order by 日期,时间"), b};
}

Query ticketTracking(const TrackingFilter& f)
{
    QString sql = str("select * from 水票跟踪 where 1=1");
    Binds b;
    if (f.byBuyer) {
        // The escape clause follows the placeholder, and the bound value is containsPattern's
        // pattern for the buyer, so the typed text matches anywhere in 购买人.
        sql += str(" and 购买人 like :buyer") + QLatin1String(kLikeEscape);
        b.insert(str("buyer"), containsPattern(f.buyer));
    }
    if (f.byDocument) {
        sql += str(" and 单据编号 like :document") + QLatin1String(kLikeEscape);
        b.insert(str("document"), containsPattern(f.document));
    }
    return {sql + str(" order by 购买时间,水票号码"), b};
}

Query ticketStock()
{
    // No criteria, so the bind list is empty.
    return {str("select 商品名称,数量 from 水票库存表 order by 商品名称"), {}};
}

Query cardSales(const CardSalesFilter& f)
{
    QString sql = str("select * from 水卡销售明细 where 1=1");
    Binds b;
    if (f.byCustomer) {
        sql += str(" and 客户编号=:bh");
        b.insert(str("bh"), f.customerId);
    }
    if (f.byDate)
        period(sql, b, str("时间"), f.from, f.to);
    return {sql + str(" order by 时间"), b};
}

printing::Printout cardSalesPrintout(const Rows& rows)
{
    const QString title = str("水卡销售查询");
    // The same names serve as the headers and as the keys each cell is read by.
    const QStringList columns{str("客户编号"), str("客户名称"), str("商品名称"), str("购买数量"), str("时间")};
    QString body = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                  "style=\"border-collapse:collapse\"><thead><tr>");
    for (const QString& c : columns)
        body += QStringLiteral("<th>") + printing::html(c) + QStringLiteral("</th>");
    body += QStringLiteral("</tr></thead>");
    for (int r = 0; r < rows.size(); ++r) {
        body += QStringLiteral("<tr>");
        for (const QString& c : columns) {
            const QVariant v = rows.value(r, c);
            // The quantity cell is right-aligned. 时间 goes through dateText and every other cell
            // through fieldText, and each cell text passes through printing::html.
            body += (c == str("购买数量") ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) +
                    printing::html(c == str("时间") ? dateText(v) : printing::fieldText(v)) + QStringLiteral("</td>");
        }
        body += QStringLiteral("</tr>");
    }
    body += QStringLiteral("</table>");
    const QString html = QStringLiteral("<html><body style=\"font-size:10pt\"><h2 align=\"center\">") +
                         printing::html(title) + QStringLiteral("</h2>") + body + QStringLiteral("</body></html>");
    // The page size is given as 210 by 297, the A4 portrait size the header names.
    return {title, html, QSizeF(210, 297), 12};
}

Query cardBalances(qint64 customerId)
{
    // Any id of 0 or below lists every customer's cards.
    if (customerId > 0)
        return {str("select * from 客户水卡总表 where 客户编号=:bh order by 产品名称"), {{str("bh"), customerId}}};
    return {str("select * from 客户水卡总表 order by 客户编号,产品名称"), {}};
}

Query prepayments(const PrepaymentFilter& f)
{
    QString sql = str("select * from 预付款流水帐 where 1=1");
    Binds b;
    if (f.byName) {
        // Unlike the redemption filter, the name here is matched anywhere in 客户姓名.
        sql += str(" and 客户姓名 like :name") + QLatin1String(kLikeEscape);
        b.insert(str("name"), containsPattern(f.name));
    }
    if (f.byDate)
        period(sql, b, str("操作时间"), f.from, f.to);
    return {sql + str(" order by 操作时间"), b};
}

Query redemptions(const RedemptionFilter& f)
{
    QString sql = str("select * from 积分兑换记录 where 1=1");
    Binds b;
    if (f.byDate)
        period(sql, b, str("兑换日期"), f.from, f.to);
    if (f.byName) {
        // An exact match on the name, not a pattern.
        sql += str(" and 客户姓名=:name");
        b.insert(str("name"), f.name);
    }
    if (f.byGift) {
        sql += str(" and 兑换礼品=:gift");
        b.insert(str("gift"), f.gift);
    }
    return {sql + str(" order by 兑换日期"), b};
}

} // namespace ts::prepaid_queries
