#pragma once

#include "storage/money.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ts {

class Db;

// A sale of water tickets to one customer, as 水票销售明细 records it.
struct TicketSale {
    qint64 customerId = 0;
    QString customerName;
    QString customerAddress;
    QString product;        // 商品名称: the kind of ticket
    int quantity = 0;
    Money unitPrice;
    Money due;              // 应付货款
    Money paid;             // 实付货款
    QString note;
    QString operatorName;
    QDateTime at;
    QString key;            // 时间编号: ties the sale, its money row and its tracked numbers
    // Given with the sale: tickets of a kind (the same or another) and
    // dispensers out of a warehouse. Counts of 0 when nothing was given.
    QString giftProduct;
    int giftCount = 0;
    QString dispenserProduct;
    int dispenserCount = 0;
    QString dispenserWarehouse;
};

// The water-ticket accounts: what each customer has left, the station's
// stock of tickets, the sales and the tracked numbers. Every function here
// writes inside the caller's transaction (it throws when none is open), so
// that a sale is booked with whatever else the operation writes, or not at all.
namespace tickets {

// Lock names (Db::serialise): a customer's balances, keyed by his number, and
// the ticket stock, each taken one station at a time.
inline const QString kBalanceLock = QStringLiteral("客户水票总表");
inline const QString kStockLock = QStringLiteral("水票库存表");

inline const QString kTrackingLock = QStringLiteral("水票跟踪");

// The sale tables whose rows carry a key (时间编号) shared with their ledger
// row and, for tickets, their tracked numbers.
inline const QString kTicketSales = QStringLiteral("水票销售明细");
inline const QString kCardSales = QStringLiteral("水卡销售明细");

// A new sale key for `table`, allocated inside the caller's transaction: the
// clock's milliseconds, or one above the highest key the table holds when
// that is later, so that no two sales of the table ever share a key, whatever
// the stations' clocks say. A decimal text, as older rows carry.
QString newSaleKey(Db& db, const QString& table);

// 客户水票总表: adds n (or takes it, when negative) to the customer's count of
// the kind, making the row when the customer has none.
void addToBalance(Db& db, qint64 customerId, const QString& customerName, const QString& product, int n);
// 水票库存表: the station's stock of the kind changes by n.
void changeStock(Db& db, const QString& product, int n);
// The sale row, the customer's balance, the stock, and the ledger row of the
// money taken.
void sell(Db& db, const TicketSale& sale);
// One 水票跟踪 row per number, tied to the sale by its key. A number that is
// out already (sold and not yet handed in) or listed twice is never sold
// again: the first such number is returned and nothing is written, and the
// caller refuses. Empty when all were tracked.
QString track(Db& db, const TicketSale& sale, const QStringList& numbers);
// The first number of the list that is out already or listed twice; empty
// when every number can be sold. The check made before a sale is asked for.
QString firstNumberOut(Db& db, const QStringList& numbers);
// "水票编号：n已经售出，不能重复销售！！"
QString numberOutText(const QString& number);

// Who handed tracked tickets in, and for which order.
struct TicketUse {
    QDateTime at;             // 消费时间
    QString customerName;     // 消费人
    QString customerAddress;  // 消费地址
    QString document;         // 单据编号; empty when no order is tied to it
};

// Whether the number was sold and has not been handed in yet.
bool trackedUnused(Db& db, const QString& number);
// Marks every number handed in. Returns the first number that was never sold
// or was handed in already (also one listed twice); the caller must then
// refuse, so that its transaction undoes any mark made. Empty when all were
// marked. Each mark is conditional on the number still being unused, so two
// stations taking the same ticket cannot both succeed.
QString useTracked(Db& db, const QStringList& numbers, const TicketUse& use);

// The tickets handed in for an order unmarked again (a refunded order):
// they may be handed in once more. Inside the caller's transaction; how many.
int releaseTracked(Db& db, const QString& document);

// The customer's name on his ticket sales (水票销售明细.客户名称), renamed
// with him: the table and column, and the rename.
QList<QPair<QString, QString>> customerNameCopies();
void renameCustomer(Db& db, qint64 customerId, const QString& name);

} // namespace tickets

} // namespace ts
