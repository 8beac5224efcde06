#pragma once

#include <QDate>
#include <QString>

namespace ts {

class Db;

// 单据编号, the number every order line of one order shares: the order date
// as yyyymmdd and a four-digit sequence within that date, "0001" first.
namespace documents {

// Lock name (Db::serialise), keyed by the date as yyyymmdd: one station at a
// time allocates a date's numbers.
inline const QString kNumberLock = QStringLiteral("单据编号");

// The next number of `orderDate`, allocated inside the caller's transaction
// (it throws when none is open); no other station gets the same number
// before this transaction ends.
//
// The sequence continues from the highest number that starts with the date,
// whatever 购物日期 its lines carry: a line of the date that carries another
// date's number does not restart it, and a booking moved to another day does
// not leave its number free to be handed out twice. After 9999 the sequence
// grows a fifth digit (yyyymmdd10000): a date never runs into the next
// date's numbers, and the highest number is found by length, then text.
QString next(Db& db, const QDate& orderDate);

// Another series of numbers built the same way: the date as yyyymmdd and a
// four-digit sequence, kept in `column` of `table`, counted apart for each
// value of `scopeColumn` (a warehouse) when one is named.
struct Series {
    QString table;
    QString column;
    QString scopeColumn = {};
    QString scope = {};
    // Lock name (Db::serialise), keyed by the date as yyyymmdd.
    QString lock() const { return kNumberLock + QLatin1Char(':') + table; }
};

// The next number of `day` in the series, under the same rules as an
// order's number.
QString next(Db& db, const Series& series, const QDate& day);

// Keys that tie the rows one operation writes in several tables (its own
// row, its money rows, its tracked numbers): `prefix` followed by the clock's
// milliseconds, or by one above the highest key `column` of `table` holds
// when that is later, so no two operations of the table ever share a key
// whatever the stations' clocks say. Allocated inside the caller's
// transaction (it throws when none is open).
struct KeySeries {
    QString table;
    QString column;
    QString prefix = {};
};
QString nextKey(Db& db, const KeySeries& series);

} // namespace documents
} // namespace ts
