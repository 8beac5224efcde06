#pragma once

#include "storage/outcome.h"

#include <QDate>
#include <QString>

namespace ts {

class Db;

// 预收货款 and 积分兑换: money paid in ahead and points spent on gifts. Each
// moves the customer's balance by one conditional update and writes its
// journal row (and, for a payment, its income row) in the same transaction.
class CustomerMoneyDesk {
public:
    CustomerMoneyDesk(Db& db, QString operatorName) : db_(db), operator_(std::move(operatorName)) {}

    static QString payQuestion();  // "确实要充值吗？"
    // Adds the amount to 预付款剩余, journals it and books it as "预交货款".
    // The amount must be above 0: a negative one would drain the balance
    // unseen. "充值完毕".
    Outcome pay(qint64 customerId, const QString& amount);

    struct Redemption {
        qint64 customerId = 0;
        QString gift;    // 兑换商品
        QString points;  // 等价积分
        QDate day;       // 兑换日期
        QString note;    // 兑换备注
    };
    // Takes the points only while the customer holds them, judged on his
    // points as they are now, not as a form showed them: two stations
    // redeeming at once never overdraw. "录入完毕"; `key` gets the
    // redemption's key.
    Outcome redeem(const Redemption& r, QString* key = nullptr);
    static QString removeRedemptionQuestion();
    // Deletes the redemption and gives its points back, once.
    // "删除完毕，客户积分恢复完毕".
    Outcome removeRedemption(const QString& key);

private:
    Db& db_;
    QString operator_;
};

} // namespace ts
