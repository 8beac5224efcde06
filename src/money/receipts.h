#pragma once

#include "orders/order_lines.h"
#include "storage/money.h"
#include "storage/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ts {

class Db;

// How an order is paid on the receipt form (收款方式 as a paid line keeps it:
// orderLines::storedMethod).
using ReceiptMethod = orderLines::PaidBy;

// One line of the order being paid, as the receipt form's grid shows it and
// the operator corrects it: what came back or stayed with the customer.
struct ReceiptLine {
    qint64 orderLineId = 0;  // 销售id
    QString product;         // 产品名称
    QString productType;     // 产品类型
    int quantity = 0;        // 数量
    Money due;               // 应付货款
    int emptyBack = 0;       // 空桶入库
    int lent = 0;            // 借桶
    int rented = 0;          // 租桶
    Money deposit;           // 租桶押金
    QString returnProduct;   // 回桶名称
};

// The order as the receipt form opens it.
struct ReceiptOrder {
    QString document;
    qint64 customerId = 0;
    // From 客户资料.
    QString customerName;
    QString district;
    QString phone;
    QString address;
    QString manualCode;
    QList<ReceiptLine> lines;
    Money due;  // 应收货款
};

// What the operator pressed "收款" with.
struct Receipt {
    QString document;
    ReceiptMethod method = ReceiptMethod::Cash;
    QString worker;     // 送 水 工; empty for none
    QString warehouse;  // 库房名称 that takes the empty buckets
    bool trackTickets = false;  // 水票跟踪: the numbers below are handed in
    QStringList ticketNumbers;
    QList<ReceiptLine> lines;
    QString operatorName;
};

// The receipt of one order: the money, tickets, card units or IOU that pay
// it, and what came back with the delivery. The lines being paid live in the
// form's memory: a shared scratch table would let one station's receipt empty
// another's.
class Receipts {
public:
    explicit Receipts(Db& db) : db_(db) {}

    // The board's entries that open the form: the method chosen first and
    // the methods offered, as the form's captions.
    static ReceiptMethod preselected(const QString& entry);
    static QStringList methodsFor(const QString& entry);
    static QString caption(ReceiptMethod m);
    static std::optional<ReceiptMethod> methodOf(const QString& caption);

    QStringList workers();
    QStringList warehouses();
    QStringList products();

    // The order's lines with what the form proposes: a water line brings
    // its own quantity of empty buckets back, any other line none.
    ReceiptOrder open(const QString& document);

    // The whole receipt as one transaction: checks first (warehouse, the
    // order still unpaid, the card's balance for the whole order, every
    // tracked ticket number), then the lines, the ledger, tickets, card,
    // empty buckets, lent and rented buckets and points. A refusal writes
    // nothing. Notices: an unknown worker.
    Outcome receive(const Receipt& r);

private:
    Db& db_;
};

} // namespace ts
