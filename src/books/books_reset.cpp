/*
 * Empties the stock totals and the money ledger, one delete each, inside the caller's open
 * transaction.
 */
#include "books/books_reset.h"

#include "storage/db.h"

namespace ts::booksReset {

void businessData(Db& db)
{
    db.requireTransaction("booksReset::businessData");
    for (const char* sql : {"delete from 库存总表",
                            "delete from 费用登记表"})
        db.run(QString::fromUtf8(sql));
}

} // namespace ts::booksReset
