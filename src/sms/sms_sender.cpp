#include "sms/sms_sender.h"

#include "session/clock.h"
#include "sms/outbox.h"
#include "sms/sms_account.h"
#include "storage/db.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QUuid>

#include <cstdio>

namespace ts::sms {

namespace {

// How long an answer waits when it arrived while another operation of this
// station was writing (a progress box runs the event loop inside a write).
constexpr int kRetryWriteMs = 200;

QString unsent(const QString& reason)
{
    return QString::fromUtf8("未发送：") + reason;
}

} // namespace

Sender::Sender(Db& db, QString programDir, QObject* parent) : Sender(db, std::move(programDir), Options{}, parent) {}

Sender::Sender(Db& db, QString programDir, Options options, QObject* parent)
    : QObject(parent),
      db_(db),
      programDir_(std::move(programDir)),
      options_(options),
      station_(QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid())
                   .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).left(8))),
      network_(new QNetworkAccessManager(this))
{
}

Sender::~Sender() = default;

Sender::Tick Sender::tick()
{
    if (inFlight_ != 0 || db_.inTransaction())
        return Tick::Busy;
    const std::optional<Account> account = Accounts(db_).load();
    if (!account || account->user.isEmpty())
        return Tick::NoAccount;
    const std::unique_ptr<Gateway> gateway = gatewayFor(account->gateway, programDir_);
    const QDateTime now = clock::now();
    const std::optional<Claimed> message =
        db_.write([&] { return claimDue(db_, station_, now, options_.staleSeconds); });
    if (!message)
        return Tick::Idle;
    inFlight_ = message->id;
    if (!gateway->configured()) {
        finish(message->id, Answer{false, {}, noHostText()}, gateway->name());
        return Tick::Sent;
    }
    const qint64 id = message->id;
    const QString name = gateway->name();
    fetch(*network_, gateway->sendUrl(*account, message->numbers, message->text), options_.timeoutMs, this,
          [this, id, name](const Answer& a) { finish(id, a, name); });
    return Tick::Sent;
}

void Sender::finish(qint64 id, const Answer& answer, const QString& gatewayName)
{
    if (answer.answered)
        write(id, true, gatewayAt(gatewayName, QString())->resultOf(answer.page));
    else
        write(id, false, unsent(answer.failure));
}

void Sender::write(qint64 id, bool sent, const QString& result)
{
    if (db_.inTransaction()) {
        QTimer::singleShot(kRetryWriteMs, this, [this, id, sent, result] { write(id, sent, result); });
        return;
    }
    const QDateTime at = clock::now();
    inFlight_ = 0;
    try {
        db_.write([&] { return sent ? recordAnswer(db_, id, result, at) : recordFailure(db_, id, result, at); });
    } catch (const DbError& e) {
        // Nobody waits on this answer with a window to tell: the row keeps
        // its claim and is taken again once that is stale, and the sender
        // goes on with the next message.
        std::fprintf(stderr, "tongshui: SMS %lld: result not recorded: %s\n", static_cast<long long>(id),
                     e.message().toLocal8Bit().constData());
        return;
    }
    emit recorded(id, sent, result);
}

} // namespace ts::sms
