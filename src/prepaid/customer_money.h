#pragma once

#include "storage/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace ts {

class Db;

// The journals of a customer's money balances kept beside his row: advance
// payments (预付款流水帐) and points redeemed for gifts (积分兑换记录). The
// balances themselves are the customer's own columns, moved by their owner;
// these write only the journal rows, inside the caller's transaction.
namespace customer_money {

struct Prepayment {
    qint64 customerId = 0;
    QString customerName;
    QString operatorName;
    QDateTime at;
    Money amount;  // 充值金额
};
void journalPrepayment(Db& db, const Prepayment& p);

struct Redemption {
    qint64 customerId = 0;
    QString customerName;
    QDate day;       // 兑换日期
    QString gift;    // 兑换礼品
    Money points;    // 兑换积分
    QString note;    // 备注
};
// The redemption row under a new key of its own (兑换编号), returned.
QString recordRedemption(Db& db, const Redemption& r);
// Deletes the redemption of the key and gives what it spent; none when no
// row has the key (another station deleted it).
std::optional<Redemption> takeRedemption(Db& db, const QString& key);

} // namespace customer_money

} // namespace ts
