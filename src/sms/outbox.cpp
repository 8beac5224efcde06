/*
 * Keeps the fasongneirong table as the SMS outbox shared by stations. queue and queueAt add unsent
 * rows. claimDue lets one station take a due row by stamping lingqu and lingquzhe. recordAnswer
 * then marks the row sent with the gateway's result, while recordFailure keeps it unsent with the
 * reason and a fresh claim time. Every writer calls requireTransaction first, so the caller owns
 * the transaction. The log's list, count and clearing all share logConditions.
 */
#include "sms/outbox.h"

#include "storage/dates.h"
#include "storage/db.h"

namespace ts::sms {

namespace {

QString claimText(const QDateTime& t)
{
    // Always the stored convention, whatever the station's separator, so
    // that claims of two stations compare as text.
    return dbDateTime(t);
}

} // namespace

void queue(Db& db, const QString& text, const QString& phone, const QString& name)
{
    // fssj is left empty, and claimDue treats a blank time as due at once.
    db.requireTransaction("sms::queue");
    db.run(QStringLiteral("insert into fasongneirong (neirong,shouji,xingming,fssj,fasongwanbi) "
                          "values (:text,:phone,:name,:sent,:done)"),
           {{QStringLiteral("text"), text},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("name"), name},
            {QStringLiteral("sent"), QString(QLatin1String(""))},
            {QStringLiteral("done"), false}});
}

qint64 queueAt(Db& db, const QString& text, const QString& numbers, const QString& at)
{
    // Unlike queue, all numbers share one row with an empty name. fssj holds the send time as
    // given, and the new zdid is returned.
    db.requireTransaction("sms::queueAt");
    return db.insert(QStringLiteral("insert into fasongneirong (neirong,shouji,xingming,fssj,fasongwanbi) "
                                    "values (:text,:phone,:name,:at,:done)"),
                     {{QStringLiteral("text"), text},
                      {QStringLiteral("phone"), numbers},
                      {QStringLiteral("name"), QString(QLatin1String(""))},
                      {QStringLiteral("at"), at},
                      {QStringLiteral("done"), false}},
                     QStringLiteral("zdid"));
}

std::optional<Claimed> claimDue(Db& db, const QString& station, const QDateTime& now, int staleSeconds)
{
    db.requireTransaction("sms::claimDue");
    const QString nowText = claimText(now);
    // Claims older than staleSeconds count as abandoned. With 300 seconds and now at 10:00:00, a
    // row held since 09:55:00 or earlier can be taken again.
    const QString staleText = claimText(now.addSecs(-staleSeconds));
    // The due test is made on the parsed time rather than in SQL: rows an
    // earlier build queued may carry "/" dates or unpadded fields, which a
    // text comparison would misorder.
    const Rows waiting = db.select(QStringLiteral("select zdid,fssj,lingqu from fasongneirong "
                                                  "where fasongwanbi=:no order by zdid"),
                                   {{QStringLiteral("no"), false}});
    for (int r = 0; r < waiting.size(); ++r) {
        const QString at = waiting.text(r, QStringLiteral("fssj")).trimmed();
        if (!at.isEmpty()) {
            // A time that does not parse, or that is later than now, skips the row.
            const QDateTime due = parseDateText(at);
            if (!due.isValid() || due > now)
                continue;
        }
        const QString held = waiting.text(r, QStringLiteral("lingqu"));
        // Compared as text. This holds because every lingqu is either written by claimText or
        // emptied.
        if (!held.isEmpty() && held > staleText)
            continue;
        const qint64 id = waiting.value(r, QStringLiteral("zdid")).toLongLong();
        // Another station may have taken it since the select: only the one
        // whose update still finds it free has it.
        const int taken = db.run(QStringLiteral("update fasongneirong set lingqu=:now,lingquzhe=:station "
                                                "where zdid=:id and fasongwanbi=:no "
                                                "and (lingqu is null or lingqu=:empty or lingqu<=:stale)"),
                                 {{QStringLiteral("now"), nowText},
                                  {QStringLiteral("station"), station},
                                  {QStringLiteral("id"), id},
                                  {QStringLiteral("no"), false},
                                  {QStringLiteral("empty"), QString(QLatin1String(""))},
                                  {QStringLiteral("stale"), staleText}});
        // No row changed means another station won this one, so the loop tries the next waiting
        // row.
        if (taken != 1)
            continue;
        const Rows row = db.select(QStringLiteral("select shouji,neirong from fasongneirong where zdid=:id"),
                                   {{QStringLiteral("id"), id}});
        // The first row won is returned. Rows are tried in zdid order, so the oldest due message
        // goes first.
        return Claimed{id, row.text(0, QStringLiteral("shouji")), row.text(0, QStringLiteral("neirong"))};
    }
    return std::nullopt;
}

bool recordAnswer(Db& db, qint64 id, const QString& result, const QDateTime& at)
{
    db.requireTransaction("sms::recordAnswer");
    // fssj is overwritten with the actual send time and the claim is cleared. The fasongwanbi
    // condition makes a second answer for the same row change nothing and return false.
    return db.run(QStringLiteral("update fasongneirong set zt=:result,fasongwanbi=:yes,fssj=:at,lingqu=:empty "
                                 "where zdid=:id and fasongwanbi=:no"),
                  {{QStringLiteral("result"), result},
                   {QStringLiteral("yes"), true},
                   {QStringLiteral("at"), dbDateTime(at)},
                   {QStringLiteral("empty"), QString(QLatin1String(""))},
                   {QStringLiteral("id"), id},
                   {QStringLiteral("no"), false}}) == 1;
}

bool recordFailure(Db& db, qint64 id, const QString& reason, const QDateTime& at)
{
    db.requireTransaction("sms::recordFailure");
    // The row stays unsent, but lingqu takes the failure time, so claimDue skips it until that
    // claim turns stale. Meanwhile zt shows the reason.
    return db.run(QStringLiteral("update fasongneirong set zt=:reason,lingqu=:at where zdid=:id and fasongwanbi=:no"),
                  {{QStringLiteral("reason"), reason},
                   {QStringLiteral("at"), claimText(at)},
                   {QStringLiteral("id"), id},
                   {QStringLiteral("no"), false}}) == 1;
}

// The log's conditions after "where 1=1", shared by its list, its count and
// its clearing so that they always mean the same rows.
static Query logConditions(Query q, const QString& number, std::optional<bool> sent)
{
    // The number is matched anywhere in shouji, through containsPattern and kLikeEscape.
    if (!number.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" and shouji like :number") + QLatin1String(kLikeEscape);
        q.binds.insert(QStringLiteral("number"), containsPattern(number.trimmed()));
    }
    // nullopt adds no condition, so sent and unsent rows are listed alike.
    if (sent) {
        q.sql += QStringLiteral(" and fasongwanbi=:sent");
        q.binds.insert(QStringLiteral("sent"), *sent);
    }
    return q;
}

Query outboxLog(const QString& number, std::optional<bool> sent)
{
    Query q = logConditions({QStringLiteral("select zdid,shouji,ygid,xingming,neirong,zt,fssj,fasongwanbi "
                                            "from fasongneirong where 1=1"),
                             {}},
                            number, sent);
    q.sql += QStringLiteral(" order by zdid");
    return q;
}

int outboxCount(Db& db, const QString& number, std::optional<bool> sent)
{
    const Query q = logConditions({QStringLiteral("select count(*) from fasongneirong where 1=1"), {}}, number, sent);
    // Uses the same conditions as outboxLog, so the count equals the rows it lists.
    return db.scalar(q.sql, q.binds).toInt();
}

int removeMessage(Db& db, qint64 id)
{
    db.requireTransaction("sms::removeMessage");
    // Deletes whether the row was sent or not, and returns the rows removed: 0 when the id is
    // already gone.
    return db.run(QStringLiteral("delete from fasongneirong where zdid=:id"), {{QStringLiteral("id"), id}});
}

int removeAllMessages(Db& db, const QString& number, std::optional<bool> sent)
{
    db.requireTransaction("sms::removeAllMessages");
    const Query q = logConditions({QStringLiteral("delete from fasongneirong where 1=1"), {}}, number, sent);
    // Removes every row outboxLog would list with the same filter. An empty number with nullopt
    // clears the whole table.
    return db.run(q.sql, q.binds);
}

} // namespace ts::sms
