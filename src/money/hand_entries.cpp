/*
 * Checks the hand-entry form, then writes, changes, removes or loads ledger rows of the hand-entry
 * kind. read() runs every check before any transaction is opened, and both add and change use it.
 * change and remove pass the row id to the ledger, which answers whether the row is a hand entry
 * or gone, and refusalOf turns that answer into the operator's message.
 */
#include "money/hand_entries.h"

#include "orders/workers.h"
#include "storage/dates.h"
#include "storage/db.h"

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// NotByHand gets the caller's message, so change and remove each name their own action; Gone, and
// any value outside the switch, becomes goneText.
Outcome refusalOf(ledger::HandEdit r, const QString& notByHand)
{
    switch (r) {
    case ledger::HandEdit::Done:
        return Outcome::done();
    case ledger::HandEdit::NotByHand:
        return Outcome::refused(notByHand);
    case ledger::HandEdit::Gone:
        break;
    }
    return Outcome::refused(HandEntries::goneText());
}

} // namespace

QString HandEntries::addedText()
{
    return str("费用录入完毕！！");
}

QString HandEntries::changedText()
{
    return str("费用修改完毕！！");
}

QString HandEntries::notChangeableText()
{
    return str("该记录是业务自动产生的不能修改！！");
}

QString HandEntries::notRemovableText()
{
    return str("该记录是业务自动产生的不能删除！！");
}

QString HandEntries::goneText()
{
    return str("该记录已经被其他电脑删除，请重新查询！！");
}

Typed<LedgerEntry> HandEntries::read(const Entry& e)
{
    // The checks run in the form's order, and the first one that fails is returned.
    if (e.name.trimmed().isEmpty())
        return Typed<LedgerEntry>::refused(str("请选择资金名称"));
    if (e.amount.trimmed().isEmpty())
        return Typed<LedgerEntry>::refused(str("请填写金额"));
    if (e.handler.trimmed().isEmpty())
        return Typed<LedgerEntry>::refused(str("请填写经手人"));
    typed::Amount rule{str("金额")};
    // Zero passes either sign rule; 50 entered as an expense is refused with 支出金额请填写负数.
    rule.sign = e.income ? typed::Sign::NotNegative : typed::Sign::NotPositive;
    rule.wrongSign = e.income ? str("收入金额不能小于0") : str("支出金额请填写负数");
    const Typed<Money> amount = typed::amount(e.amount, rule);
    if (!amount)
        return Typed<LedgerEntry>::refused(amount.message());
    if (!e.day.isValid())
        return Typed<LedgerEntry>::refused(str("请选择时间"));
    LedgerEntry row;
    row.name = e.name.trimmed();
    row.amount = *amount;
    row.operatorName = e.handler.trimmed();
    row.day = e.day;
    row.income = e.income;
    // Marks the row as 手工录入, the kind that checkChangeable accepts.
    row.entryKind = ledger::handEntryText();
    return Typed<LedgerEntry>::of(row);
}

Outcome HandEntries::add(const Entry& e)
{
    const Typed<LedgerEntry> row = read(e);
    if (!row)
        return row.refusal();
    db_.write([&] { ledger::record(db_, *row); });
    return Outcome::done(addedText());
}

Outcome HandEntries::change(qint64 id, const Entry& e)
{
    const Typed<LedgerEntry> row = read(e);
    if (!row)
        return row.refusal();
    return db_.write([&] {
        if (Outcome o = refusalOf(ledger::changeHandEntry(db_, id, *row), notChangeableText()); !o)
            return o;
        return Outcome::done(changedText());
    });
}

Outcome HandEntries::remove(qint64 id)
{
    return db_.write([&] { return refusalOf(ledger::removeHandEntry(db_, id), notRemovableText()); });
}

std::optional<HandEntries::Entry> HandEntries::load(qint64 id)
{
    const Rows r = db_.select(QStringLiteral("select 资金名称,金额,经手人,时间,资金类型 from 费用登记表 where 编号=:id"),
                              {{QStringLiteral("id"), id}});
    if (r.isEmpty())
        return std::nullopt;
    Entry e;
    e.income = r.text(0, str("资金类型")) == ledger::incomeText();
    e.name = r.text(0, str("资金名称"));
    // Given in display form, so saving it unchanged parses it back through read().
    e.amount = Money::fromVariant(r.value(0, str("金额"))).toDisplayString();
    e.handler = r.text(0, str("经手人"));
    // Only the date part of 时间 reaches the form.
    e.day = parseDateText(r.text(0, str("时间"))).date();
    return e;
}

QStringList HandEntries::handlers()
{
    return DeliveryWorkers(db_).names();
}

Outcome HandEntries::checkChangeable(const QString& entryKind)
{
    return entryKind == ledger::handEntryText() ? Outcome::done() : Outcome::refused(notChangeableText());
}

} // namespace ts
