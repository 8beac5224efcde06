/*
 * Writes the customer table 客户资料: it inserts new customers, applies relative account moves,
 * records cleaning dates, writes back the columns an order form edits, repairs null totals and
 * sets commission rates in bulk. Each writing function first calls db.requireTransaction, so the
 * caller's transaction must already be open. hasNullTotals is the only read, and it skips that
 * call. Optional counts and rates pass through orNull, so an absent value binds as SQL null. move
 * builds its statement piece by piece and appends guard conditions, so the affected row count
 * tells the caller whether the move was applied.
 */
#include "customers/customer_accounts.h"

#include "customers/customer_schema.h"
#include "storage/dates.h"
#include "storage/db.h"

namespace ts::customers {

namespace {

// An empty optional binds a null QVariant, so the column is written null rather than 0. A present
// Money binds through its own toVariant.
QVariant orNull(const std::optional<Money>& m)
{
    return m ? m->toVariant() : QVariant();
}

// An absent cleaningDays writes a null 洗机频率. recordCleaningDates later reads that null as "no
// interval" and returns false.
QVariant orNull(const std::optional<int>& n)
{
    return n ? QVariant(*n) : QVariant();
}

} // namespace

qint64 insert(Db& db, const CustomerRow& row)
{
    // Checks the caller's open transaction under this function's name before anything is written.
    db.requireTransaction("customers::insert");
    // The running totals (units, total, orders, points, prepayment) are written exactly as the
    // caller fills them. A row with all of them zero starts an empty account, while one built with
    // a first order already counts it. The result of db.insert is returned as the new customer's
    // number.
    return db.insert(QStringLiteral("insert into 客户资料 (客户姓名,联系电话,联系地址,手工编码,客户类型,客户单位,客户地区,"
                                    "小区域,备用1,身份证号,生日,业务员,洗机频率,提成,最后订水时间,订水总数量,订水总金额,"
                                    "订水总次数,积分,预付款剩余) values (:name,:phone,:address,:code,:type,:company,"
                                    ":district,:sub,:note,:idnumber,:birthday,:salesperson,:days,:rate,:last,:units,"
                                    ":total,:orders,:points,:prepaid)"),
                     {{QStringLiteral("name"), row.name},
                      {QStringLiteral("phone"), row.phone},
                      {QStringLiteral("address"), row.address},
                      {QStringLiteral("code"), row.code},
                      {QStringLiteral("type"), row.type},
                      {QStringLiteral("company"), row.company},
                      {QStringLiteral("district"), row.district},
                      {QStringLiteral("sub"), row.subDistrict},
                      {QStringLiteral("note"), row.note},
                      {QStringLiteral("idnumber"), row.idNumber},
                      {QStringLiteral("birthday"), row.birthday},
                      {QStringLiteral("salesperson"), row.salesperson},
                      {QStringLiteral("days"), orNull(row.cleaningDays)},
                      {QStringLiteral("rate"), orNull(row.commission)},
                      {QStringLiteral("last"), row.lastOrder},
                      {QStringLiteral("units"), row.units},
                      {QStringLiteral("total"), row.total.toVariant()},
                      {QStringLiteral("orders"), row.orders},
                      {QStringLiteral("points"), row.points.toVariant()},
                      {QStringLiteral("prepaid"), row.prepayment.toVariant()}});
}

bool move(Db& db, qint64 customerId, const AccountMove& m)
{
    db.requireTransaction("customers::move");
    // Every delta is bound even when it is zero. Adding 0 leaves a column's value alone, except
    // that coalesce turns a null into 0.
    Binds b{{QStringLiteral("units"), m.units},
            {QStringLiteral("total"), m.total.toVariant()},
            {QStringLiteral("orders"), m.orders},
            {QStringLiteral("prepaid"), m.prepayment.toVariant()},
            {QStringLiteral("points"), m.points.toVariant()},
            {QStringLiteral("id"), customerId}};
    // Each column becomes its own stored value plus the delta within this one statement. The money
    // columns are rounded to four places, while the integer counts 订水总数量 and 订水总次数 are added
    // unrounded.
    QString sql = QStringLiteral("update 客户资料 set 订水总数量=coalesce(订水总数量,0)+:units,"
                                 "订水总金额=round(coalesce(订水总金额,0)+:total,4),订水总次数=coalesce(订水总次数,0)+:orders,"
                                 "预付款剩余=round(coalesce(预付款剩余,0)+:prepaid,4),积分=round(coalesce(积分,0)+:points,4)");
    // A null lastOrder leaves 最后订水时间 as it was. For example, a cancellation passing QString()
    // keeps the customer's last order date.
    if (!m.lastOrder.isNull()) {
        sql += QStringLiteral(",最后订水时间=:last");
        b.insert(QStringLiteral("last"), m.lastOrder);
    }
    sql += QStringLiteral(" where id=:id");
    // A payment from the balance only while the balance covers it, judged on
    // the newest committed balance (PostgreSQL re-reads a row another
    // transaction changed before it updates it). A balance below zero stops
    // no move that pays another way.
    if (m.prepayment < Money()) {
        // Example: a balance of 20.30 and a prepayment of -20.30 bind spent=20.30. Since
        // 20.30>=20.30 holds, the row updates to 0. A prepayment of -20.31 matches no row, so run
        // returns 0 and move returns false with nothing changed.
        sql += QStringLiteral(" and round(coalesce(预付款剩余,0),4)>=:spent");
        b.insert(QStringLiteral("spent"), (-m.prepayment).toVariant());
    }
    // The points guard is added only when the caller asks for it and the move takes points away.
    // Without it, a negative points move can leave 积分 below zero.
    if (m.pointsMustCover && m.points < Money()) {
        sql += QStringLiteral(" and round(coalesce(积分,0),4)>=:spentPoints");
        b.insert(QStringLiteral("spentPoints"), (-m.points).toVariant());
    }
    // Exactly one updated row means the move was applied. A result of 0 covers both a missing id
    // and a failed guard, and the two are not told apart here.
    return db.run(sql, b) == 1;
}

bool recordCleaningDates(Db& db, qint64 customerId, const QDate& day)
{
    db.requireTransaction("customers::recordCleaningDates");
    // A missing customer and a null interval both yield a null scalar, so both return false before
    // any write.
    const QVariant interval = db.scalar(QStringLiteral("select 洗机频率 from 客户资料 where id=:id"), {{QStringLiteral("id"), customerId}});
    if (interval.isNull())
        return false;
    // Example: an interval of 14 sets 下次洗机时间 to day+14. An interval of 0 writes a null next date
    // while still setting the last date.
    const int n = interval.toInt();
    // Returns true only when the row still exists at the update. Both dates are stored in the
    // dbDate text form.
    return db.run(QStringLiteral("update 客户资料 set 最后洗机时间=:last, 下次洗机时间=:next where id=:id"),
                  {{QStringLiteral("last"), dbDate(day)},
                   {QStringLiteral("next"), n != 0 ? QVariant(dbDate(day.addDays(n))) : QVariant()},
                   {QStringLiteral("id"), customerId}})
           == 1;
}

void updateFromOrder(Db& db, qint64 customerId, const CustomerRow& row)
{
    db.requireTransaction("customers::updateFromOrder");
    // Only the form's columns and 提成 are overwritten. Totals, points, prepayment, 身份证号, 生日, 业务员
    // and 洗机频率 keep their values. An absent commission writes a null 提成. The row count is not
    // returned.
    db.run(QStringLiteral("update 客户资料 set 备用1=:note,联系电话=:phone,联系地址=:address,客户类型=:type,"
                          "客户地区=:district,小区域=:sub,客户姓名=:name,手工编码=:code,客户单位=:company,提成=:rate "
                          "where id=:id"),
           {{QStringLiteral("note"), row.note},
            {QStringLiteral("phone"), row.phone},
            {QStringLiteral("address"), row.address},
            {QStringLiteral("type"), row.type},
            {QStringLiteral("district"), row.district},
            {QStringLiteral("sub"), row.subDistrict},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("code"), row.code},
            {QStringLiteral("company"), row.company},
            {QStringLiteral("rate"), orNull(row.commission)},
            {QStringLiteral("id"), customerId}});
}

// Splices the shared customerNullTotalsCondition into the statement, so this check and
// repairNullTotals look at the same rows. It needs no transaction, and limit 1 stops at the first
// match.
bool hasNullTotals(Db& db)
{
    // A partial index holds exactly these rows: the look costs nothing when
    // there are none.
    return !db.select(QStringLiteral("select id from 客户资料 where %1 limit 1").arg(customerNullTotalsCondition()))
                .isEmpty();
}

void repairNullTotals(Db& db)
{
    db.requireTransaction("customers::repairNullTotals");
    // coalesce turns each null into 0 and keeps every non-null value, so a second run changes
    // nothing. Only rows matching the shared condition are touched.
    db.run(QStringLiteral("update 客户资料 set 订水总数量=coalesce(订水总数量,0),订水总次数=coalesce(订水总次数,0),"
                          "订水总金额=coalesce(订水总金额,0),预付款剩余=coalesce(预付款剩余,0),"
                          "积分=coalesce(积分,0) where %1")
               .arg(customerNullTotalsCondition()));
}

void setDistrictCommission(Db& db, const QString& district, const QString& subDistrict, Money rate)
{
    db.requireTransaction("customers::setDistrictCommission");
    Binds b{{QStringLiteral("rate"), rate.toVariant()}};
    // With an empty district no where clause is added, and every customer gets the rate. A
    // sub-district counts only when a district is also given; on its own it is ignored.
    QString sql = QStringLiteral("update 客户资料 set 提成=:rate");
    if (!district.isEmpty()) {
        sql += QStringLiteral(" where 客户地区=:district");
        b.insert(QStringLiteral("district"), district);
        if (!subDistrict.isEmpty()) {
            sql += QStringLiteral(" and 小区域=:sub");
            b.insert(QStringLiteral("sub"), subDistrict);
        }
    }
    db.run(sql, b);
}

void setTypeCommission(Db& db, const QString& type, Money rate)
{
    db.requireTransaction("customers::setTypeCommission");
    // An empty type updates every customer's 提成 and leaves the 客户类型 table as it is.
    if (type.isEmpty()) {
        db.run(QStringLiteral("update 客户资料 set 提成=:rate"), {{QStringLiteral("rate"), rate.toVariant()}});
        return;
    }
    // The customers and their type change together, or new customers of the
    // type would start on the old rate while the existing ones moved.
    const Binds b{{QStringLiteral("rate"), rate.toVariant()}, {QStringLiteral("type"), type}};
    // Both statements use the same binds inside the caller's one transaction: first the type's
    // customers, then the type's own row in 客户类型.
    db.run(QStringLiteral("update 客户资料 set 提成=:rate where 客户类型=:type"), b);
    db.run(QStringLiteral("update 客户类型 set 提成=:rate where 客户类型=:type"), b);
}

} // namespace ts::customers
