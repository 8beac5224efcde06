#pragma once

#include "storage/outcome.h"
#include "storage/rows.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace ts {

class Db;

// Many order lines paid in cash at once, as the board lists the unpaid ones:
// each line settled, its money in the ledger, its empty water buckets back
// in a warehouse.
class BatchReceipt {
public:
    explicit BatchReceipt(Db& db) : db_(db) {}

    // Shown before anything is written.
    static QString introText();
    static QString doneText();      // "收款完毕", once at the end
    static QString noWarehouseText();

    // The lines the board handed over, in its order: 单据编号, 产品名称, 数量,
    // 应付货款, 客户姓名, 联系电话, 联系地址, id (and 收款方式, 产品类型).
    Rows lines(const QList<qint64>& ids);
    QStringList warehouses();

    struct Result {
        Outcome outcome;
        int settled = 0;
        // Lines found paid meanwhile, or not paid in cash: left untouched.
        int skipped = 0;
        int alreadyPaid = 0;  // of the skipped, those paid by the time they were reached
    };
    // One transaction for all the lines: a failure on any of them leaves
    // every line as it was.
    Result settle(const QList<qint64>& ids, const QString& warehouse, const QString& operatorName,
                  const QDateTime& at);

private:
    Db& db_;
};

} // namespace ts
