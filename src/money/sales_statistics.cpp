#include "money/sales_statistics.h"

#include "printing/slip_text.h"
#include "storage/dates.h"
#include "storage/db.h"

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// The order date of the period, half-open at its end: 购物日期 may carry a
// time of day, and `between` on the last day's date would miss it while
// taking in a line stamped at midnight after.
void period(QString& sql, Binds& b, const QDate& from, const QDate& to)
{
    sql += str(" 购物日期>=:rq1 and 购物日期<:rq2");
    b.insert(QStringLiteral("rq1"), dbDate(from));
    b.insert(QStringLiteral("rq2"), dbDate(to.addDays(1)));
}

// The typed name, type and product are bound, never pasted: a name such as
// O'Neil or 100% stays what it is.
void criteria(QString& sql, Binds& b, const SalesStatistics::OrderCriteria& c, bool withProduct)
{
    if (c.freeOnly)
        sql += str(" and 销售单价=0");
    if (c.byName) {
        sql += str(" and 客户姓名=:name");
        b.insert(QStringLiteral("name"), c.name);
    }
    if (c.paidInMoney)
        sql += str(" and 实付货款<>0");
    if (c.paidInTickets)
        sql += str(" and 实付票数<>0");
    if (c.byType) {
        sql += str(" and 产品类型=:type");
        b.insert(QStringLiteral("type"), c.type);
    }
    if (withProduct && c.byProduct) {
        sql += str(" and 产品名称=:product");
        b.insert(QStringLiteral("product"), c.product);
    }
}

const char* const kOrderFields =
    "单据编号,购物日期,客户姓名,产品名称,数量,实付票数,实付货款,配送工,提成,签单数,签单人姓名,操作员,回桶名称,"
    "回桶数量,借桶数,租桶数,租桶押金";

} // namespace

Query SalesStatistics::productSales(const QDate& from, const QDate& to)
{
    QString sql = str("select 产品名称,sum(数量) as 总数量 from 产品销售开票 where");
    Binds b;
    period(sql, b, from, to);
    sql += str(" group by 产品名称 order by sum(应付货款) desc,产品名称");
    return {sql, b};
}

Rows SalesStatistics::productSalesRows(const QDate& from, const QDate& to)
{
    return db_.select(productSales(from, to));
}

ChartSeries SalesStatistics::chart(const Rows& rows, const QString& labelField, const QString& valueField)
{
    ChartSeries series;
    const int label = rows.column(labelField);
    const int value = rows.column(valueField);
    if (label < 0 || value < 0)
        return series;
    for (int i = 0; i < rows.size(); ++i)
        series.append({printing::fieldText(rows.value(i, label)), rows.value(i, value).toLongLong()});
    return series;
}

Query SalesStatistics::orders(const OrderCriteria& c)
{
    QString sql = str("select ") + str(kOrderFields) + str(" from 产品销售开票 where");
    Binds b;
    period(sql, b, c.from, c.to);
    criteria(sql, b, c, true);
    return {sql + str(" order by 购物日期,单据编号,id"), b};
}

ChartSeries SalesStatistics::unitsBy(const OrderCriteria& c, const QString& field)
{
    QString sql = str("select ") + field + str(" as 标签,sum(数量) as 总数量 from 产品销售开票 where");
    Binds b;
    period(sql, b, c.from, c.to);
    criteria(sql, b, c, false);
    sql += str(" group by ") + field + str(" order by ") + field;
    return chart(db_.select(sql, b), str("标签"), str("总数量"));
}

ChartSeries SalesStatistics::unitsByProduct(const OrderCriteria& c)
{
    return unitsBy(c, str("产品名称"));
}

ChartSeries SalesStatistics::unitsByDate(const OrderCriteria& c)
{
    // By the day: a line stamped with a time of day belongs to its date's
    // bar, not to a bar of its own. Both engines give the stored form
    // "yyyy-MM-dd hh:mm:ss" when the column is read as text.
    return unitsBy(c, str("substr(cast(购物日期 as varchar(30)),1,10)"));
}

QStringList SalesStatistics::orderExportFields()
{
    QStringList fields = str(kOrderFields).split(QLatin1Char(','));
    fields.removeLast();
    return fields;
}

printing::Printout SalesStatistics::productSalesPrintout(const Rows& rows, const QDate& from, const QDate& to,
                                                         const QByteArray& chartPng)
{
    printing::ListSheet s;
    s.title = str("产品销售统计");
    s.subtitle = str("时间从") + dbDate(from) + str("到") + dbDate(to);
    s.columns = {{str("产品名称"), str("产品名称")}, {str("总数量"), str("总数量"), true}};
    s.chartPng = chartPng;
    return printing::listPrintout(s, rows);
}

printing::Printout SalesStatistics::ordersPrintout(const Rows& rows, const QDate& from, const QDate& to,
                                                   const QByteArray& chartPng)
{
    printing::ListSheet s;
    s.title = str("订单查询");
    s.subtitle = str("时间从") + dbDate(from) + str("到") + dbDate(to);
    for (const char* f : {"单据编号", "购物日期", "客户姓名", "产品名称", "数量", "实付票数", "实付货款", "配送工",
                          "提成", "签单数", "签单人姓名", "操作员"}) {
        const QString field = str(f);
        const bool summed = field == str("数量") || field == str("实付票数") || field == str("实付货款")
                            || field == str("提成") || field == str("签单数");
        s.columns.append({field, field, summed});
    }
    s.chartPng = chartPng;
    s.landscape = true;
    return printing::listPrintout(s, rows);
}

} // namespace ts
