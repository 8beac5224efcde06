#include "storage/schema.h"

#include "books/books_schema.h"
#include "buckets/bucket_schema.h"
#include "calls/call_schema.h"
#include "customers/customer_schema.h"
#include "money/money_schema.h"
#include "orders/order_schema.h"
#include "prepaid/prepaid_schema.h"
#include "reminders/reminder_schema.h"
#include "session/session_schema.h"
#include "sms/sms_schema.h"
#include "stock/stock_schema.h"

namespace ts {

// Every subsystem's part, listed here once. Storage declares this function
// and calls it: a part is part of every database because it is named here,
// not because some object file happened to be linked. Steps of one version
// run in this order, the house's from the bottom up.
const QList<SchemaPart>& programSchemaParts()
{
    static const QList<SchemaPart> parts{
        sessionSchemaPart(),
        booksSchemaPart(),
        prepaidSchemaPart(),
        bucketsSchemaPart(),
        customersSchemaPart(),
        callsSchemaPart(),
        smsSchemaPart(),
        remindersSchemaPart(),
        stockSchemaPart(),
        ordersSchemaPart(),
        moneySchemaPart(),
    };
    return parts;
}

} // namespace ts
