#pragma once

#include "printing/printout.h"
#include "storage/rows.h"

#include <QDate>
#include <QString>

namespace ts {

// The statements of the ticket and card queries. Each criterion counts only
// while its box is ticked; a period runs from the start of `from` to the
// start of the day after `to`.
namespace prepaid_queries {

// 水票销售查询: every column of 水票销售明细, oldest first.
struct SalesFilter {
    bool byCustomer = false;
    qint64 customerId = 0;
    bool byDate = false;
    QDate from, to;
    bool freeOnly = false;  // 免费票: 实付货款=0
    bool byProduct = false;
    QString product;
};
Query ticketSales(const SalesFilter& f);

// 水票剩余查询: 客户水票总表 (id, 客户编号, 客户名称, 产品名称, 还剩数量).
struct BalanceFilter {
    bool byCustomer = false;
    qint64 customerId = 0;
    bool byProduct = false;
    QString product;
};
Query ticketBalances(const BalanceFilter& f);

// 水票回收查询: 水票回收表.
struct TakeBackFilter {
    bool byDate = false;
    QDate from, to;
    bool byEmployee = false;
    QString employee;
};
Query ticketTakeBacks(const TakeBackFilter& f);

// 水票跟踪查询: 水票跟踪; buyer and document number match anywhere in the text.
struct TrackingFilter {
    bool byBuyer = false;
    QString buyer;
    bool byDocument = false;
    QString document;
};
Query ticketTracking(const TrackingFilter& f);

// 剩余水票查询: the unsold tickets, 商品名称 and 数量.
Query ticketStock();

// 水卡销售查询: 水卡销售明细.
struct CardSalesFilter {
    bool byCustomer = false;  // 根据客户 (else 全部客户)
    qint64 customerId = 0;
    bool byDate = false;
    QDate from, to;
};
Query cardSales(const CardSalesFilter& f);
// "打印" of the card sales: A4 portrait, headed "水卡销售查询", columns
// 客户编号, 客户名称, 商品名称, 购买数量, 时间.
printing::Printout cardSalesPrintout(const Rows& rows);

// 客户水卡剩余数量查询: 客户水卡总表, all or one customer's (customerId > 0).
Query cardBalances(qint64 customerId = 0);

// 预付款流水帐: the advance payments.
struct PrepaymentFilter {
    bool byName = false;
    QString name;  // 客户姓名, anywhere in the name
    bool byDate = false;
    QDate from, to;
};
Query prepayments(const PrepaymentFilter& f);

// 积分兑换查询: the redemptions (兑换编号 is the key a deletion takes).
struct RedemptionFilter {
    bool byDate = false;
    QDate from, to;
    bool byName = false;
    QString name;  // 客户姓名, the exact text
    bool byGift = false;
    QString gift;  // 兑换礼品, the exact text
};
Query redemptions(const RedemptionFilter& f);

} // namespace prepaid_queries

} // namespace ts
