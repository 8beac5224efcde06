/*
 * Handles money paid in ahead and points spent on gifts for one operator. Each action checks its
 * typed input first, then does all its writes inside one db_.write call and returns the Outcome
 * built there. Balances move only through customers::move, whose conditional update refuses an
 * overdraft. Journal rows come from customer_money and, for a payment, an income row from ledger.
 */
#include "customers/customer_money_desk.h"

#include "books/ledger.h"
#include "books/order_events.h"
#include "customers/customer_accounts.h"
#include "prepaid/customer_money.h"
#include "session/clock.h"
#include "storage/db.h"
#include "storage/typed_input.h"

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// The shared refusal for a customer deleted while the form was open.
const QString kGone = str("该客户已经被删除！！");

// Reads the current name inside the caller's transaction, so the journal carries the name as it is
// now, not as the form showed it.
QString nameOf(Db& db, qint64 id)
{
    return db.scalar(str("select 客户姓名 from 客户资料 where id=:id"), {{str("id"), id}}).toString();
}

} // namespace

QString CustomerMoneyDesk::payQuestion()
{
    return str("确实要充值吗？");
}

Outcome CustomerMoneyDesk::pay(qint64 customerId, const QString& amountText)
{
    // An id of 0 or below means no customer was chosen.
    if (customerId <= 0)
        return Outcome::refused(str("请先选择一个客户"));
    const QString notAbove = str("本次交纳的金额必须大于0");
    // A negative amount fails on the sign, while 0 passes it and is refused just below with the
    // same message. For example, "0" and "-5" both get notAbove.
    const Typed<Money> amount = typed::amount(amountText, {str("本次交纳"), typed::Sign::NotNegative, Money::limit(), {}, notAbove, notAbove});
    if (!amount)
        return amount.refusal();
    if (*amount == Money())
        return Outcome::refused(notAbove);
    return db_.write([&] {
        AccountMove m;
        m.prepayment = *amount;
        // A positive prepayment adds no balance guard in move, so false here can only mean the row
        // is gone.
        if (!customers::move(db_, customerId, m))
            return Outcome::refused(kGone);
        // One timestamp serves both the journal row and the ledger day.
        const QDateTime now = clock::now();
        customer_money::journalPrepayment(db_, {customerId, nameOf(db_, customerId), operator_, now, *amount});
        LedgerEntry money;
        money.name = str("预交货款");
        money.amount = *amount;
        money.operatorName = operator_;
        money.day = now.date();
        ledger::record(db_, money);
        OrderEvents::announce(db_);
        return Outcome::done(str("充值完毕"));
    });
}

Outcome CustomerMoneyDesk::redeem(const Redemption& r, QString* key)
{
    if (r.customerId <= 0)
        return Outcome::refused(str("请先选择一个客户"));
    const QString none = str("请填写等价积分");
    const Typed<Money> points = typed::amount(r.points, {str("等价积分"), typed::Sign::NotNegative, Money::limit(), {}, none, none});
    if (!points)
        return points.refusal();
    if (*points == Money())
        return Outcome::refused(none);
    QString made;
    const Outcome o = db_.write([&] {
        // Checked first because move returns false both for a missing customer and for too few
        // points. This way the operator gets kGone, not 积分不足, for a deleted customer.
        if (db_.scalar(str("select id from 客户资料 where id=:id"), {{str("id"), r.customerId}}).isNull())
            return Outcome::refused(kGone);
        AccountMove m;
        // Example: a customer holding 50 points can redeem 50, leaving 0. A redemption of 51 fails
        // the guard and is refused with 积分不足.
        m.points = -*points;
        m.pointsMustCover = true;
        if (!customers::move(db_, r.customerId, m))
            return Outcome::refused(str("积分不足"));
        customer_money::Redemption row;
        row.customerId = r.customerId;
        row.customerName = nameOf(db_, r.customerId);
        row.day = r.day;
        row.gift = r.gift;
        row.points = *points;
        row.note = r.note;
        made = customer_money::recordRedemption(db_, row);
        return Outcome::done(str("录入完毕"));
    });
    // key is set only after a successful write, so a refused redemption leaves the caller's string
    // as it was.
    if (o && key)
        *key = made;
    return o;
}

QString CustomerMoneyDesk::removeRedemptionQuestion()
{
    return str("确实要删除该兑换记录吗？");
}

Outcome CustomerMoneyDesk::removeRedemption(const QString& key)
{
    // A blank key cannot identify a row, so the deletion is refused before any transaction starts.
    if (key.trimmed().isEmpty())
        return Outcome::refused(str("该数据为老数据，无法删除！！"));
    return db_.write([&] {
        // Returns the removed row, or nothing when it is already gone. A second delete is
        // therefore refused, and the points come back at most once.
        const std::optional<customer_money::Redemption> r = customer_money::takeRedemption(db_, key);
        if (!r)
            return Outcome::refused(str("该兑换记录已经被删除！！"));
        AccountMove m;
        // The points go back as a positive move with no guard.
        m.points = r->points;
        // A customer deleted since keeps nobody to give the points to; the
        // redemption row goes all the same.
        customers::move(db_, r->customerId, m);
        return Outcome::done(str("删除完毕，客户积分恢复完毕"));
    });
}

} // namespace ts
