/*
 * Pushed numbers are delivered later from a zero-delay timer, oldest first, each through the
 * arrival callback in turn.
 */
#include "calls/call_arrival.h"

#include <QTimer>

namespace ts {

ArrivalQueue::ArrivalQueue(Arrive arrive, QObject* parent) : QObject(parent), arrive_(std::move(arrive)) {}

void ArrivalQueue::push(const QString& number)
{
    pending_ << number;
    // A push made while a drain runs, even from inside arrive_, only appends; the running loop
    // reaches it.
    if (scheduled_ || running_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, &ArrivalQueue::drain);
}

void ArrivalQueue::drain()
{
    scheduled_ = false;
    running_ = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{running_};
    while (!pending_.isEmpty()) {
        const QString n = pending_.takeFirst();
        arrive_(n);
    }
}

} // namespace ts
