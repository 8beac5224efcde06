#pragma once

#include "storage/outcome.h"

#include <QDate>
#include <QString>

namespace ts {

class Db;

// 饮水机清洗: a cleaning at a customer's, its fee and the worker's
// commission, and the customer's next cleaning date from his interval, in
// one transaction. Only the two cleaning dates of the customer change: his
// name and address stay as his own records keep them.
class DispenserCleaning {
public:
    DispenserCleaning(Db& db, QString operatorName) : db_(db), operator_(std::move(operatorName)) {}

    struct Entry {
        qint64 customerId = 0;
        QString count;       // 清洗台数
        QString fee;         // 收取费用
        QString worker;      // 送水员
        QString commission;  // 提成
        QDate day;           // 清洗时间
    };
    // "饮水机清洗记录录入完毕！！".
    Outcome record(const Entry& e);

private:
    Db& db_;
    QString operator_;
};

} // namespace ts
