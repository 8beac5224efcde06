/*
 * Moves the lines of 产品销售开票 through delivery, settlement or slip return, IOU repayment and
 * cancellation, and back again. Each step function builds a set list and a guard condition for the
 * state the line must still be in, then passes both to step(). step() adds the line id to the
 * where clause, so a line no longer in that state is left alone and the call returns false. When a
 * Before is asked for, step() first takes the line with a no-op update and reads the columns the
 * step writes; stepBack() and uncancel() later write those values back under the opposite guard.
 * Every function that touches the table first calls requireTransaction.
 */
#include "orders/order_lines.h"

#include "books/order_events.h"
#include "storage/dates.h"
#include "storage/db.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace ts::orderLines {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Statement prefixes: step() appends the set list (or nothing, for the delete) and then its where
// clause.
const QString kUpdate = QStringLiteral("update 产品销售开票 set ");
const QString kDelete = QStringLiteral("delete from 产品销售开票");
// These texts reach the statements only through common(), so what settle and repay store is the
// same text their guards later match.
const char* const kSlipBack = "是";
const char* const kIou = "签单";
const char* const kRepaidCash = "签单还款";
const char* const kRepaidTickets = "签单还票";

// The columns each step writes: what its Before holds.
const QStringList& columnsOf(Step step)
{
    static const QStringList delivery{str("已发数量"), str("发货完毕"), str("配送工"), str("发货时间")};
    static const QStringList payment{str("欠款"),     str("交款完毕"), str("收款方式"), str("结算日期"), str("实付货款"),
                                     str("实付票数"), str("签单数"),   str("签单日期"), str("回单登记"), str("回桶数量"),
                                     str("租桶数"),   str("借桶数"),   str("租桶押金"), str("回桶名称"), str("提成"),
                                     str("所得积分")};
    static const QStringList repayment{str("实付货款"), str("实付票数"), str("收款方式"), str("结算日期"),
                                       str("交款完毕")};
    static const QStringList none;
    // Settled and SlipBack share one list because settle() writes the same set list for both and
    // only its guard differs, so undoing either puts back the same columns.
    switch (step) {
    case Step::Delivered: return delivery;
    case Step::Settled:
    case Step::SlipBack: return payment;
    case Step::Repaid: return repayment;
    // Cancelled names no columns, so step() selects "*" and keeps the whole row, which uncancel()
    // inserts again.
    case Step::Cancelled: return none;
    }
    return none;
}

// The columns that say how a line was paid, one list for every caller.
QString paidColumns(PaidBy way)
{
    switch (way) {
    // Each fragment copies the line's own amount or quantity into its paid column. The Iou
    // fragment names :day, which the caller binds; :slipBack comes from common().
    case PaidBy::Cash: return QStringLiteral("实付货款=应付货款");
    case PaidBy::Tickets: return QStringLiteral("实付票数=数量");
    case PaidBy::Iou: return QStringLiteral("签单数=数量,签单日期=:day");
    case PaidBy::PrepaidSlip: return QStringLiteral("回单登记=:slipBack");
    // A card payment has no column of its own, so settle() appends nothing.
    case PaidBy::Card: return {};
    }
    return {};
}

// The values a step's statements may name; each statement binds those it uses.
Binds common()
{
    // A superset of the names the statements use; runWith() passes on only those a statement
    // names.
    return {{QStringLiteral("yes"), true},
            {QStringLiteral("no"), false},
            {QStringLiteral("zero"), Money().toVariant()},
            {QStringLiteral("slipBack"), str(kSlipBack)},
            {QStringLiteral("iou"), str(kIou)},
            {QStringLiteral("repaidCash"), str(kRepaidCash)},
            {QStringLiteral("repaidTickets"), str(kRepaidTickets)},
            {QStringLiteral("prepaid"), str("预付款")}};
}

// Whether the statement names the value (":back" is not ":backName").
bool names(const QString& sql, const QString& key)
{
    const QString mark = QLatin1Char(':') + key;
    // Example: for key "back" in "回桶名称=:backName", the character after ":back" is 'N', a letter,
    // so that match is skipped and the search resumes one character later. It also keeps ":v1"
    // from matching inside ":v10" once stepBack() binds more than ten columns.
    for (qsizetype at = sql.indexOf(mark); at >= 0; at = sql.indexOf(mark, at + 1)) {
        const qsizetype end = at + mark.size();
        if (end == sql.size() || !(sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
            return true;
    }
    return false;
}

Binds usedBy(const QString& sql, const Binds& all)
{
    Binds used;
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (names(sql, it.key()))
            used.insert(it.key(), it.value());
    return used;
}

int runWith(Db& db, const QString& sql, const Binds& all)
{
    // Returns what db.run returns, which every caller treats as the number of lines changed.
    return db.run(sql, usedBy(sql, all));
}

// One step of one line: `change` (an update's set list, or the delete) while
// `from` holds. Asked for what it changes, it takes the line first with a
// no-op update under the same condition, so that the values it reads are the
// ones it then changes.
bool step(Db& db, Step s, qint64 line, const QString& change, const QString& from, Binds b, Before* before)
{
    // b is the caller's copy, taken by value, so binding :id here leaves the caller's map
    // untouched.
    b.insert(QStringLiteral("id"), line);
    // `from` must be a complete condition because it always follows " and ". That is why
    // dropForRewrite passes "1=1".
    const QString where = QStringLiteral(" where id=:id and ") + from;
    if (before) {
        const QString lock = str("交款完毕");
        // The no-op update under the step's own guard comes before the read. A line that has
        // already left the state returns false before anything is read, and a line still in it is
        // this transaction's before its values are read.
        if (runWith(db, kUpdate + lock + QLatin1Char('=') + lock + where, b) == 0)
            return false;
        const QStringList& columns = columnsOf(s);
        // The select filters by id alone because the lock has already checked the guard.
        const Rows r = db.select(QStringLiteral("select ")
                                     + (columns.isEmpty() ? QStringLiteral("*") : columns.join(QLatin1Char(',')))
                                     + QStringLiteral(" from 产品销售开票 where id=:id"),
                                 {{QStringLiteral("id"), line}});
        before->step = s;
        before->line = line;
        before->columns = r.map(0);
    }
    // A cancel deletes and ignores `change`; every other step updates with it.
    const QString statement = s == Step::Cancelled ? kDelete + where : kUpdate + change + where;
    if (runWith(db, statement, b) == 0)
        return false;
    OrderEvents::announce(db);
    return true;
}

// The way back of a step: the columns of `before` written again while `done`
// holds (the line is still in the state the step left).
bool stepBack(Db& db, const Before& before, std::initializer_list<Step> steps, const QString& done)
{
    // Mixing up ways back is a programming error, so it throws rather than returning false.
    if (std::find(steps.begin(), steps.end(), before.step) == steps.end())
        throw std::logic_error("orderLines: a line put back by the way back of another step");
    // Only the columns the step writes may be written back. This also holds for a Before that a
    // correction filled by hand.
    const QStringList& allowed = columnsOf(before.step);
    if (before.columns.isEmpty())
        throw std::logic_error("orderLines: nothing to put back");
    QStringList set;
    Binds b = common();
    int i = 0;
    for (auto it = before.columns.cbegin(); it != before.columns.cend(); ++it, ++i) {
        if (!allowed.contains(it.key()))
            throw std::logic_error("orderLines: a column the step does not write: " + it.key().toStdString());
        // The values are bound as :v0, :v1, … in the map's key order. Two columns give, for
        // example, "A=:v0,B=:v1" with v0 and v1 bound.
        set << it.key() + QStringLiteral("=:v") + QString::number(i);
        b.insert(QStringLiteral("v") + QString::number(i), it.value());
    }
    b.insert(QStringLiteral("id"), before.line);
    // `done` is the state the step left. A line that has moved on since then (for example, repaid
    // after being settled) is not changed, and the call returns false.
    if (runWith(db, kUpdate + set.join(QLatin1Char(',')) + QStringLiteral(" where id=:id and ") + done, b) == 0)
        return false;
    OrderEvents::announce(db);
    return true;
}

// The worker and time are appended and bound only when they are non-null, so a null value leaves
// the line's own. b must not be null.
QString deliverySet(const DeliveryMark& mark, Binds* b)
{
    // 已发数量=数量 marks the full quantity as delivered.
    QString set = QStringLiteral("已发数量=数量,发货完毕=:yes");
    if (!mark.worker.isNull()) {
        set += QStringLiteral(",配送工=:worker");
        b->insert(QStringLiteral("worker"), mark.worker);
    }
    if (!mark.at.isNull()) {
        set += QStringLiteral(",发货时间=:at");
        b->insert(QStringLiteral("at"), mark.at);
    }
    return set;
}

const QString kUndelivered = QStringLiteral("发货完毕=:no");

} // namespace

bool deliver(Db& db, qint64 line, const DeliveryMark& mark, Before* before)
{
    db.requireTransaction("orderLines::deliver");
    Binds b = common();
    const QString set = deliverySet(mark, &b);
    return step(db, Step::Delivered, line, set, kUndelivered, b, before);
}

int deliverOrder(Db& db, const QString& document, const DeliveryMark& mark, QList<Before>* before)
{
    db.requireTransaction("orderLines::deliverOrder");
    // With a Before wanted, the order's undelivered ids are read in id order and each is delivered
    // on its own, so each gets its own Before. A line that another station delivers in between
    // makes deliver() return false, and that line is not counted.
    if (before) {
        int n = 0;
        const Rows lines = db.select(QStringLiteral("select id from 产品销售开票 where 单据编号=:doc and 发货完毕=:no "
                                                    "order by id"),
                                     {{QStringLiteral("doc"), document}, {QStringLiteral("no"), false}});
        for (int i = 0; i < lines.size(); ++i) {
            Before b;
            if (deliver(db, lines.value(i, 0).toLongLong(), mark, &b)) {
                before->append(b);
                ++n;
            }
        }
        return n;
    }
    // One statement for the whole order: a line delivered earlier (or by
    // another station a moment ago) keeps who took it and when.
    Binds b = common();
    b.insert(QStringLiteral("doc"), document);
    const QString set = deliverySet(mark, &b);
    const int n = runWith(db, kUpdate + set + QStringLiteral(" where 单据编号=:doc and ") + kUndelivered, b);
    // The announcement is made only when at least one line changed.
    if (n > 0)
        OrderEvents::announce(db);
    return n;
}

bool undeliver(Db& db, const Before& before)
{
    db.requireTransaction("orderLines::undeliver");
    return stepBack(db, before, {Step::Delivered}, QStringLiteral("发货完毕=:yes"));
}

// The Iou text equals kIou and the PrepaidSlip text equals common()'s :prepaid, so repay() and
// cancel() find the lines settled these ways.
QString storedMethod(PaidBy way)
{
    switch (way) {
    case PaidBy::Cash: return str("现金");
    case PaidBy::Tickets: return str("水票");
    case PaidBy::Iou: return str("签单");
    case PaidBy::Card: return str("水卡");
    case PaidBy::PrepaidSlip: return str("预付款");
    }
    // Reached only for a value outside the enum.
    return {};
}

bool settle(Db& db, qint64 line, const Settlement& s, Before* before)
{
    db.requireTransaction("orderLines::settle");
    Binds b = common();
    b.insert(QStringLiteral("way"), storedMethod(s.way));
    // :day also serves the Iou fragment's 签单日期.
    b.insert(QStringLiteral("day"), dbDate(s.day));
    QString set = QStringLiteral("欠款=:zero,交款完毕=:yes,收款方式=:way,结算日期=:day");
    // The four bucket counts and the deposit are written together or not at all.
    if (s.buckets) {
        set += QStringLiteral(",租桶押金=:deposit,回桶数量=:back,租桶数=:rented,借桶数=:lent");
        b.insert(QStringLiteral("deposit"), s.buckets->deposit.toVariant());
        b.insert(QStringLiteral("back"), s.buckets->back);
        b.insert(QStringLiteral("rented"), s.buckets->rented);
        b.insert(QStringLiteral("lent"), s.buckets->lent);
    }
    if (s.returnName) {
        set += QStringLiteral(",回桶名称=:backName");
        b.insert(QStringLiteral("backName"), *s.returnName);
    }
    if (s.points) {
        set += QStringLiteral(",所得积分=:points");
        b.insert(QStringLiteral("points"), s.points->toVariant());
    }
    if (const QString paid = paidColumns(s.way); !paid.isEmpty())
        set += QLatin1Char(',') + paid;
    // 提成 is set to the bound zero Money value.
    if (!s.keepsCommission)
        set += QStringLiteral(",提成=:zero");
    const bool slip = s.way == PaidBy::PrepaidSlip;
    // The slip guard tests for null explicitly, because a null 回单登记 would never satisfy the <>
    // comparison on its own.
    QString from = slip ? QStringLiteral("(回单登记 is null or 回单登记<>:slipBack)") : QStringLiteral("交款完毕=:no");
    // Compares the line's recorded 收款方式 with the stored text of this way, so a line waiting for
    // another way is left as it is.
    if (s.onlyOwedThisWay)
        from += QStringLiteral(" and 收款方式=:way");
    // The recorded step decides which guard unsettle() uses later.
    return step(db, slip ? Step::SlipBack : Step::Settled, line, set, from, b, before);
}

bool unsettle(Db& db, const Before& before)
{
    db.requireTransaction("orderLines::unsettle");
    return stepBack(db, before, {Step::Settled, Step::SlipBack},
                    before.step == Step::SlipBack ? QStringLiteral("回单登记=:slipBack") : QStringLiteral("交款完毕=:yes"));
}

bool repay(Db& db, qint64 line, Repayment how, const QDate& day, Before* before)
{
    db.requireTransaction("orderLines::repay");
    Binds b = common();
    b.insert(QStringLiteral("method"), how == Repayment::Cash ? str(kRepaidCash) : str(kRepaidTickets));
    b.insert(QStringLiteral("day"), dbDate(day));
    // Only the Cash or Tickets fragment is ever used here, so the line gets 实付货款 or 实付票数.
    const QString set = paidColumns(how == Repayment::Cash ? PaidBy::Cash : PaidBy::Tickets)
                        + QStringLiteral(",收款方式=:method,结算日期=:day,交款完毕=:yes");
    // After a repayment, 收款方式 no longer holds the IOU text, so a second repay of the same line
    // returns false.
    return step(db, Step::Repaid, line, set, QStringLiteral("收款方式=:iou"), b, before);
}

bool unrepay(Db& db, const Before& before)
{
    db.requireTransaction("orderLines::unrepay");
    return stepBack(db, before, {Step::Repaid}, QStringLiteral("收款方式 in (:repaidCash,:repaidTickets)"));
}

bool withdrawSale(Db& db, qint64 line, const QString& saleType)
{
    db.requireTransaction("orderLines::withdrawSale");
    Binds b = common();
    b.insert(QStringLiteral("kind"), saleType);
    // No Before is kept, so this removal has no way back.
    return step(db, Step::Cancelled, line, {}, QStringLiteral("销售类型=:kind and 交款完毕=:yes"), b, nullptr);
}

bool dropForRewrite(Db& db, qint64 line)
{
    db.requireTransaction("orderLines::dropForRewrite");
    return step(db, Step::Cancelled, line, {}, QStringLiteral("1=1"), common(), nullptr);
}

bool cancel(Db& db, qint64 line, Before* before)
{
    db.requireTransaction("orderLines::cancel");
    // coalesce treats a null 已发数量 as 0. A paid line may go only when it was paid as prepaid.
    return step(db, Step::Cancelled, line, {},
                QStringLiteral("发货完毕=:no and coalesce(已发数量,0)=0 and (交款完毕=:no or 收款方式=:prepaid)"), common(),
                before);
}

bool uncancel(Db& db, const Before& before)
{
    db.requireTransaction("orderLines::uncancel");
    if (before.step != Step::Cancelled)
        throw std::logic_error("orderLines: a line written back by the way back of another step");
    if (before.columns.isEmpty())
        throw std::logic_error("orderLines: nothing to write back");
    // A row with this id that is still present, or has already been written back, means false,
    // with nothing inserted.
    if (!db.scalar(QStringLiteral("select id from 产品销售开票 where id=:id"), {{QStringLiteral("id"), before.line}})
             .isNull())
        return false;
    QStringList names;
    QStringList marks;
    Binds b;
    int i = 0;
    // Every saved column is inserted, the id among them, so the line returns under its old id.
    // Only :vN names are bound.
    for (auto it = before.columns.cbegin(); it != before.columns.cend(); ++it, ++i) {
        names << it.key();
        marks << QStringLiteral(":v") + QString::number(i);
        b.insert(QStringLiteral("v") + QString::number(i), it.value());
    }
    db.run(QStringLiteral("insert into 产品销售开票 (%1) values (%2)")
               .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
           b);
    OrderEvents::announce(db);
    return true;
}

QList<QPair<QString, QString>> customerNameCopies()
{
    return {{QStringLiteral("产品销售开票"), QStringLiteral("客户姓名")}};
}

void renameCustomer(Db& db, qint64 customerId, const QString& name)
{
    db.requireTransaction("orderLines::renameCustomer");
    // Every line of the customer takes the new name.
    db.run(QStringLiteral("update 产品销售开票 set 客户姓名=:name where 客户编号=:id"),
           {{QStringLiteral("name"), name}, {QStringLiteral("id"), customerId}});
}

void lockOrder(Db& db, const QString& document)
{
    db.requireTransaction("orderLines::lockOrder");
    // Like step()'s lock, the no-op update takes every line of the order without changing it.
    db.run(QStringLiteral("update 产品销售开票 set 交款完毕=交款完毕 where 单据编号=:doc"), {{QStringLiteral("doc"), document}});
}

void lockLines(Db& db, const QList<qint64>& lines)
{
    db.requireTransaction("orderLines::lockLines");
    for (const qint64 id : lines)
        db.run(QStringLiteral("update 产品销售开票 set 交款完毕=交款完毕 where id=:id"), {{QStringLiteral("id"), id}});
}

} // namespace ts::orderLines
