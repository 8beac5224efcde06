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

// A new sale key: milliseconds of the clock rather than of the station's
// uptime, so that two stations sharing the database do not hand out the same.
QString newSaleKey();

// 客户水票总表: adds n (or takes it, when negative) to the customer's count of
// the kind, making the row when the customer has none.
void addToBalance(Db& db, qint64 customerId, const QString& customerName, const QString& product, int n);
// 水票库存表: the station's stock of the kind changes by n.
void changeStock(Db& db, const QString& product, int n);
// The sale row, the customer's balance, the stock, and the ledger row of the
// money taken.
void sell(Db& db, const TicketSale& sale);
// One 水票跟踪 row per number, tied to the sale by its key.
void track(Db& db, const TicketSale& sale, const QStringList& numbers);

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

// The customer's name on his ticket sales (水票销售明细.客户名称), renamed
// with him: the table and column, and the rename.
QList<QPair<QString, QString>> customerNameCopies();
void renameCustomer(Db& db, qint64 customerId, const QString& name);

} // namespace tickets

} // namespace ts
