/*
 * Backs the SMS send form and send log with the database. customers builds the customer query for
 * the search box, and withNumbers merges customers' numbers into the number box. queue checks the
 * form, turns a scheduled time into the stored format, and writes one outbox row through queueAt
 * inside a write. remove and removeAll count the matching rows first and refuse when none would
 * go.
 */
#include "sms/sms_desk.h"

#include "sms/outbox.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/typed_input.h"

#include <QSet>

namespace ts::sms {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString nothingToDelete()
{
    return str("没有符合条件的数据，无法删除！！");
}

} // namespace

Query Desk::customers(std::optional<Field> field, const QString& text)
{
    // "where 1=1" lets each filter be appended as " and …" without checking whether it is the
    // first condition.
    Query q{str("select id,客户类型,客户地区,联系电话,客户姓名,客户单位,联系地址,小区域,最后订水时间,手工编码,备用1,"
                "洗机频率,最后洗机时间,下次洗机时间,订水总数量,订水总金额,订水总次数,业务员,提成 from 客户资料 where 1=1"),
            {}};
    // A code must match exactly, while a name or address uses like with containsPattern and the
    // escape clause; with no field, every customer is listed, ordered by id.
    if (field == Field::Code) {
        q.sql += str(" and 手工编码=:text");
        q.binds.insert(QStringLiteral("text"), text);
    } else if (field) {
        q.sql += (field == Field::Name ? str(" and 客户姓名 like :text") : str(" and 联系地址 like :text")) +
                 QLatin1String(kLikeEscape);
        q.binds.insert(QStringLiteral("text"), containsPattern(text));
    }
    q.sql += QStringLiteral(" order by id");
    return q;
}

QString Desk::withNumbers(const QString& box, const QStringList& numbers)
{
    // Example: box "138,139,," with numbers {"139", " 150 ", ""} gives "138,139,150": trailing
    // commas are dropped, 139 is already held, 150 is trimmed and added, and the empty one is
    // skipped.
    QString out = box.trimmed();
    while (out.endsWith(QLatin1Char(',')))
        out.chop(1);
    QSet<QString> held;
    for (const QString& n : out.split(QLatin1Char(','), Qt::SkipEmptyParts))
        held.insert(n.trimmed());
    for (const QString& number : numbers) {
        const QString n = number.trimmed();
        if (n.isEmpty() || held.contains(n))
            continue;
        if (!out.isEmpty())
            out += QLatin1Char(',');
        out += n;
        held.insert(n);
    }
    return out;
}

Outcome Desk::queue(const Message& m)
{
    // The numbers are stored trimmed; the text is only checked trimmed and is stored exactly as
    // typed.
    const QString numbers = m.numbers.trimmed();
    if (numbers.isEmpty())
        return Outcome::refused(str("请输入手机号！！"));
    if (m.text.trimmed().isEmpty())
        return Outcome::refused(str("请输入短信内容！！"));
    // Stays empty unless the message is scheduled, which queueAt takes as send as soon as
    // possible.
    QString at;
    if (m.scheduled) {
        // A time without seconds reads too; what is stored is the full
        // convention, which every station reads the same way.
        const Typed<QDateTime> t = typed::dateTime(m.at, str("定时发送的时间"));
        // An empty time gets typed::dateTime's own refusal; a time that does not parse gets the
        // format hint.
        if (!t)
            return m.at.trimmed().isEmpty()
                       ? t.refusal()
                       : Outcome::refused(str("定时发送的时间不正确，请按“2026-12-31 08:30:00”的格式输入！！"));
        at = dbDateTime(*t);
    }
    // queueAt needs an open transaction, which db_.write provides.
    db_.write([&] { queueAt(db_, m.text, numbers, at); });
    return Outcome::done(str("录入完毕！！"));
}

Outcome Desk::remove(std::optional<qint64> id)
{
    if (!id || outboxCount(db_) == 0)
        return Outcome::refused(nothingToDelete());
    db_.write([&] { removeMessage(db_, *id); });
    return Outcome::done(str("删除完毕！！"));
}

Outcome Desk::removeAll(const QString& number, std::optional<bool> sent)
{
    // Counted with the same number and state filter, so the refusal matches what the log lists.
    if (outboxCount(db_, number, sent) == 0)
        return Outcome::refused(nothingToDelete());
    db_.write([&] { removeAllMessages(db_, number, sent); });
    return Outcome::done(str("清空完毕！！"));
}

} // namespace ts::sms
