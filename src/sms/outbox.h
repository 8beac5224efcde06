#pragma once

#include "storage/rows.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ts {

class Db;

// The SMS outbox fasongneirong, which the SMS platform's sender empties. Its
// rows are written here only.
namespace sms {

// One message waiting to be sent: its text, the number it goes to and the
// name of whom it goes to; not sent yet. Inside the caller's transaction
// (throws when none is open), so the message goes out only if what it tells
// of was saved.
void queue(Db& db, const QString& text, const QString& phone, const QString& name);

// The same for a message typed at the send form: `numbers` one or several
// joined by ",", `at` the time it is due ("yyyy-MM-dd hh:mm:ss") or empty
// for as soon as possible. Gives the row's zdid. Inside a transaction.
qint64 queueAt(Db& db, const QString& text, const QString& numbers, const QString& at);

// A message one station has taken to send.
struct Claimed {
    qint64 id = 0;
    QString numbers;
    QString text;
};

// Takes the first message, in the order queued, that is due at `now` (no
// time, or a time that has come) and that no station holds: a claim newer
// than `staleSeconds` is held, an older one is that of a station that died
// or of a failed try, and is taken again. The conditional update keeps two
// stations from taking one message on either engine. Inside a transaction.
std::optional<Claimed> claimDue(Db& db, const QString& station, const QDateTime& now, int staleSeconds);

// The gateway answered: the row is done with `result` and the time of the
// answer in fssj. False when the row is gone (deleted from the log) or was
// already recorded. Inside a transaction.
bool recordAnswer(Db& db, qint64 id, const QString& result, const QDateTime& at);
// The request came to nothing: the row stays unsent with why in zt, and its
// claim restarts from `at`, so it is tried again once it has gone stale.
// Inside a transaction.
bool recordFailure(Db& db, qint64 id, const QString& reason, const QDateTime& at);

// The send log, as its window lists it, newest last: every row, or with a
// number to look for, or only the rows sent (true) or waiting (false).
Query outboxLog(const QString& number = {}, std::optional<bool> sent = std::nullopt);
int outboxCount(Db& db, const QString& number = {}, std::optional<bool> sent = std::nullopt);
// Inside a transaction.
int removeMessage(Db& db, qint64 id);
// The rows the log lists with the same number and state: every row when
// neither is given.
int removeAllMessages(Db& db, const QString& number = {}, std::optional<bool> sent = std::nullopt);

} // namespace sms
} // namespace ts
