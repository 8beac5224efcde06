#pragma once

#include "storage/money.h"

#include <QDateTime>
#include <QString>

namespace ts {

class Db;

// Buckets a customer keeps after a delivery: lent (欠桶) or rented out
// against a deposit (出租桶). The open rows carry 未还数量, which returns
// reduce later; the journals 欠桶明细表 and 出租桶明细 keep every movement.
struct BucketLoan {
    QString product;
    qint64 customerId = 0;
    QString customerName;
    QString address;
    QString phone;
    QString district;
    int buckets = 0;
    QString document;        // 单据编号 of the order they went out with
    QString warehouse;       // 库房名称, kept in the rental journal only
    QDateTime at;
    // Rentals only.
    Money deposit;           // 收取押金
    qint64 orderLineId = 0;  // 开票id of the deposit's ledger row
    QString operatorName;    // 经手人 of the deposit's ledger row
};

namespace bucketLoans {

// Both write inside the caller's transaction (they throw when none is open).
// 欠桶 and 欠桶明细表.
void lend(Db& db, const BucketLoan& loan);
// 出租桶, 出租桶明细 and the deposit taken in, as a "租桶押金" row of the
// money ledger tied to the order line. Every rental gets a key of its own
// (租桶编号, returned), carried by its journal row and its returns; a rental
// of no order also ties its deposit row to it by that key.
QString rent(Db& db, const BucketLoan& loan);
// The buckets an order's receipt lent or rented out of one product taken
// back (the receipt refunded or the order rebuilt): the open rows and their
// journal rows go. False, with nothing deleted, when some of them came back
// already: their returns would be left without a loan, and the operator
// settles the return first. The deposit's ledger row is the caller's, with
// the order's other money rows.
bool undoOrder(Db& db, const QString& document, const QString& product);

// The series rental keys are drawn from: "租" and a number.
QString newRentalKey(Db& db);

} // namespace bucketLoans

} // namespace ts
