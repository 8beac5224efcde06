#pragma once

#include "storage/money.h"
#include "storage/outcome.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace ts {

class Db;

// What the bucket forms do with a customer's buckets: rent them out against
// a deposit or lend them, take them back, turn a loan into a rental, delete
// a rental or a return, and book empty buckets in and out by hand. Each
// operation reads the form's texts, checks them in the form's order before
// anything is written, and then writes everything in one transaction or
// nothing; counts move by conditional updates, never by writing back a
// count read earlier.
class BucketDesk {
public:
    BucketDesk(Db& db, QString operatorName) : db_(db), operator_(std::move(operatorName)) {}

    // "产品名称为空，空桶库存会出现一条无产品名称的空桶": the warning a form
    // shows before it moves buckets of no product; the movement goes on.
    static QString noProductWarning();

    // ---- 桶的出租及借用 -----------------------------------------------------

    struct Handover {
        qint64 customerId = 0;
        QString product;
        QString warehouse;
        QString buckets;  // 桶数
        QString deposit;  // 收取押金: 0 lends, anything above 0 rents
    };
    // Rents out (deposit above 0: 出租桶, its journal, the deposit row) or
    // lends (deposit 0: 欠桶 and its journal); either way the buckets leave
    // the warehouse's empty stock. `rentalKey` gets the rental's key.
    Outcome handOver(const Handover& h, QString* rentalKey = nullptr);
    static QString handOverQuestion();  // asked after: another handover?

    // ---- 桶的回收 -----------------------------------------------------------

    struct RentalReturn {
        qint64 rentalId = 0;  // 出租桶.id of the chosen row
        int outShown = 0;     // 未还桶数 as the form showed it
        Money heldShown;      // 已收取押金 as the form showed it
        QString buckets;      // 本次收桶
        QString rent;         // 收取租金
        QString refund;       // 返回押金
        QString warehouse;
    };
    // 返回押金 the form proposes: held − rent, not below 0; empty while
    // either does not read.
    static QString proposedRefund(const QString& held, const QString& rent);
    // The deposit left on the rental after the return: held − rent − refund,
    // not below 0.
    static Money depositLeft(Money held, Money rent, Money refund);
    // Checks in the form's order, before "确实要进行回收桶操作吗？" is asked.
    static Outcome checkReturn(const RentalReturn& r);
    static QString returnQuestion();
    // The return row, the buckets into the warehouse, the refund (when any)
    // and the rent as money rows, and the rental lowered (deleted when no
    // bucket is out, which needs the deposit settled). Refused when another
    // station changed the rental since it was shown. "返还押金完毕！！". `returnKey` gets the return's key.
    Outcome takeBack(const RentalReturn& r, QString* returnKey = nullptr);

    // ---- 欠桶查询和交纳押金 -------------------------------------------------

    static QString convertQuestion();  // "确实要进行租桶操作吗？"
    // Turns the open loan into a rental of the buckets still out, with the
    // deposit; the empty stock does not move. Refused when the loan is gone
    // (turned or returned on another station).
    Outcome convertLoan(qint64 loanId, const QString& deposit, QString* rentalKey = nullptr);

    // ---- 欠桶查询及归还操作 -------------------------------------------------

    struct LoanReturn {
        qint64 loanId = 0;
        QString product;   // as shown: empty when no row was chosen
        int outShown = 0;  // 未还桶数
        QString buckets;   // 本次还桶
        QString warehouse; // 放入库房
        QDate day;         // 还桶时间
    };
    static Outcome checkLoanReturn(const LoanReturn& r);
    static QString loanReturnQuestion();
    // The 还桶 row, the buckets into the warehouse, the loan lowered
    // (deleted at 0); refused when fewer are out than come back.
    Outcome returnLoan(const LoanReturn& r);

    // ---- deletions of the queries ----------------------------------------

    static QString removeRentalQuestion();
    // Deletes an untouched rental by its key: the open row, the journal row,
    // the deposit row, and its buckets back into the warehouse they left.
    // Refused for a rental of an order (order correction undoes those), one
    // with returns, one without a key (written by an earlier build).
    Outcome removeRental(const QString& rentalKey);
    static QString removeReturnQuestion();
    // Deletes a return by its key: its buckets out of the warehouse again,
    // its money rows, and the rental given back the buckets and the part of
    // the deposit the return took (made again when the return had closed it).
    Outcome removeReturn(const QString& returnKey);

    // ---- 空桶入库 / 空桶出库 -------------------------------------------------

    // One line of the window's grid; lines without a product are skipped.
    using Lines = QList<QPair<QString, QString>>;  // 产品名称, 数量 as typed
    // Every line read first; then each moves the stock and writes its journal
    // row. "空桶入库操作完毕！！" / "空桶出库操作完毕！！".
    Outcome bookIn(const QString& warehouse, const QDateTime& at, const Lines& lines);
    Outcome bookOut(const QString& warehouse, const QDateTime& at, const QString& remark, const Lines& lines);

    // ---- 空桶对换 -----------------------------------------------------------

    struct Exchange {
        qint64 customerId = 0;
        QString takenProduct;    // 客户拿什么桶
        QString takenCount;
        QString deposit;         // 对换押金
        QString intoWarehouse;   // 放入库房
        QString givenProduct;    // 客户要换成什么桶
        QString givenCount;
        QString outOfWarehouse;  // 出库库房
    };
    // The customer hands rented buckets in and takes others: his rentals of
    // the product taken in are lowered oldest first (a rental brought to 0
    // is closed and its deposit refunded), each by a return row, the buckets
    // go into stock, and the buckets given out open a rental with the
    // exchange deposit. Refused for more buckets than he has out. "对换完毕".
    Outcome exchange(const Exchange& e);

    // ---- pick lists ---------------------------------------------------------

    QStringList products();    // every 产品列表 name
    QStringList warehouses();  // 库房名称 by id

private:
    Db& db_;
    QString operator_;
};

} // namespace ts
