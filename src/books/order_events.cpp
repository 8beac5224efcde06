#include "books/order_events.h"

#include "storage/db.h"

namespace ts {

OrderEvents& OrderEvents::instance()
{
    static OrderEvents events;
    return events;
}

void OrderEvents::announce(Db& db)
{
    // Several changes in one operation are one announcement: the board
    // refreshes once for them.
    db.afterCommit([] { emit instance().ordersChanged(); });
}

} // namespace ts
