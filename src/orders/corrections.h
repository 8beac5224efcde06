#pragma once

#include "storage/outcome.h"
#include "storage/rows.h"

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

} // namespace corrections
} // namespace ts
