#pragma once

#include "storage/outcome.h"

#include <QString>

namespace ts {

class Db;

// "清除数据" of the data-initialisation window: whole groups of tables
// emptied, for a station that starts afresh. Every ticked group goes in one
// transaction: a failure half-way leaves the database as it was, never with
// the customers gone and their orders still there.
class DataInitialisation {
public:
    explicit DataInitialisation(Db& db) : db_(db) {}

    // The four check boxes of the window.
    struct Groups {
        bool customers = false;  // 客户数据
        bool products = false;   // 商品数据
        bool orders = false;     // 订水数据
        bool business = false;   // 业务数据

        bool any() const { return customers || products || orders || business; }
    };

    // The access code, a fixed text the station gets from its dealer.
    static QString accessCode();
    // 清除数据 with what the code box holds: refused with its message unless
    // it holds the access code.
    static Outcome checkCode(const QString& typed);
    // The second tab with what the code box holds.
    static Outcome checkCodeForEntry(const QString& typed);

    // Checks the code again, then clears the ticked groups in the order
    // 客户数据, 商品数据, 订水数据, 业务数据, all of them or none. Nothing
    // ticked changes nothing and is done all the same.
    Outcome run(const QString& typedCode, const Groups& groups);

    static QString questionText();  // asked before anything is cleared
    static QString doneText();      // told when it is over

private:
    Db& db_;
};

} // namespace ts
