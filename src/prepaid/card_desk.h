#pragma once

#include "storage/outcome.h"

#include <QString>

namespace ts {

class Db;

// 水卡续费 and the deletion of a top-up: units of one product a customer pays
// for ahead, each top-up one transaction with its income row.
class CardDesk {
public:
    explicit CardDesk(Db& db) : db_(db) {}

    struct TopUp {
        qint64 customerId = 0;
        QString customerName;  // 客户姓名
        QString code;          // 手工编码, copied onto a new balance row
        QString address;       // 地址, copied onto a new balance row
        QString product;       // 商品名称: required
        QString unitPrice;
        QString quantity;      // 购买数量
        QString due;           // 应付货款
        QString paid;          // 实付货款
        QString operatorName;
    };
    // 购买数量 × 单价 for 应付货款 and 实付货款; empty while either does not read.
    static QString amount(const QString& quantity, const QString& unitPrice);
    // The checks in the form's order, run before "确实要继续吗？" is asked.
    static Outcome check(const TopUp& t);
    // The top-up row under a new unique key, the balance raised (a new row
    // copies the customer's name, code and address) and the income row.
    // "水卡办理完毕！！". `key` gets the top-up key.
    Outcome topUp(const TopUp& t, QString* key = nullptr);
    static QString removeQuestion();  // "确实要删除吗？"
    // Deletes the top-up of `key`, its income row and its units. Refused for
    // a row without a key, one another station deleted, and when the balance
    // left is below the top-up (the units were used). "删除成功!!".
    Outcome remove(const QString& key);

private:
    Db& db_;
};

} // namespace ts
