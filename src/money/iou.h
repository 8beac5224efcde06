#pragma once

#include "printing/printout.h"
#include "storage/money.h"
#include "storage/outcome.h"
#include "storage/rows.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace ts {

class Db;

// Lines bought on an IOU ("签单") and their settlement later, in money or in
// water tickets, with the lists that show them.
class Ious {
public:
    explicit Ious(Db& db) : db_(db) {}

    struct Filter {
        qint64 customerId = 0;  // when set the name is not looked at
        QString name;           // part of 客户姓名
        QDate from;             // 购物日期, whole days
        QDate to;
    };
    struct List {
        Rows lines;  // 编号 (id), 客户姓名, 购物日期, 产品名称, 签单数量, 销售单价, 配送工, 签单人姓名, 客户编号, 应收货款
        int units = 0;  // 签单桶数合计
        Money due;      // 应收货款合计
    };
    List query(const Filter& f);
    // "打印": the list with its period and totals, on A4.
    static printing::Printout printout(const List& list, const QDate& from, const QDate& to);
    // "导出到EXCEL": the list's field names in row 1, one row per line, every
    // field but the last.
    static Outcome exportList(const List& list, const QString& path);
    // 签单汇总: per customer, 客户编号, 客户姓名, 签单数, 应收款合计.
    Rows summary();

    enum class Method { None, Money, Tickets };

    // One line chosen for settlement, as it stands now.
    struct Line {
        qint64 id = 0;
        qint64 customerId = 0;
        QString customerName;
        QString product;
        int quantity = 0;
        Money unitPrice;
        Money due;  // 应付货款: what the customer was charged, discounts included
    };
    QList<Line> lines(const QList<qint64>& ids);

    // 归还合计: one row per product and customer.
    struct Total {
        QString product;
        qint64 customerId = 0;
        QString customerName;
        int quantity = 0;
        Money amount;  // money only
    };
    static QList<Total> totals(const QList<Line>& lines, Method method);

    struct Repayment {
        QList<qint64> ids;
        Method method = Method::None;
        bool tracking = false;    // 水票跟踪
        QStringList numbers;      // tracked ticket numbers handed in
        QString operatorName;
        QDateTime at;
    };
    // What the repayment form can tell before it asks to go on: no line, a
    // tracking box ticked with no number, no method.
    static Outcome check(const Repayment& r);
    // All or nothing: a line another station settled since it was listed
    // refuses the whole repayment.
    Outcome repay(const Repayment& r);

    // "从" … "到" with "前缀": the numbers of a range of tickets.
    static constexpr int kMaxRange = 1000;
    static Outcome ticketRange(const QString& from, const QString& to, const QString& prefix, QStringList* numbers);

    // 还款查询 and 还票查询.
    struct HistoryFilter {
        bool byDate = false;
        QDate from;
        QDate to;
        bool byCustomer = false;
        QString customerName;
    };
    Rows moneyRepayments(const HistoryFilter& f);
    Rows ticketRepayments(const HistoryFilter& f);
    QStringList customerNames();

    static QString nothingCheckedText();
    static QString settledMeanwhileText();
    static QString noMethodText();
    static QString noBalanceText(const QString& product);
    static QString trackingEmptyText();

private:
    Rows history(const QString& table, const HistoryFilter& f);

    Db& db_;
};

} // namespace ts
