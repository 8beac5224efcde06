#pragma once

#include "storage/money.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace ts {

class Db;

// The state of the order lines of 产品销售开票 changes here only: delivered,
// paid (or its prepaid slip back), an IOU repaid, cancelled, and each of them
// back. Every function needs the caller's open transaction (it throws when
// none is open) and changes a line only while the line is still in the state
// the step leaves: the update itself checks it, so a second station or a
// second click changes nothing, and the caller refuses with its own message.
// A function that changed a line has the orders announced after the commit.
namespace orderLines {

// The steps a line takes, each with its way back.
enum class Step { Delivered, Settled, SlipBack, Repaid, Cancelled };

// What a step changed on one line, as the line held it before the step: the
// way back writes these values again, so an undone step leaves the line
// exactly as it was. For a cancelled line, the whole row. A correction that
// puts a line back into another state (the return of goods, a refund) fills
// the columns it means to write.
struct Before {
    Step step = Step::Delivered;
    qint64 line = 0;
    QVariantMap columns;  // column of 产品销售开票 → value; a null stays null
};

// ---- delivery: 已发数量, 发货完毕, 配送工, 发货时间 ----

struct DeliveryMark {
    QString worker;  // 配送工; null: the line keeps its own
    QString at;      // 发货时间, yyyy-MM-dd hh:mm:ss; null: the line keeps its own
};

// Delivered in full (已发数量 = 数量), while not delivered yet.
bool deliver(Db& db, qint64 line, const DeliveryMark& mark, Before* before = nullptr);
// Every line of the order not delivered yet; how many were.
int deliverOrder(Db& db, const QString& document, const DeliveryMark& mark, QList<Before>* before = nullptr);
// Back to `before`, while delivered.
bool undeliver(Db& db, const Before& before);

// ---- payment: 欠款, 交款完毕, 收款方式, 结算日期, what came back, the way's own columns ----

enum class PaidBy { Cash, Tickets, Iou, Card, PrepaidSlip };
// 收款方式 as a paid line keeps it: 现金, 水票, 签单, 水卡, 预付款.
QString storedMethod(PaidBy way);

// What came back with the delivery, as the receipt form records it.
struct BucketsBack {
    int back = 0;    // 回桶数量
    int rented = 0;  // 租桶数
    int lent = 0;    // 借桶数
    Money deposit;   // 租桶押金
};

struct Settlement {
    PaidBy way = PaidBy::Cash;
    QDate day;                         // 结算日期, and 签单日期 of an IOU
    bool keepsCommission = true;       // false: 提成 becomes 0
    std::optional<BucketsBack> buckets;  // absent: the line keeps its counts
    std::optional<QString> returnName;   // 回桶名称; absent: the line keeps its own
    // Only a line still owed this way: the batch receipt settles cash lines
    // and leaves those that wait for tickets, a card or an IOU to their way.
    bool onlyOwedThisWay = false;
    // 所得积分: the points the receipt gave the customer for this line, so
    // that a refund takes back exactly those; absent: the line keeps its own.
    std::optional<Money> points;
};

// Paid, while unpaid: 交款完毕, 欠款 0, the way and the columns that say how
// (cash 实付货款, tickets 实付票数, IOU 签单数 and 签单日期). The prepaid
// slip (the line was paid when it was taken): 回单登记 "是", while not yet.
bool settle(Db& db, qint64 line, const Settlement& s, Before* before = nullptr);
// Back to `before`, while paid (the slip: while back). An IOU repaid since is
// unrepaid first.
bool unsettle(Db& db, const Before& before);

// ---- IOU repayment: 收款方式 签单 becomes 签单还款 or 签单还票 ----

enum class Repayment { Cash, Tickets };

// Repaid, while still an IOU: 签单还款 with 实付货款, or 签单还票 with
// 实付票数; 结算日期 and 交款完毕.
bool repay(Db& db, qint64 line, Repayment how, const QDate& day, Before* before = nullptr);
// Back to `before`, while repaid.
bool unrepay(Db& db, const Before& before);

// A sale that is settled and delivered the moment it is made (an
// empty-bucket sale) refunded: the line removed, while it is still such a
// sale and paid.
bool withdrawSale(Db& db, qint64 line, const QString& saleType);

// An order written again under its own number: an old line removed,
// whatever state it was in, once the caller took back what its steps wrote.
bool dropForRewrite(Db& db, qint64 line);

// ---- cancellation: the line removed ----

// Removed, while neither delivered nor paid (a prepaid line is paid when it is
// taken, and may go).
bool cancel(Db& db, qint64 line, Before* before = nullptr);
// The line written back under its own id with every column as it was, while
// it is gone.
bool uncancel(Db& db, const Before& before);

// ---- the customer's name, kept on every line beside his number ----

// The table and column of the copy, and the rename that follows his.
QList<QPair<QString, QString>> customerNameCopies();
void renameCustomer(Db& db, qint64 customerId, const QString& name);

// ---- taking lines before reading them ----

// The lines are this transaction's until it ends (a no-op update locks them
// on PostgreSQL; SQLite lets one writer in at a time), so what is read next is
// what is changed, whatever another station is doing.
void lockOrder(Db& db, const QString& document);
void lockLines(Db& db, const QList<qint64>& lines);

} // namespace orderLines
} // namespace ts
