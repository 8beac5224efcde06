#pragma once

#include "storage/money.h"
#include "storage/outcome.h"
#include "storage/rows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace ts {

class Db;

// One line of a receipt (产品入库) or an issue (产品出库) as its line form
// fills it.
struct StockLine {
    qint64 productId = 0;  // 产品编号: the product's 产品列表 id
    QString product;       // 产品名称
    QString size;          // 规格 (receipts)
    Money unitPrice;
    int quantity = 0;
    Money amount;
    Money commission;      // 业务员提成 (receipts)
};

// What the line form's inputs hold, as typed.
struct StockLineInput {
    QString quantity;
    QString unitPrice;
    QString amount;      // empty: quantity × price
    QString commission;  // receipts
};

// A receipt or an issue document. Its lines are the window's own, kept in
// memory: two stations (or two windows) never share a basket.
struct StockDocument {
    QString sourceNumber;  // 原始单据编号, the supplier's number
    QDate documentDate;    // 单据日期
    QString remark;        // 备注
    QString warehouse;
    QList<StockLine> lines;
    // Receipts: as many empty buckets of each product go back to the maker
    // from this warehouse.
    bool returnEmpties = false;
    QString emptiesWarehouse;

    qint64 units() const;
    Money total() const;
};

// The outcome of 确定: the document's number when it was booked.
struct StockBooking {
    Outcome outcome;
    QString number;  // 入库单号 / 出库单号
    QDate bookedOn;  // 入库时间 / 出库时间
};

enum class StockDirection { In, Out };

// Goods into a warehouse and out of it, the stock on hand, and the lists of
// movements. Every count and amount on 库存总表 goes through the books' stock
// owner; the movement rows 入库明细表 and 出库明细表 are this folder's.
class StockMovements {
public:
    StockMovements(Db& db, QString operatorName) : db_(db), operator_(std::move(operatorName)) {}

    QStringList warehouses();
    // The receipt line form's grid: every product with its purchase price.
    Rows products();
    // The issue line form's grid: what the warehouse holds.
    Rows stockIn(const QString& warehouse);

    // A line for the product row of products(): one unit at the purchase
    // price, the product's commission.
    static StockLine receiptLineFor(const Rows& products, int row);
    // A line for the stock row of stockIn(): one unit at the row's price.
    static StockLine issueLineFor(const Rows& stock, int row);
    // 金额 as the line form shows it while quantity and price are typed:
    // none until both read.
    static std::optional<Money> amountOf(const QString& quantity, const QString& unitPrice);
    // The line form's 确定: the typed inputs read into `line` (which keeps its
    // product), refused with the form's message.
    static Outcome readReceiptLine(const StockLineInput& in, StockLine* line);
    // `onHand` is the count the issue line form's grid showed for the row.
    static Outcome readIssueLine(const StockLineInput& in, qint64 onHand, StockLine* line);

    // 确定 of the receipt and of the issue, each one transaction: the stock,
    // the movement rows, the number and (receipts) the empty buckets sent
    // back are written together or not at all.
    StockBooking receive(const StockDocument& d);
    StockBooking issue(const StockDocument& d);

    // 总库存查询: water or the other goods, by warehouse. Rows left with no
    // warehouse and nothing in them are cleared first.
    Rows stockView(bool water);
    // The movement lists: a period of days (both ends included) or one
    // document's number.
    Rows movements(StockDirection direction, const QDate& from, const QDate& to);
    Rows movements(StockDirection direction, const QString& number);
    // 入库汇总查询: per product, over a period or over everything.
    Rows receiptSummary(const std::optional<std::pair<QDate, QDate>>& period);

    static QString directionCaption(StockDirection d);

private:
    StockBooking book(StockDirection direction, const StockDocument& d);

    Db& db_;
    QString operator_;
};

} // namespace ts
