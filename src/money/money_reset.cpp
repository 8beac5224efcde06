/*
 * Empties the IOU repayment day books and both checkout tables, only inside the caller's open
 * transaction.
 */
#include "money/money_reset.h"

#include "storage/db.h"

namespace ts::moneyReset {

void businessData(Db& db)
{
    db.requireTransaction("moneyReset::businessData");
    for (const char* sql : {"delete from 签单还票明细表",
                            "delete from 签单还款明细表",
                            "delete from 结帐明细表",
                            "delete from 结帐总表"})
        db.run(QString::fromUtf8(sql));
}

} // namespace ts::moneyReset
