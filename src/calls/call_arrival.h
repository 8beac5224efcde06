#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace ts {

// Hands calling numbers to the call arrival one at a time, never from inside
// the port or timer event that brought them: the arrival opens windows and
// may ask the operator something, and a call that comes in meanwhile waits
// its turn instead of running inside the one before.
class ArrivalQueue : public QObject {
    Q_OBJECT
public:
    using Arrive = std::function<void(const QString& number)>;
    ArrivalQueue(Arrive arrive, QObject* parent = nullptr);

    void push(const QString& number);
    const QStringList& pending() const { return pending_; }

private:
    void drain();

    Arrive arrive_;
    QStringList pending_;
    bool scheduled_ = false;
    bool running_ = false;
};

} // namespace ts
