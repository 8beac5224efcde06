#pragma once

#include "storage/outcome.h"

#include <QString>
#include <QStringList>

namespace ts {

class Db;

// The names hand entries of the ledger are filed under: 收入类别 for
// income, 支出类别 for expenses. A name is the key of its row (the tables
// have no other), so a name is listed once.
class MoneyCategories {
public:
    enum class Kind { Income, Expense };

    MoneyCategories(Db& db, Kind kind) : db_(db), kind_(kind) {}

    // Lock name (Db::serialise): a name is checked and written one station
    // at a time.
    static inline const QString kLock = QStringLiteral("收支类别");
    // The most characters a name may have: the width of its column.
    static constexpr int kLongest = 50;

    // What a new station starts with.
    static QStringList initialNames(Kind kind);
    // Writes `names` into an empty table; a table that holds any name is
    // left as the station made it.
    static void seedWhenEmpty(Db& db, Kind kind, const QStringList& names);

    // 收入类别 or 支出类别, which is also the name of its one column.
    static QString tableOf(Kind kind);
    QString table() const { return tableOf(kind_); }
    // In the order of the names.
    QStringList names();

    Outcome add(const QString& name);
    Outcome rename(const QString& from, const QString& to);
    // Ledger rows filed under the name keep it.
    Outcome remove(const QString& name);

    static QString emptyText();
    static QString tooLongText();
    static QString duplicateText();
    static QString goneText();

private:
    Outcome checkNew(const QString& name);

    Db& db_;
    Kind kind_;
};

} // namespace ts
