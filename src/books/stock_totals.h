#pragma once

#include "storage/money.h"

#include <QString>
#include <QtGlobal>

namespace ts {

class Db;

// 库存总表, the stock on hand of each product in each warehouse. Every
// function changes it inside the caller's transaction (it throws when none is
// open), by an update that adds to the stored count rather than writing back
// a count read earlier, so two stations never lose each other's change.
namespace stock {

struct Taken {
    bool found = false;   // the warehouse holds a row for the product
    bool enough = true;   // false: refused, nothing taken (only when asked to refuse)
    bool fits = true;     // false: refused, nothing taken, the count would leave its column's range
    qint64 before = 0;    // the count around this change, when found
    qint64 after = 0;
};

// Takes n units off the product's stock in the warehouse. With
// refuseShortfall the stock is left alone and `enough` is false when it holds
// fewer than n; otherwise it may go below zero. The row stays locked to this
// transaction until it ends, so `before` and `after` are the values around
// this very change. A count the column cannot hold is never written,
// whatever was asked: `fits` is false and nothing is taken.
Taken take(Db& db, const QString& warehouse, const QString& product, qint64 n, bool refuseShortfall);

// Goods received into a warehouse by a receipt document.
struct Received {
    QString warehouse;
    qint64 productId = 0;  // 产品编号: the product's 产品列表 id
    QString product;
    QString size;          // 规格
    Money unitPrice;       // the purchase price; kept by the row the receipt creates
    qint64 n = 0;
    Money amount;          // value at the purchase price
    Money commission;      // 业务员提成, copied onto the row
};

// Adds the goods to the product's row in the warehouse, or creates the row
// with the receipt's number, size and price. One statement on the unique
// (product, warehouse) key, so two stations receiving the first goods of a
// product never make two rows. False, and nothing written, when the count
// would leave its column's range.
bool receive(Db& db, const Received& r);

// Takes n units worth `amount` off the product's row in the warehouse, only
// while the row holds at least n. False, and nothing written, when it holds
// fewer (or has no row).
bool issue(Db& db, const QString& warehouse, const QString& product, qint64 n, Money amount);

// Goods that come back into a warehouse (a gift undone, a dispenser
// returned): added to the product's row there, or a new row made for them
// with the product's number and no price. False, and nothing written, when
// the count would leave its column's range.
bool putBack(Db& db, const QString& warehouse, const QString& product, qint64 n);
// Rows with no warehouse and nothing in them: an earlier build's leftovers,
// cleared before the stock is shown.
void dropEmptyRowsWithoutWarehouse(Db& db);

// The product's rows in every warehouse, gone with the product itself.
void forget(Db& db, const QString& product);

// ---- opening stock, typed in when a station starts with the program ----

// Changing an opening row checks that no other row holds its new warehouse
// and product, one station at a time.
inline const QString kOpeningLock = QStringLiteral("库存总表.期初");

// The count a warehouse holds of a product that day, written as it is
// typed: no receipt stands behind it, and its value 金额 is left alone.
struct Opening {
    QString warehouse;
    QString product;
    qint64 productId = 0;  // 产品编号; 0: a name the product list does not hold
    int n = 0;
};
enum class OpeningWrite {
    Written,
    Taken,    // the warehouse already holds a row for the product: nothing written
    Missing,  // the row to change or remove is gone: nothing written
};
// A new row.
OpeningWrite addOpening(Db& db, const Opening& o);
// The row of `warehouse` and `product` (an empty text matches a row without
// one) becomes `o`.
OpeningWrite changeOpening(Db& db, const QString& warehouse, const QString& product, const Opening& o);
OpeningWrite removeOpening(Db& db, const QString& warehouse, const QString& product);

} // namespace stock
} // namespace ts
