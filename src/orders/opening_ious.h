#pragma once

#include "storage/money.h"
#include "storage/rows.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace ts {

class Db;

// IOU lines a station brings along when it starts with the program: goods
// delivered on an IOU before that day and still owed. Each is an order line
// of 产品销售开票 without an order number, delivered and settled by IOU on
// its day, so the IOU lists show it and the repayment settles it like any
// other. Every function needs the caller's open transaction (it throws when
// none is open) and announces the orders after the commit.
namespace openingIous {

struct Line {
    QDate day;             // 购物日期, and the IOU's date 签单日期
    QString product;
    int units = 0;         // 签单数, and the delivered 数量 it stands for
    Money unitPrice;       // 销售单价
    Money due;             // 应付货款: units × unitPrice
    qint64 customerId = 0; // 客户编号; 0: none
    QString customerName;
    QString phone;         // 电话
    QString district;      // 区域
    QString subArea;       // 小区域
    QString address;       // 地址
};

// Every line of the IOU entry window, which lists each line with a count on
// IOU, oldest first: id, 购物日期, 产品名称, 签单数, 销售单价, 客户编号,
// 客户姓名, 电话, 区域, 小区域, 地址, and 可改 true for a line change() and
// remove() take.
Rows list(Db& db);

// The new line's id.
qint64 add(Db& db, const Line& l);
// Only an opening line that is still owed may change or go: once repaid, its
// money or tickets are booked; a line of an order is corrected with its
// order. False, and nothing written, otherwise.
bool change(Db& db, qint64 id, const Line& l);
bool remove(Db& db, qint64 id);

} // namespace openingIous
} // namespace ts
