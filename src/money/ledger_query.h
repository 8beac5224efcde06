#pragma once

#include "printing/printout.h"
#include "printing/text_sheet.h"
#include "storage/outcome.h"
#include "storage/rows.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace ts {

class Db;

// 收支明细查询: the ledger's rows by type, name, handler and period, newest
// first, with their print and export.
class LedgerQuery {
public:
    explicit LedgerQuery(Db& db) : db_(db) {}

    enum class Type { All, Expense, Income };  // 全部类型, 支出, 收入

    struct Filter {
        Type type = Type::All;
        bool byName = false;
        QString name;     // 资金名称
        bool byHandler = false;
        QString handler;  // 经手人
        bool byDate = false;
        QDate from;       // 时间, whole days
        QDate to;
    };

    // The statement for the grid: 编号, 资金名称, 金额, 经手人, 时间, 资金类型,
    // 录入类型, 单据编号, 开票id, newest first (by 时间, then by 编号 within
    // the same 时间). The period runs from the start
    // of `from` to the start of the day after `to`, so that a row of the
    // last day with a time of day is listed.
    static Query query(const Filter& f);
    // The names the 资金名称 list offers for a type: the income or expense
    // categories, or both.
    QStringList names(Type type);
    // 员工列表's names, the choices of 经手人.
    QStringList handlers();

    // "打印": the rows on A4, titled "收支明细查询", with the period when the
    // date criterion is ticked and "金额合计：" with the sum of 金额.
    static printing::Printout printout(const Rows& rows, const Filter& f);
    // "导出到EXCEL": a sheet "收支明细", the field names in row 1 and one row
    // per record, every field of the query but the last two.
    static Outcome exportList(const Rows& rows, const QString& path, const printing::SheetProgress& progress = {});

private:
    Db& db_;
};

} // namespace ts
