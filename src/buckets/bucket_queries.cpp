/*
 * Builds the parameterised SQL that the bucket and dispenser windows run, each returned as a Query
 * of statement text plus named binds for the caller to execute. Date ranges go through inPeriod or
 * period, which bind the first day as an inclusive lower bound and the day after `to` as an
 * exclusive upper bound, so the last day is counted in full. Filters with optional criteria start
 * from "where 1=1" so that each ticked criterion can be appended with " and". Typed search text
 * passes through contains, which trims it and turns it into a substring LIKE pattern.
 */
#include "buckets/bucket_queries.h"

#include "storage/dates.h"

namespace ts::bucket_queries {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// Column and order are pasted into the statement as they are, so they must be column lists and
// never typed text. A one-day period, with from equal to to, covers the start of that day up to
// the start of the next.
Query inPeriod(const QString& select, const QString& column, const Period& p, const QString& order)
{
    return {select + QStringLiteral(" where %1>=:from and %1<:to order by %2").arg(column, order),
            {{str("from"), dbDate(p.from)}, {str("to"), dbDate(p.to.addDays(1))}}};
}

// Appends to a statement that already has a where clause. A statement can hold only one period,
// since a second call would reuse the "from" and "to" bind names.
void period(QString& sql, Binds& b, const QString& column, const Period& p)
{
    sql += QStringLiteral(" and %1>=:from and %1<:to").arg(column);
    b.insert(str("from"), dbDate(p.from));
    b.insert(str("to"), dbDate(p.to.addDays(1)));
}

// Typed % and _ are plain characters to the operator.
QString contains(const QString& text)
{
    // Surrounding spaces are dropped first, so a box holding only spaces gives the same pattern as
    // an empty one.
    return containsPattern(text.trimmed());
}

} // namespace

Query openRentals(const Period& p)
{
    return inPeriod(str("select * from 出租桶"), str("时间"), p, str("时间,id"));
}

Query rentalJournal(const Period& p)
{
    return inPeriod(str("select * from 出租桶明细"), str("时间"), p, str("时间"));
}

Query rentalReturns(const Period& p)
{
    return inPeriod(str("select * from 回收桶"), str("回收桶时间"), p, str("回收桶时间"));
}

Query loanReturns(const LoanReturnFilter& f)
{
    // "1=1" lets each optional criterion begin with " and", whichever ones are ticked; with none
    // ticked, every return is listed.
    QString sql = str("select * from 还桶 where 1=1");
    Binds b;
    if (f.byDate)
        period(sql, b, str("时间"), f.period);
    if (f.byName) {
        // This is an exact comparison, unlike the dispenser name search, so part of a name finds
        // nothing.
        sql += str(" and 客户姓名=:name");
        b.insert(str("name"), f.name);
    }
    return {sql + str(" order by 时间"), b};
}

Query openLoans(const LoanFilter& f)
{
    // Loans whose 未还数量 reached zero are still in the table but are left out here.
    QString sql = str("select * from 欠桶 where 未还数量<>0");
    Binds b;
    if (f.byDate)
        period(sql, b, str("时间"), f.period);
    if (f.byCustomer) {
        sql += str(" and 客户编号=:customer");
        b.insert(str("customer"), f.customerId);
    }
    return {sql + str(" order by 时间,id"), b};
}

Query rentalsFound(const RentalSearch& s)
{
    // coalesce: a customer without a telephone or district is still found
    // while its box is left empty.
    QString sql = str("select * from 出租桶 where coalesce(联系电话,'') like :phone escape '\\' and coalesce(客户地区,'') like :district escape '\\' "
                      "and coalesce(客户姓名,'') like :name escape '\\' and 未还数量<>0");
    Binds b{{str("phone"), contains(s.phone)}, {str("district"), contains(s.district)}, {str("name"), contains(s.name)}};
    // The manual code is matched exactly through 客户资料, because 出租桶 rows carry no code of their
    // own. It applies only when something other than spaces is typed.
    if (!s.code.trimmed().isEmpty()) {
        sql += str(" and 客户编号 in (select id from 客户资料 where 手工编码=:code)");
        b.insert(str("code"), s.code.trimmed());
    }
    return {sql + str(" order by id"), b};
}

Query customerRentals(qint64 customerId)
{
    return {str("select * from 出租桶 where 客户编号=:customer and 未还数量<>0 order by id"), {{str("customer"), customerId}}};
}

Query customersFound(const CustomerSearch& s)
{
    // With the limit and the id order, only the 200 lowest ids are returned when more customers
    // match.
    return {str("select * from 客户资料 where coalesce(联系电话,'') like :phone escape '\\' and coalesce(客户地区,'') like :district escape '\\' "
                "and coalesce(客户姓名,'') like :name escape '\\' and coalesce(手工编码,'') like :code escape '\\' order by id limit 200"),
            {{str("phone"), contains(s.phone)},
             {str("district"), contains(s.district)},
             {str("name"), contains(s.name)},
             {str("code"), contains(s.code)}}};
}

Query customersByCode(const QString& code)
{
    // The code is trimmed and matched exactly; at most 50 customers are returned, lowest id first.
    return {str("select * from 客户资料 where 手工编码=:code order by id limit 50"), {{str("code"), code.trimmed()}}};
}

Query emptyStock()
{
    return {str("select 库房名称,产品名称,数量 from 空桶库存表 order by 库房名称,产品名称"), {}};
}

Query emptyIn(const Period& p)
{
    return inPeriod(str("select * from 空桶入库明细表"), str("时间"), p, str("时间"));
}

Query emptyOut(const Period& p)
{
    return inPeriod(str("select * from 空桶出库明细表"), str("时间"), p, str("时间"));
}

Query openDispenserLoans(const DispenserLoanFilter& f)
{
    QString sql = str("select * from 饮水机租借表 where 1=1");
    Binds b;
    if (f.byDate)
        period(sql, b, str("日期"), f.period);
    if (f.byName) {
        // kLikeEscape supplies the escape clause so that the pattern's escaped % and _ stay
        // literal, as the clauses written out in rentalsFound do.
        sql += str(" and 客户姓名 like :name") + QLatin1String(kLikeEscape);
        b.insert(str("name"), contains(f.name));
    }
    if (f.byCustomer) {
        sql += str(" and 客户编号=:customer");
        b.insert(str("customer"), f.customerId);
    }
    return {sql + str(" order by 日期,id"), b};
}

Query dispenserJournal(const DispenserJournalFilter& f)
{
    QString sql = str("select * from 饮水机租借明细表 where 1=1");
    Binds b;
    if (f.byCustomer) {
        sql += str(" and 客户编号=:customer");
        b.insert(str("customer"), f.customerId);
    }
    if (f.byDate)
        period(sql, b, str("日期"), f.period);
    return {sql + str(" order by 日期"), b};
}

Query dispenserReturns(const Period& p)
{
    return inPeriod(str("select * from 饮水机归还明细表"), str("归还日期"), p, str("归还日期"));
}

// The tick comes in as a parameter instead of a filter struct; when it is clear, every cleaning is
// listed.
Query cleanings(bool byDate, const Period& p)
{
    QString sql = str("select * from 饮水机清洗记录表 where 1=1");
    Binds b;
    if (byDate)
        period(sql, b, str("日期"), p);
    return {sql + str(" order by 日期"), b};
}

} // namespace ts::bucket_queries
