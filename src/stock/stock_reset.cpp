/*
 * Deletes every row of the stock tables in two groups, each only after requiring the caller's open
 * transaction, so its deletions commit or roll back with the caller's other work.
 */
#include "stock/stock_reset.h"

#include "storage/db.h"

namespace ts::stockReset {

void productData(Db& db)
{
    db.requireTransaction("stockReset::productData");
    for (const char* sql : {"delete from 产品列表"})
        db.run(QString::fromUtf8(sql));
}

void businessData(Db& db)
{
    db.requireTransaction("stockReset::businessData");
    for (const char* sql : {"delete from 入库临时表",
                            "delete from 出库临时表",
                            "delete from 入库明细表",
                            "delete from 出库明细表"})
        db.run(QString::fromUtf8(sql));
}

} // namespace ts::stockReset
