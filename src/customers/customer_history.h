#pragma once

#include "printing/list_printout.h"
#include "storage/rows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace ts {

class Db;

// A period of days, both ends included; `all` means every record. A row
// stamped with a time of day on the last day counts, one at midnight after
// it does not: the statements compare >= from and < to + 1.
struct HistoryPeriod {
    bool all = true;
    QDate from;
    QDate to;
};

// Everything the station recorded for one customer, page by page, as the
// follow-up window 客户追踪 shows it. Read-only.
class CustomerHistory {
public:
    enum class Page {
        Orders,               // 历史订水记录, 流水帐
        OrderSummary,         // 历史订水记录, 按商品名称汇总 (always all time)
        Tickets,              // 水票购买记录
        RentTotals,           // 租桶总帐
        RentJournal,          // 租桶流水帐
        RentReturns,          // 回收桶流水帐
        LoanTotals,           // 借桶总帐
        LoanJournal,          // 借桶流水帐
        LoanReturns,          // 还桶流水帐
        DispenserSales,       // 饮水机购买记录
        DispenserLoanTotals,  // 饮水机租借总帐
        DispenserLoanJournal, // 饮水机租借流水帐
        DispenserReturns,     // 饮水机归还流水帐
        WaterCards,           // 水卡详细情况 (always all records)
    };
    static QList<Page> pages();

    struct Summary {
        bool found = false;
        QString name;        // 姓名
        QString phone;       // 联系电话
        QString address;     // 联系地址
        QString lastOrder;   // 上次订水时间
        qint64 units = 0;    // 历史订水桶数
        qint64 orders = 0;   // 历史订水次数: documents, not lines
    };

    explicit CustomerHistory(Db& db) : db_(db) {}

    Summary summary(qint64 customerId);
    // The rows of a page for the customer.
    static Query page(Page p, qint64 customerId, const HistoryPeriod& period);
    // The fields a page's grid shows, in order; empty: all of them.
    static QStringList shownFields(Page p);
    // The fields of a page with a total under them.
    static QStringList summedFields(Page p);
    // The printed title after the customer's name ("订水记录", …).
    static QString printTitle(Page p);
    // "全部时间", or the period as "2026-12-01-2026-12-11".
    static QString periodText(const HistoryPeriod& period);
    static printing::Printout printout(Page p, const QString& customerName, const HistoryPeriod& period,
                                       const Rows& rows);

private:
    Db& db_;
};

// The two ranking windows over the order lines: customers by what they
// bought (客户订水情况统计) and delivery workers by what they carried
// (配送提成查询). Both sum in SQL, grouped, over half-open periods.
class PurchaseStatistics {
public:
    struct CustomerFilter {
        QDate from;
        QDate to;
        bool byName = false;     // 按姓名: the name anywhere in 客户姓名, typed % and _ literal
        QString name;
        bool byType = false;     // 按类型
        QString type;
        bool byProduct = false;  // 按产品
        QString product;
    };
    // 客户编号, 客户姓名, 总数量, 电话, 地址, 客户类型, 总金额: the customers
    // ranked by the amount they paid (ties by customer number).
    static Query customerRanking(const CustomerFilter& f);
    static printing::Printout customerRankingPrintout(const Rows& rows, const QDate& from, const QDate& to);

    // 配送工, 数量, 金额, 提成 of the paid lines in the period, for the
    // workers whose commission there is not zero; the most units first.
    static Query workerCommissions(const QDate& from, const QDate& to);
    static printing::Printout workerCommissionsPrintout(const Rows& rows, const QDate& from, const QDate& to);
};

} // namespace ts
