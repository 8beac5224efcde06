#pragma once

#include "storage/outcome.h"

#include <QString>

namespace ts {

class Db;

// 空桶销售: empty buckets sold to a customer, booked as a settled, delivered
// order line of their own ("<water>空桶") with its money row, the buckets
// taken off the warehouse's empty stock, all in one transaction.
class EmptyBucketSale {
public:
    EmptyBucketSale(Db& db, QString operatorName) : db_(db), operator_(std::move(operatorName)) {}

    struct Sale {
        qint64 customerId = 0;
        QString product;    // 商品名称: the water whose buckets are sold
        QString unitPrice;  // 单价
        QString quantity;   // 购买数量
        QString paid;       // 实付货款
        QString warehouse;  // 库房名称
        QString note;       // 销售备注
    };
    // The checks in the form's order, before "确实要继续吗？" is asked.
    static Outcome check(const Sale& s);
    // Sells under the next order number of today. "空桶销售完毕！！";
    // `document` gets the number.
    Outcome sell(const Sale& s, QString* document = nullptr);

private:
    Db& db_;
    QString operator_;
};

} // namespace ts
