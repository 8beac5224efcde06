#pragma once

#include <QDateTime>
#include <QString>

namespace ts {

class Db;

// Empty buckets that came back from a customer into a warehouse: one row of
// the day book 空桶入库明细表 and the count of 空桶库存表 for the product and
// warehouse. The later empty-bucket forms read and undo these rows by
// 销售开票id and 订水单据编号.
struct EmptyReturn {
    QString product;
    int quantity = 0;
    QString warehouse;
    QString operatorName;
    QString document;        // 订水单据编号
    qint64 orderLineId = 0;  // 销售开票id; 0 when the return belongs to no order line
    QDateTime at;
};

namespace emptyStock {

// Inside the caller's transaction (throws when none is open). The stock row
// is created when the product has none in that warehouse yet.
void bookReturn(Db& db, const EmptyReturn& r);

// The returns booked with an order line taken back (its receipt refunded
// or its order rebuilt): every row of the line goes and each row's count
// leaves the warehouse it went into. Inside the caller's transaction; the
// number of buckets taken back.
int undoReturns(Db& db, const QString& document, qint64 orderLineId);

// Empty buckets sent out of a warehouse (back to the maker with a receipt
// of full ones): one row of 空桶出库明细表, and the count of 空桶库存表 taken
// down when the warehouse keeps one for the product. Nothing refuses a count
// below zero: the buckets have left, whatever the book said.
struct EmptyIssue {
    QString product;
    int quantity = 0;
    QString warehouse;
    QString operatorName;
    QString remark;  // 出库备注
    QDateTime at;
};
// Inside the caller's transaction (throws when none is open).
void bookIssue(Db& db, const EmptyIssue& i);

// The count of the product in the warehouse moves by `delta` (either way)
// without a journal row: buckets handed to or taken back from a customer,
// whose own rows record the movement. The row is made when missing, and the
// count may go below zero. Inside the caller's transaction.
void change(Db& db, const QString& product, const QString& warehouse, int delta);
// Empty buckets booked out by hand: the count taken down (made negative when
// short, the buckets have left) and one journal row.
void bookOut(Db& db, const EmptyIssue& i);
// The count kept for the product in the warehouse (0 when there is no row).
int count(Db& db, const QString& product, const QString& warehouse);

// The product's empty-bucket counts in every warehouse, gone with the product
// itself (inside the caller's transaction).
void forget(Db& db, const QString& product);

// ---- opening counts, typed in when a station starts with the program ----

// Rows without a warehouse have no unique key: the check that a product has
// no count yet runs one station at a time.
inline const QString kOpeningLock = QStringLiteral("空桶库存表.期初");

// The empty buckets of a product on hand that day, written as typed and
// without a journal row. A new count names no warehouse; a count changed
// keeps the warehouse its row has.
struct Opening {
    QString product;
    int n = 0;
};
enum class OpeningWrite {
    Written,
    Taken,    // the product has a count there already: nothing written
    Missing,  // the row to change or remove is gone: nothing written
};
// Inside the caller's transaction, each of them. Rows are named by the
// texts a list shows for them: an empty text matches a row without one.
OpeningWrite addOpening(Db& db, const Opening& o);
OpeningWrite changeOpening(Db& db, const QString& warehouse, const QString& product, const Opening& o);
OpeningWrite removeOpening(Db& db, const QString& warehouse, const QString& product);

} // namespace emptyStock

} // namespace ts
