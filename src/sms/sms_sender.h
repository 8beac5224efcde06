#pragma once

#include "sms/gateway.h"

#include <QObject>
#include <QString>

class QNetworkAccessManager;

namespace ts {

class Db;

namespace sms {

// The station's sender, which the main window's SMS timer drives once a
// second: it takes one due message from the outbox and hands it to the
// gateway. The take is a short transaction of its own; the request runs
// after it has committed, and its answer is written in a second short
// transaction when it comes, so the window never waits for the network.
// One message is in flight at a time from one station.
class Sender : public QObject {
    Q_OBJECT
public:
    struct Options {
        // How long a request may go without an answer.
        int timeoutMs = 30'000;
        // After this long a taken message that was never answered (its
        // station died, or its try failed) is taken again.
        int staleSeconds = 120;
    };

    Sender(Db& db, QString programDir, QObject* parent = nullptr);
    Sender(Db& db, QString programDir, Options options, QObject* parent = nullptr);
    ~Sender() override;

    enum class Tick {
        NoAccount,  // no account saved: the timer stops
        Busy,       // a request is in flight, or another operation is writing
        Idle,       // nothing due
        Sent,       // a message went to the gateway
    };
    Tick tick();

    bool inFlight() const { return inFlight_ != 0; }
    QString station() const { return station_; }

signals:
    // A message's fate has been written: `result` is what zt now says.
    void recorded(qint64 id, bool sent, const QString& result);

private:
    void finish(qint64 id, const Answer& answer, const QString& gatewayName);
    void write(qint64 id, bool sent, const QString& result);

    Db& db_;
    QString programDir_;
    Options options_;
    QString station_;
    QNetworkAccessManager* network_;
    qint64 inFlight_ = 0;
};

} // namespace sms
} // namespace ts
