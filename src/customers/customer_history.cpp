/*
 * Builds the read-only queries and printouts of a customer's history window, plus two ranking
 * reports over the order lines in 产品销售开票. The table kPages maps each Page to its table, an
 * optional date column and a print title. page() turns a page and a period into a Query (SQL text
 * plus binds) for the caller to run, and printout() turns the rows it gets back into a list sheet.
 * summary() is the only member that runs SQL itself, through db_. PurchaseStatistics builds its
 * queries the same way, with grouping and sums done in SQL.
 */
#include "customers/customer_history.h"

#include "storage/dates.h"
#include "storage/db.h"

namespace ts {

namespace {

// The SQL, field names and titles here are UTF-8 literals. Each one is converted to a QString
// through this helper.
QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// One page of the history window: the table it reads whole for the customer, the column its period
// filters on, and the title printed after the customer's name.
struct PageDef {
    CustomerHistory::Page page;
    const char* table;
    const char* dateColumn;  // nullptr: the page ignores the period
    const char* printTitle;
};

// The order page and its summary are built apart; the rest are one table
// each, read whole for the customer.
const PageDef kPages[] = {
    {CustomerHistory::Page::Orders, "产品销售开票", "购物日期", "订水记录"},
    {CustomerHistory::Page::OrderSummary, "产品销售开票", nullptr, "订水记录汇总"},
    {CustomerHistory::Page::Tickets, "水票销售明细", "时间", "购买水票记录"},
    {CustomerHistory::Page::RentTotals, "出租桶", "时间", "租桶总帐"},
    {CustomerHistory::Page::RentJournal, "出租桶明细", "时间", "租桶流水帐"},
    {CustomerHistory::Page::RentReturns, "回收桶", "回收桶时间", "回收桶流水帐"},
    {CustomerHistory::Page::LoanTotals, "欠桶", "时间", "借桶总帐"},
    {CustomerHistory::Page::LoanJournal, "欠桶明细表", "时间", "借桶流水帐"},
    {CustomerHistory::Page::LoanReturns, "还桶", "时间", "还桶流水帐"},
    {CustomerHistory::Page::DispenserSales, "饮水机销售", "销售日期", "饮水机购买记录"},
    {CustomerHistory::Page::DispenserLoanTotals, "饮水机租借表", "日期", "饮水机租借总帐"},
    {CustomerHistory::Page::DispenserLoanJournal, "饮水机租借明细表", "日期", "饮水机租借流水帐"},
    {CustomerHistory::Page::DispenserReturns, "饮水机归还明细表", "归还日期", "饮水机归还流水帐"},
    {CustomerHistory::Page::WaterCards, "客户水卡总表", nullptr, "水卡详细情况"},
};

// Linear scan of kPages. A page missing from the table would get the first entry, the Orders page.
const PageDef& def(CustomerHistory::Page p)
{
    for (const PageDef& d : kPages)
        if (d.page == p)
            return d;
    return kPages[0];
}

// The fixed column order of the Orders grid and printout. Every other page shows whatever columns
// its query returns.
const char* const kOrderColumns[] = {"购物日期", "时间", "单据编号", "订水间隔天数", "产品名称", "销售单价", "数量",
                                     "实付货款", "实付票数", "回桶名称", "回桶数量", "借桶数", "租桶数", "租桶押金",
                                     "配送工", "提成", "收款方式", "签单数", "签单人姓名", "结算日期", "签单日期"};

// From the start of the first day to the start of the day after the last.
void period(QString& sql, Binds& b, const QString& column, const QDate& from, const QDate& to)
{
    // The column name is spliced in with arg and only ever comes from kPages or a literal.
    // Example: a one-day period D to D binds D and D+1, so a row at 23:59 on D counts and one at
    // 00:00 on D+1 does not. The fixed bind names sj1 and sj2 allow one period per statement.
    sql += QStringLiteral(" and %1>=:sj1 and %1<:sj2").arg(column);
    b.insert(QStringLiteral("sj1"), dbDate(from));
    b.insert(QStringLiteral("sj2"), dbDate(to.addDays(1)));
}

} // namespace

QList<CustomerHistory::Page> CustomerHistory::pages()
{
    // The pages in kPages order.
    QList<Page> all;
    for (const PageDef& d : kPages)
        all << d.page;
    return all;
}

CustomerHistory::Summary CustomerHistory::summary(qint64 customerId)
{
    Summary s;
    const Binds id{{QStringLiteral("bh"), customerId}};
    // found stays false when the customer row is gone. The unit and order totals below are still
    // read from the order lines.
    const Rows c = db_.select(str("select 客户姓名,联系电话,联系地址,最后订水时间 from 客户资料 where id=:bh"), id);
    if (!c.isEmpty()) {
        s.found = true;
        s.name = c.text(0, str("客户姓名"));
        s.phone = c.text(0, str("联系电话"));
        s.address = c.text(0, str("联系地址"));
        s.lastOrder = c.text(0, str("最后订水时间"));
    }
    // coalesce gives 0 units when there are no lines. count(distinct 单据编号) counts documents, so
    // one order with three product lines counts as 1.
    const Rows t = db_.select(str("select coalesce(sum(数量),0) as 桶数,count(distinct 单据编号) as 次数 "
                                  "from 产品销售开票 where 客户编号=:bh"),
                              id);
    // Columns are read by position: 0 is 桶数 and 1 is 次数.
    s.units = t.value(0, 0).toLongLong();
    s.orders = t.value(0, 1).toLongLong();
    return s;
}

Query CustomerHistory::page(Page p, qint64 customerId, const HistoryPeriod& when)
{
    const PageDef& d = def(p);
    Binds b{{QStringLiteral("bh"), customerId}};
    // The summary ignores the period and groups all of the customer's lines by product, summing
    // the quantity.
    if (p == Page::OrderSummary)
        return {str("select 产品名称,sum(数量) as 总数量 from 产品销售开票 where 客户编号=:bh "
                    "group by 产品名称 order by 产品名称"),
                b};
    // The table name comes from kPages. Only the customer number is bound.
    QString sql = str("select * from ") + str(d.table) + str(" where 客户编号=:bh");
    // A page with no date column, or a period with all set, gets no date filter.
    if (d.dateColumn && !when.all)
        period(sql, b, str(d.dateColumn), when.from, when.to);
    // The journals have no id: their rows keep the order of their dates.
    if (p == Page::Orders)
        sql += str(" order by 购物日期,单据编号,id");
    else if (d.dateColumn)
        sql += str(" order by ") + str(d.dateColumn);
    else
        sql += str(" order by 产品名称");
    return {sql, b};
}

// Only Orders has a fixed column list. For every other page the empty result tells printout to
// take the columns from the rows.
QStringList CustomerHistory::shownFields(Page p)
{
    QStringList fields;
    if (p == Page::Orders)
        for (const char* c : kOrderColumns)
            fields << str(c);
    return fields;
}

// Only the quantity columns get a total: 数量 on the order journal and 总数量 on the product summary.
QStringList CustomerHistory::summedFields(Page p)
{
    switch (p) {
    case Page::Orders: return {str("数量")};
    case Page::OrderSummary: return {str("总数量")};
    default: return {};
    }
}

QString CustomerHistory::printTitle(Page p)
{
    return str(def(p).printTitle);
}

QString CustomerHistory::periodText(const HistoryPeriod& when)
{
    // Both ends are formatted by dbDate and joined with a single '-'.
    return when.all ? str("全部时间") : dbDate(when.from) + QLatin1Char('-') + dbDate(when.to);
}

printing::Printout CustomerHistory::printout(Page p, const QString& customerName, const HistoryPeriod& when,
                                             const Rows& rows)
{
    printing::ListSheet s;
    // The customer's name is followed directly by the page title, with no separator.
    s.title = customerName + printTitle(p);
    // The product summary and the cards are of all time whatever period the
    // window shows.
    s.subtitle = p == Page::OrderSummary || p == Page::WaterCards ? str("全部时间") : periodText(when);
    QStringList fields = shownFields(p);
    if (fields.isEmpty())
        fields = rows.fields();
    const QStringList summed = summedFields(p);
    for (const QString& f : fields)
        s.columns.append({f, f, summed.contains(f)});
    // More than 8 columns print landscape, so the Orders page with its 21 fixed columns always
    // does.
    s.landscape = fields.size() > 8;
    return printing::listPrintout(s, rows);
}

Query PurchaseStatistics::customerRanking(const CustomerFilter& f)
{
    // where 1=1 lets every filter below append with " and". Unlike a history page, the period is
    // always applied here.
    QString sql = str("select 客户编号,客户姓名,sum(数量) as 总数量,电话,地址,客户类型,sum(实付货款) as 总金额 "
                      "from 产品销售开票 where 1=1");
    Binds b;
    period(sql, b, str("购物日期"), f.from, f.to);
    if (f.byName) {
        // The name goes through containsPattern, and kLikeEscape is appended right after the like,
        // so the pattern and its escaping come from those two together.
        sql += str(" and 客户姓名 like :name") + QLatin1String(kLikeEscape);
        b.insert(QStringLiteral("name"), containsPattern(f.name));
    }
    if (f.byType) {
        sql += str(" and 客户类型=:type");
        b.insert(QStringLiteral("type"), f.type);
    }
    if (f.byProduct) {
        sql += str(" and 产品名称=:product");
        b.insert(QStringLiteral("product"), f.product);
    }
    // Grouping also by name, phone, address and type means a customer whose lines differ in any of
    // these appears on more than one row. The customer number breaks ties in the amount.
    sql += str(" group by 客户编号,客户姓名,电话,地址,客户类型 order by 总金额 desc,客户编号");
    return {sql, b};
}

printing::Printout PurchaseStatistics::customerRankingPrintout(const Rows& rows, const QDate& from, const QDate& to)
{
    printing::ListSheet s;
    s.title = str("客户购买汇总");
    s.subtitle = str("时间从") + dbDate(from) + str("到") + dbDate(to);
    // Each pair is a field name and its printed heading, and true marks a column with a total. 总金额
    // and 客户类型 are selected but not printed.
    s.columns = {{str("客户编号"), str("客户编号")},
                 {str("客户姓名"), str("客户姓名")},
                 {str("电话"), str("客户电话")},
                 {str("地址"), str("客户地址")},
                 {str("总数量"), str("购买数量"), true}};
    return printing::listPrintout(s, rows);
}

Query PurchaseStatistics::workerCommissions(const QDate& from, const QDate& to)
{
    // A worker whose paid lines carry no commission is left out, however
    // much he delivered: a null sum is not <> 0 either.
    QString sql = str("select * from (select 配送工,sum(数量) as 数量,sum(应付货款) as 金额,sum(提成) as 提成 "
                      "from 产品销售开票 where 交款完毕=:paid");
    // Only lines whose 交款完毕 is true are counted.
    Binds b{{QStringLiteral("paid"), true}};
    period(sql, b, str("购物日期"), from, to);
    // A worker whose positive and negative commissions sum to exactly 0 is also left out. Ties in
    // units are ordered by worker name.
    sql += str(" group by 配送工) a where 提成<>0 order by 数量 desc,配送工");
    return {sql, b};
}

printing::Printout PurchaseStatistics::workerCommissionsPrintout(const Rows& rows, const QDate& from, const QDate& to)
{
    printing::ListSheet s;
    s.title = str("配送提成查询");
    s.subtitle = str("时间从") + dbDate(from) + str("到") + dbDate(to);
    s.columns = {{str("配送工"), str("配送工")},
                 {str("数量"), str("桶数"), true},
                 {str("金额"), str("金额"), true},
                 {str("提成"), str("提成"), true}};
    return printing::listPrintout(s, rows);
}

} // namespace ts
