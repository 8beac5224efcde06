#pragma once

#include "printing/list_printout.h"
#include "storage/rows.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace ts {

class Db;

// The figures of the two statistics windows, 产品销售统计 and 订单查询.
// Every period runs from the start of its first day to the start of the day
// after its last (>= from and < to + 1), so a line stamped with a time of day
// on the last day counts and one at midnight after it does not.
class SalesStatistics {
public:
    explicit SalesStatistics(Db& db) : db_(db) {}

    // 产品名称, 总数量 per product sold in the period, the best-selling by
    // amount first (ties by name, so that the order never depends on the
    // engine).
    static Query productSales(const QDate& from, const QDate& to);
    Rows productSalesRows(const QDate& from, const QDate& to);
    // The units of each product, as the grid lists them.
    static ChartSeries chart(const Rows& rows, const QString& labelField, const QString& valueField);

    // The criteria of 订单查询, each used only when its box is ticked.
    struct OrderCriteria {
        QDate from;
        QDate to;
        bool freeOnly = false;      // 免费: lines sold at price 0
        bool byName = false;        // 客户姓名, exactly as typed
        QString name;
        bool paidInMoney = false;   // 现金: 实付货款 <> 0
        bool paidInTickets = false; // 水票: 实付票数 <> 0
        bool byType = false;        // 产品类型
        QString type;
        bool byProduct = false;     // 产品名称
        QString product;
    };
    // The order lines that meet the criteria, by date and document.
    static Query orders(const OrderCriteria& c);
    // Units per product and per order date under the same criteria except
    // the product name, as the two chart tabs show them.
    ChartSeries unitsByProduct(const OrderCriteria& c);
    ChartSeries unitsByDate(const OrderCriteria& c);

    // The fields the order query's export writes: all but the last.
    static QStringList orderExportFields();

    static printing::Printout productSalesPrintout(const Rows& rows, const QDate& from, const QDate& to,
                                                   const QByteArray& chartPng);
    static printing::Printout ordersPrintout(const Rows& rows, const QDate& from, const QDate& to,
                                             const QByteArray& chartPng);

private:
    ChartSeries unitsBy(const OrderCriteria& c, const QString& field);
    Db& db_;
};

} // namespace ts
