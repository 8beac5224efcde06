/*
 * Empties the prepaid tables for the data initialisation with plain deletes, each set only inside
 * the caller's transaction. orderData clears the card sales and the prepayment journal.
 * businessData clears the eight ticket tables. Neither touches 客户水卡总表.
 */
#include "prepaid/prepaid_reset.h"

#include "storage/db.h"

namespace ts::prepaidReset {

void orderData(Db& db)
{
    db.requireTransaction("prepaidReset::orderData");
    // Statements run in list order; each is a whole-table delete with no binds.
    for (const char* sql : {"delete from 水卡销售明细",
                            "delete from 预付款流水帐"})
        db.run(QString::fromUtf8(sql));
}

void businessData(Db& db)
{
    db.requireTransaction("prepaidReset::businessData");
    for (const char* sql : {"delete from 客户水票总表",
                            "delete from 水票销售明细",
                            "delete from 水票登记表",
                            "delete from 水票打印临时表",
                            "delete from 水票回收表",
                            "delete from 水票数量修改记录",
                            "delete from 水票库存表",
                            "delete from 水票跟踪"})
        db.run(QString::fromUtf8(sql));
}

} // namespace ts::prepaidReset
