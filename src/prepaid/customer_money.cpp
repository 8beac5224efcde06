/*
 * Writes the journal rows of a customer's advance payments and point redemptions, each only inside
 * an open transaction. recordRedemption stores a redemption under a key from documents::nextKey
 * and returns that key. takeRedemption later uses the key to read the row and delete it, and hands
 * back the deleted row's values.
 */
#include "prepaid/customer_money.h"

#include "books/document_numbers.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/rows.h"

namespace ts::customer_money {

namespace {
QString str(const char* s)
{
    // The statements and bind names are UTF-8 literals with Chinese table and column names, so
    // each one goes through fromUtf8.
    return QString::fromUtf8(s);
}
} // namespace

void journalPrepayment(Db& db, const Prepayment& p)
{
    db.requireTransaction("customer_money::journalPrepayment");
    // The time is stored through dbDateTime and the amount as Money's variant form.
    db.run(str("insert into 预付款流水帐 (客户编号,客户姓名,操作员,操作时间,充值金额) values (:c,:name,:operator,:at,:amount)"),
           {{str("c"), p.customerId},
            {str("name"), p.customerName},
            {str("operator"), p.operatorName},
            {str("at"), dbDateTime(p.at)},
            {str("amount"), p.amount.toVariant()}});
}

QString recordRedemption(Db& db, const Redemption& r)
{
    db.requireTransaction("customer_money::recordRedemption");
    // The key is drawn for 积分兑换记录's column 兑换编号, with "兑" as the third part of the request.
    const QString key = documents::nextKey(db, {str("积分兑换记录"), str("兑换编号"), str("兑")});
    db.run(str("insert into 积分兑换记录 (客户编号,客户姓名,兑换日期,兑换礼品,兑换积分,备注,兑换编号) "
               "values (:c,:name,:day,:gift,:points,:note,:key)"),
           {{str("c"), r.customerId},
            {str("name"), r.customerName},
            {str("day"), dbDate(r.day)},
            {str("gift"), r.gift},
            {str("points"), r.points.toVariant()},
            {str("note"), r.note},
            {str("key"), key}});
    return key;
}

std::optional<Redemption> takeRedemption(Db& db, const QString& key)
{
    db.requireTransaction("customer_money::takeRedemption");
    const Binds k{{str("key"), key}};
    // The row is read before the delete so its values survive the delete to be returned.
    const Rows r = db.select(str("select * from 积分兑换记录 where 兑换编号=:key"), k);
    // The row goes first: a second station deleting it finds nothing and
    // gives nothing back.
    if (r.isEmpty() || db.run(str("delete from 积分兑换记录 where 兑换编号=:key"), k) == 0)
        return std::nullopt;
    // Only the deleted row's first match is read back. day is not read and stays a null QDate.
    Redemption out;
    out.customerId = r.value(0, str("客户编号")).toLongLong();
    out.customerName = r.text(0, str("客户姓名"));
    out.gift = r.text(0, str("兑换礼品"));
    // Points go through Money::fromVariant, the inverse of the toVariant used when the row was
    // written.
    out.points = Money::fromVariant(r.value(0, str("兑换积分")));
    out.note = r.text(0, str("备注"));
    return out;
}

} // namespace ts::customer_money
