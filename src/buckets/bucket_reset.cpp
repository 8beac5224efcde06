/*
 * Empties each bucket and dispenser business table, inside a transaction the caller has already
 * opened. requireTransaction throws before any delete when none is open. Table definitions,
 * indexes and the two 临时 tables are left untouched.
 */
#include "buckets/bucket_reset.h"

#include "storage/db.h"

namespace ts::bucketReset {

void businessData(Db& db)
{
    db.requireTransaction("bucketReset::businessData");
    for (const char* sql : {"delete from 出租桶",
                            "delete from 回收桶",
                            "delete from 出租桶明细",
                            "delete from 饮水机销售",
                            "delete from 饮水机租借表",
                            "delete from 饮水机归还明细表",
                            "delete from 欠桶",
                            "delete from 欠桶转借表",
                            "delete from 空桶库存表",
                            "delete from 饮水机租借明细表",
                            "delete from 欠桶明细表",
                            "delete from 还桶",
                            "delete from 空桶入库明细表",
                            "delete from 空桶出库明细表",
                            "delete from 饮水机清洗记录表"})
        db.run(QString::fromUtf8(sql));
}

} // namespace ts::bucketReset
