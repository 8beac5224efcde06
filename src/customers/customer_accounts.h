#pragma once

#include "storage/money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace ts {

class Db;

// A customer's row of 客户资料 as it is first written: the one column list of
// every new customer (the customer form, the order forms, the import). A null
// text (QString()) writes a null, an empty one an empty text; the running
// totals start where the caller says (a customer entered with his first order
// starts with that order).
struct CustomerRow {
    QString name;         // 客户姓名
    QString phone;        // 联系电话
    QString address;      // 联系地址
    QString code;         // 手工编码
    QString type;         // 客户类型
    QString company;      // 客户单位
    QString district;     // 客户地区
    QString subDistrict;  // 小区域
    QString note;         // 备用1
    QString idNumber;     // 身份证号
    QString birthday;     // 生日
    QString salesperson;  // 业务员
    std::optional<int> cleaningDays;  // 洗机频率
    std::optional<Money> commission;  // 提成
    QString lastOrder;    // 最后订水时间, yyyy-MM-dd
    qint64 units = 0;     // 订水总数量
    Money total;          // 订水总金额
    qint64 orders = 0;    // 订水总次数
    Money points;         // 积分
    Money prepayment;     // 预付款剩余
};

// What one operation adds to a customer's account; negative numbers take it
// back (an order corrected or cancelled).
struct AccountMove {
    qint64 units = 0;   // 订水总数量
    Money total;        // 订水总金额
    qint64 orders = 0;  // 订水总次数
    // 预付款剩余. Below zero it is a payment from the balance, and the
    // balance must cover it.
    Money prepayment;
    Money points;       // 积分
    // Points spent on a gift must be there: the move is refused when the
    // customer holds fewer. Other moves (a refund) may take points below 0.
    bool pointsMustCover = false;
    QString lastOrder;  // 最后订水时间 becomes this date when it is not null
};

// 客户资料 and 客户类型 are written here or elsewhere in customers/ only.
// Every function needs the caller's open transaction (it throws when none is
// open).
namespace customers {

// Lock names (Db::serialise). A new customer's address is checked and
// written one station at a time; one customer's own row and the copies of his
// name, keyed by his number.
inline const QString kAddressLock = QStringLiteral("客户资料.联系地址");
inline const QString kCustomerLock = QStringLiteral("客户资料");
// A customer's special prices, keyed by his number; the customer types, the
// regions and the sub-areas, each checked and written one station at a time.
inline const QString kSpecialPriceLock = QStringLiteral("特价表");
inline const QString kTypeLock = QStringLiteral("客户类型");
inline const QString kRegionLock = QStringLiteral("区域");
inline const QString kSubAreaLock = QStringLiteral("小区域");

// The new customer's number.
qint64 insert(Db& db, const CustomerRow& row);

// One atomic update of the running totals, the prepayment and the points,
// each by what the move adds (a null total counts as 0), never by writing back
// what was read, so that another station's move meanwhile stays. SQLite keeps
// money as binary fractions: every sum is rounded back to four decimals, so a
// balance of 20.30 left by earlier orders covers a payment of 20.30.
// False, with nothing changed, when the customer is gone or his balance does
// not cover the payment: the caller refuses with its own message.
bool move(Db& db, qint64 customerId, const AccountMove& m);

// The customer's own columns as an order form shows them (客户姓名, 联系电话,
// 联系地址, 手工编码, 客户类型, 客户单位, 客户地区, 小区域, 备用1) and his rate
// 提成, written back when an order is confirmed for him.
void updateFromOrder(Db& db, qint64 customerId, const CustomerRow& row);

// A cleaning of the customer's dispensers: 最后洗机时间 becomes its day and
// 下次洗机时间 that day plus his interval 洗机频率 (cleared for an interval of
// 0). A customer without an interval is left alone; false then, or when he
// is gone.
bool recordCleaningDates(Db& db, qint64 customerId, const QDate& day);
// Whether some customer's totals, prepayment or points are null (a read, no
// transaction needed), and the login's repair that makes them 0.
bool hasNullTotals(Db& db);
void repairNullTotals(Db& db);

// The per-unit commission rate 提成 of many customers at once: those of the
// district and sub-district (an empty sub-district: the whole district; an
// empty district: every customer).
void setDistrictCommission(Db& db, const QString& district, const QString& subDistrict, Money rate);
// Those of the type, and the type's own rate (an empty type: every customer,
// the types unchanged).
void setTypeCommission(Db& db, const QString& type, Money rate);

} // namespace customers
} // namespace ts
