/*
 * Empties both order tables, the order lines and the typed baskets, inside the caller's
 * transaction.
 */
#include "orders/order_reset.h"

#include "storage/db.h"

namespace ts::orderReset {

void orderData(Db& db)
{
    db.requireTransaction("orderReset::orderData");
    for (const char* sql : {"delete from 产品销售开票",
                            "delete from 销售临时表"})
        db.run(QString::fromUtf8(sql));
}

} // namespace ts::orderReset
