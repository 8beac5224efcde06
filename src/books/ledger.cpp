/*
 * Writes, takes back, edits and sums the rows of the money ledger 费用登记表. record inserts one
 * business row. remove and takeBack build the same filter from a LedgerKey, and that filter always
 * leaves hand entries out. takeBack writes its reversing rows through record. changeHandEntry and
 * removeHandEntry touch only hand entries. When they change nothing, missedHandEntry tells the
 * caller why. summarise groups a period's rows by direction and name. Every function that writes
 * first requires the caller's open transaction.
 */
#include "books/ledger.h"

#include "storage/dates.h"
#include "storage/db.h"

#include <QHash>

#include <map>
#include <stdexcept>
#include <tuple>

namespace ts {

// The key is the stored direction text and the name, so it matches what summarise put in byName. A
// pair the period lacks gives a default Money.
Money LedgerSummary::of(bool isIncome, const QString& name) const
{
    const auto it = byName.find({isIncome ? ledger::incomeText() : ledger::expenseText(), name});
    return it == byName.end() ? Money() : it->second;
}

namespace ledger {

namespace {

// Runs only after a conditional write changed no row. If the id is absent, the row is Gone. If it
// exists, its 录入类型 was not the hand text, so it is NotByHand.
ledger::HandEdit missedHandEntry(Db& db, qint64 id)
{
    return db.select(QStringLiteral("select 1 from 费用登记表 where 编号=:id"), {{QStringLiteral("id"), id}}).isEmpty()
               ? HandEdit::Gone
               : HandEdit::NotByHand;
}

} // namespace

QString incomeText()
{
    return QStringLiteral("收入");
}

QString expenseText()
{
    return QStringLiteral("支出");
}

QString handEntryText()
{
    return QStringLiteral("手工录入");
}

qint64 record(Db& db, const LedgerEntry& e)
{
    db.requireTransaction("ledger::record");
    // An orderLineId of 0 is stored as null rather than 0. The function returns the new 编号 of the
    // counter column.
    return db.insert(QStringLiteral("insert into 费用登记表 (资金名称,金额,经手人,时间,资金类型,录入类型,单据编号,开票id) "
                                    "values (:kind,:amount,:operator,:day,:direction,:entry,:key,:line)"),
                     {{QStringLiteral("kind"), e.name},
                      {QStringLiteral("amount"), e.amount.toVariant()},
                      {QStringLiteral("operator"), e.operatorName},
                      {QStringLiteral("day"), dbDate(e.day)},
                      {QStringLiteral("direction"), e.income ? incomeText() : expenseText()},
                      {QStringLiteral("entry"), e.entryKind},
                      {QStringLiteral("key"), e.documentKey},
                      {QStringLiteral("line"), e.orderLineId ? QVariant(e.orderLineId) : QVariant()}},
                     QStringLiteral("编号"));
}

int remove(Db& db, const LedgerKey& key)
{
    db.requireTransaction("ledger::remove");
    // With neither a document nor an order line, only the hand filter would remain, and every
    // business row in the ledger would be deleted.
    if (key.documentKey.isEmpty() && key.orderLineId == 0)
        throw std::invalid_argument("ledger::remove needs a document or an order line");
    // coalesce makes a null 录入类型 count as a business row. Without it, null<>:hand is null, and
    // such rows would never be removed.
    QString sql = QStringLiteral("delete from 费用登记表 where coalesce(录入类型,'')<>:hand");
    Binds b{{QStringLiteral("hand"), handEntryText()}};
    if (!key.documentKey.isEmpty()) {
        sql += QStringLiteral(" and 单据编号=:key");
        b.insert(QStringLiteral("key"), key.documentKey);
    }
    if (key.orderLineId != 0) {
        sql += QStringLiteral(" and 开票id=:line");
        b.insert(QStringLiteral("line"), key.orderLineId);
    }
    if (!key.name.isEmpty()) {
        sql += QStringLiteral(" and 资金名称=:name");
        b.insert(QStringLiteral("name"), key.name);
    }
    // Returns the number of rows deleted; 0 when the key matched none.
    return db.run(sql, b);
}

int takeBack(Db& db, const LedgerKey& key, const QDate& today, const QString& operatorName)
{
    db.requireTransaction("ledger::takeBack");
    if (key.documentKey.isEmpty() && key.orderLineId == 0)
        throw std::invalid_argument("ledger::takeBack needs a document or an order line");
    QString where = QStringLiteral(" where coalesce(录入类型,'')<>:hand");
    Binds b{{QStringLiteral("hand"), handEntryText()}};
    if (!key.documentKey.isEmpty()) {
        where += QStringLiteral(" and 单据编号=:key");
        b.insert(QStringLiteral("key"), key.documentKey);
    }
    if (key.orderLineId != 0) {
        where += QStringLiteral(" and 开票id=:line");
        b.insert(QStringLiteral("line"), key.orderLineId);
    }
    if (!key.name.isEmpty()) {
        where += QStringLiteral(" and 资金名称=:name");
        b.insert(QStringLiteral("name"), key.name);
    }
    const Rows rows = db.select(
        QStringLiteral("select 编号,资金名称,金额,时间,资金类型,开票id from 费用登记表") + where + QStringLiteral(" order by 编号"),
        b);
    // Caches, per day, whether 结帐总表 has any row within that day, so 结帐总表 is queried only once per
    // distinct day.
    QHash<QDate, bool> closed;
    const auto checkedOut = [&](const QDate& day) {
        if (!closed.contains(day))
            closed.insert(day, !db.scalar(QStringLiteral("select 1 from 结帐总表 where 日期>=:from and 日期<:to limit 1"),
                                          {{QStringLiteral("from"), dbDate(day)}, {QStringLiteral("to"), dbDate(day.addDays(1))}})
                                    .isNull());
        return closed.value(day);
    };
    // Name, direction, order line → what the checked-out days hold of it.
    std::map<std::tuple<QString, QString, qint64>, Money> kept;
    int n = 0;
    for (int i = 0; i < rows.size(); ++i) {
        // A 时间 that does not parse gives an invalid date, and that row is deleted like a row of an
        // open day.
        const QDate day = parseDateText(rows.text(i, QStringLiteral("时间"))).date();
        if (day.isValid() && checkedOut(day)) {
            // Example: rows of 50 and -20 on checked-out days, same name, direction and line, sum
            // to 30. One row of -30 dated today then balances them.
            Money& m = kept[{rows.text(i, QStringLiteral("资金名称")), rows.text(i, QStringLiteral("资金类型")),
                             rows.value(i, QStringLiteral("开票id")).toLongLong()}];
            m += Money::fromVariant(rows.value(i, QStringLiteral("金额")));
        } else {
            db.run(QStringLiteral("delete from 费用登记表 where 编号=:id"),
                   {{QStringLiteral("id"), rows.value(i, QStringLiteral("编号"))}});
        }
        // n counts deleted rows and kept rows alike, even when a kept group sums to zero and gets
        // no reversing row.
        ++n;
    }
    for (const auto& [what, amount] : kept) {
        // Kept rows of 50 and -50 sum to zero and need no reversal.
        if (amount.isZero())
            continue;
        LedgerEntry back;
        back.name = std::get<0>(what);
        // Any direction text other than the expense text is written back as income.
        back.income = std::get<1>(what) != expenseText();
        back.amount = -amount;
        back.operatorName = operatorName;
        back.day = today;
        // The reversal carries the key's document and the group's order line. Its 录入类型 is the
        // business default, so a later takeBack with the same key matches it too.
        back.documentKey = key.documentKey;
        back.orderLineId = std::get<2>(what);
        record(db, back);
    }
    return n;
}

HandEdit changeHandEntry(Db& db, qint64 id, const LedgerEntry& e)
{
    db.requireTransaction("ledger::changeHandEntry");
    // One conditional statement: a row that another station deleted or that
    // a business operation wrote is left as it is, and the caller is told.
    const int changed =
        db.run(QStringLiteral("update 费用登记表 set 资金名称=:kind,金额=:amount,经手人=:operator,时间=:day,"
                              "资金类型=:direction where 编号=:id and 录入类型=:hand"),
               {{QStringLiteral("kind"), e.name},
                {QStringLiteral("amount"), e.amount.toVariant()},
                {QStringLiteral("operator"), e.operatorName},
                {QStringLiteral("day"), dbDate(e.day)},
                {QStringLiteral("direction"), e.income ? incomeText() : expenseText()},
                {QStringLiteral("id"), id},
                {QStringLiteral("hand"), handEntryText()}});
    return changed > 0 ? HandEdit::Done : missedHandEntry(db, id);
}

HandEdit removeHandEntry(Db& db, qint64 id)
{
    db.requireTransaction("ledger::removeHandEntry");
    const int gone = db.run(QStringLiteral("delete from 费用登记表 where 编号=:id and 录入类型=:hand"),
                            {{QStringLiteral("id"), id}, {QStringLiteral("hand"), handEntryText()}});
    return gone > 0 ? HandEdit::Done : missedHandEntry(db, id);
}

LedgerSummary summarise(Db& db, const QDate& from, const QDate& to)
{
    // Half-open range: from the start of `from` to the start of the day after `to`.
    const Rows rows = db.select(QStringLiteral("select 资金类型,资金名称,sum(金额) as total from 费用登记表 "
                                               "where 时间>=:d1 and 时间<:d2 group by 资金类型,资金名称"),
                                {{QStringLiteral("d1"), dbDate(from)}, {QStringLiteral("d2"), dbDate(to.addDays(1))}});
    LedgerSummary s;
    for (int i = 0; i < rows.size(); ++i) {
        const QString direction = rows.value(i, 0).toString();
        const Money total = Money::fromVariant(rows.value(i, 2));
        s.byName[{direction, rows.value(i, 1).toString()}] += total;
        // A row whose direction is neither text still appears in byName, but adds to neither
        // income nor expenses.
        if (direction == incomeText())
            s.income += total;
        else if (direction == expenseText())
            s.expenses += total;
    }
    return s;
}

} // namespace ledger

} // namespace ts
