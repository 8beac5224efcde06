#pragma once

#include "orders/order_entry.h"
#include "storage/outcome.h"
#include "storage/rows.h"

#include <QDate>

#include <QList>
#include <QString>

namespace ts {

class Db;

// What changes an order after it was taken, each through the owners' ways
// back and in one transaction that reads the order again first.
namespace corrections {

// The order's delivered lines, as the return of goods lists them.
Rows deliveredLines(Db& db, const QString& document);

// 退货: the delivered lines the operator was shown go back to undelivered
// (已发数量 0, 发货时间 cleared); stock, money and buckets stay as they are.
// Refused when the order's delivered lines are no longer the ones shown:
// another station returned or delivered meanwhile.
Outcome returnGoods(Db& db, const QString& document, const QList<qint64>& shownLines);

// The order's lines, as the cancellation lists them.
Rows orderLines(Db& db, const QString& document);

// Whether the order's lines (as orderLines reads them) may be cancelled:
// the refusal the operator is shown before he is asked.
Outcome cancellable(const Rows& lines);

// 退单: the order goes, with what its entry wrote: the stock it took back to
// the warehouse it came from (only where it took any), the customer's
// totals, and for a prepaid order the balance it paid and the points it
// earned. Refused, with nothing written, when a line was delivered, when a
// line is settled other than prepaid, when a prepaid order's slip came back
// (its receipt wrote buckets and money this does not undo), or when the
// order's lines are no longer the ones shown.
Outcome cancelOrder(Db& db, const QString& document, const QList<qint64>& shownLines);

// The order's settled lines, as the refund lists them.
Rows settledLines(Db& db, const QString& document);

// 退款: every settled line shown is refunded. An empty-bucket sale line goes
// (its buckets back into the warehouse's empty stock); a water line becomes
// an unpaid cash line again, still delivered: the empties, buckets lent or
// rented, tickets (and the tracked numbers handed in), card units and
// points its receipt moved go back, and the order's money rows are taken
// back (reversed, on a day already checked out). Other sales stay as they
// are. Refused, with nothing written, when the lines are no longer the ones
// shown, for a prepaid order, for a line an IOU repayment settled (the
// repayment is reversed first), and when buckets the receipt lent or rented
// came back since. `notices` of the outcome: what the operator is told per
// line.
Outcome refund(Db& db, const QString& document, const QList<qint64>& shownLines, const QString& operatorName);

// 修改订水信息: the order as it was undone exactly (stock back where its
// entry took it, empties, lent and rented buckets, tickets and tracked
// numbers, card units, money rows, and on the customer its lines carry the
// totals, balance and points it moved), then the draft written as the order
// under the same number, in one transaction. Refused, with nothing written,
// when the lines are no longer the ones shown, for an empty-bucket sale, for
// a line an IOU repayment settled, when buckets the receipt lent or rented
// came back since, and by the order form's checks (a new customer, a
// balance that does not cover the new total with the old one given back).
Confirmation editOrder(Db& db, OrderEntry& entry, const QString& document, OrderDraft draft,
                       const QList<qint64>& shownLines, const QString& operatorName);

} // namespace corrections
} // namespace ts
