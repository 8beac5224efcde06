/*
 * Empties the call history within the caller's open transaction, one statement per list entry.
 */
#include "calls/call_reset.h"

#include "storage/db.h"

namespace ts::callReset {

void businessData(Db& db)
{
    db.requireTransaction("callReset::businessData");
    for (const char* sql : {"delete from 来电历史记录表"})
        db.run(QString::fromUtf8(sql));
}

} // namespace ts::callReset
