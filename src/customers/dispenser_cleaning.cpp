/*
 * Checks a dispenser cleaning entry and records it. record first requires every field to be
 * filled, then parses the count and both amounts, and only after that opens one write. Inside it,
 * record reads the customer's name again, stores the cleaning through dispensers::recordCleaning
 * and updates the customer's cleaning dates.
 */
#include "customers/dispenser_cleaning.h"

#include "buckets/dispenser_desk.h"
#include "customers/customer_accounts.h"
#include "storage/db.h"
#include "storage/typed_input.h"

namespace ts {

namespace {
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}
} // namespace

Outcome DispenserCleaning::record(const Entry& e)
{
    // Blank fields are refused in this fixed order, so the message names the first missing one;
    // the customer check comes second.
    if (blank(e.count))
        return Outcome::refused(str("请填写清洗台数"));
    // An id of zero or below means no customer has been chosen.
    if (e.customerId <= 0)
        return Outcome::refused(str("请选择客户"));
    if (blank(e.fee))
        return Outcome::refused(str("请填写收取费用"));
    if (blank(e.commission))
        return Outcome::refused(str("请填写提成金额"));
    if (blank(e.worker))
        return Outcome::refused(str("请选择送水员"));
    // Parsing waits until every field is known to be filled, so a form with blanks always gets a
    // blank-field message first.
    const Typed<int> n = typed::count(e.count, {str("清洗台数")});
    if (!n)
        return n.refusal();
    const Typed<Money> fee = typed::amount(e.fee, {str("收取费用")});
    if (!fee)
        return fee.refusal();
    const Typed<Money> commission = typed::amount(e.commission, {str("提成")});
    if (!commission)
        return commission.refusal();
    return db_.write([&] {
        // The name comes from 客户资料 inside the write, not from the entry. A customer deleted since
        // being chosen is refused before anything is written.
        const QVariant name = db_.scalar(str("select 客户姓名 from 客户资料 where id=:id"), {{str("id"), e.customerId}});
        if (!name.isValid() || db_.scalar(str("select id from 客户资料 where id=:id"), {{str("id"), e.customerId}}).isNull())
            return Outcome::refused(str("该客户已经被删除！！"));
        dispensers::Cleaning c;
        c.day = e.day;
        c.count = *n;
        c.fee = *fee;
        c.worker = e.worker;
        c.commission = *commission;
        c.customerId = e.customerId;
        c.customerName = name.toString();
        // The operator is the name given at construction, and it goes on every record made through
        // this object.
        c.operatorName = operator_;
        dispensers::recordCleaning(db_, c);
        customers::recordCleaningDates(db_, e.customerId, e.day);
        return Outcome::done(str("饮水机清洗记录录入完毕！！"));
    });
}

} // namespace ts
