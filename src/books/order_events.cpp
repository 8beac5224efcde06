#include "books/order_events.h"

#include "storage/db.h"

#include <map>
#include <memory>

namespace ts {

OrderEvents& OrderEvents::instance()
{
    static OrderEvents events;
    return events;
}

void OrderEvents::announce(Db& db)
{
    // Several changes in one operation are one announcement: the board
    // refreshes once for them. The token lives as long as the announcement
    // waits in the operation's queue; once it has run, or a rollback has
    // dropped it, the next change queues a new one.
    static thread_local std::map<const Db*, std::weak_ptr<int>> waiting;
    std::weak_ptr<int>& queued = waiting[&db];
    if (db.inTransaction() && !queued.expired())
        return;
    auto token = std::make_shared<int>(0);
    queued = token;
    db.afterCommit([token]() mutable {
        token.reset();
        emit instance().ordersChanged();
    });
}

} // namespace ts
