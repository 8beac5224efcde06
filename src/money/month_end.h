#pragma once

#include "printing/text_sheet.h"
#include "storage/outcome.h"
#include "storage/rows.h"

#include <QList>
#include <QString>

namespace ts {

class Db;

// One product's line of a month-end settlement.
struct MonthLine {
    QString product;    // 产品名称
    qint64 carried = 0;   // 上月结存: the previous month's 本月结存
    qint64 received = 0;  // 本月入库
    qint64 issued = 0;    // 本月出库
    qint64 sold = 0;      // 本月销售
    qint64 closing = 0;   // 本月结存: the stock on hand when worked out
};

// A month's settlement as worked out for one year and month.
struct MonthSettlement {
    int year = 0;
    int month = 0;
    QList<MonthLine> lines;
};

// 月结 and 月结查询: per product the carry-over, receipts, issues, sales and
// closing stock of a month, worked out and stored once per month.
class MonthEnd {
public:
    explicit MonthEnd(Db& db) : db_(db) {}

    // Whether the month has a stored settlement.
    bool settled(int year, int month);

    // Works the month out for every product of 产品列表, in the list's order,
    // without writing anything: several stations may work out months at
    // once. The carry-over is the stored 本月结存 of the month before
    // (December of the year before for January), 0 when that month was not
    // settled. The closing stock is the product's count in its first
    // warehouse (by warehouse name), not the sum over warehouses, and 0 when
    // it has no stock row. Receipts, issues and sales count the whole month,
    // its last day to midnight included.
    MonthSettlement calculate(int year, int month);

    // Stores what was worked out in place of any settlement of that month,
    // all at once. Refused with "请先结算计算" when there is nothing to store.
    // "月结保存完毕" when done.
    Outcome save(const MonthSettlement& s);

    // 月结查询: the stored lines of a month, in the order they were stored,
    // with 结算年份 and 结算月份 last.
    Rows stored(int year, int month);

    // "导出": the field names in row 1 and one row per line, every field but
    // the last two.
    static Outcome exportList(const Rows& rows, const QString& path, const printing::SheetProgress& progress = {});

    static QString settledQuestion();  // "所选月份已经结算完毕，确实要重新计算吗？"
    static QString nothingToSave();    // "请先结算计算"
    static QString doneMessage();      // "月结保存完毕"

private:
    Db& db_;
};

} // namespace ts
