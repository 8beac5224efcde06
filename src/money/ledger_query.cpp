/*
 * Builds the SQL of the ledger list from a Filter and offers the choices of its name and handler
 * boxes. printout and exportList take the rows the caller got from that SQL, so they depend on its
 * column names and order.
 */
#include "money/ledger_query.h"

#include "books/ledger.h"
#include "money/money_categories.h"
#include "orders/workers.h"
#include "printing/slip_text.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/money.h"

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The grid's columns, which the printout shows too.
const char* const kShown[] = {"资金名称", "金额", "经手人", "时间", "资金类型", "单据编号"};

} // namespace

// "1=1" lets each ticked criterion add " and …"; Type::All adds no 资金类型 test. The date bound is
// exclusive at the day after `to`, so to=3-5 binds 时间<3-6.
Query LedgerQuery::query(const Filter& f)
{
    QString sql = QStringLiteral("select 编号,资金名称,金额,经手人,时间,资金类型,录入类型,单据编号,开票id "
                                 "from 费用登记表 where 1=1");
    Binds b;
    if (f.type != Type::All) {
        sql += QStringLiteral(" and 资金类型=:direction");
        b.insert(QStringLiteral("direction"), f.type == Type::Income ? ledger::incomeText() : ledger::expenseText());
    }
    if (f.byName) {
        sql += QStringLiteral(" and 资金名称=:name");
        b.insert(QStringLiteral("name"), f.name);
    }
    if (f.byHandler) {
        sql += QStringLiteral(" and 经手人=:handler");
        b.insert(QStringLiteral("handler"), f.handler);
    }
    if (f.byDate) {
        sql += QStringLiteral(" and 时间>=:sj1 and 时间<:sj2");
        b.insert(QStringLiteral("sj1"), dbDate(f.from));
        b.insert(QStringLiteral("sj2"), dbDate(f.to.addDays(1)));
    }
    // Newest first by date, and by number within a day: the order the
    // period's index holds them in, so a page of a long period is read from
    // the index instead of sorting every row of the period for it.
    sql += QStringLiteral(" order by 时间 desc, 编号 desc");
    return {sql, b};
}

// All gives the income names followed by the expense names; Income or Expense gives one list only.
// A name that is in both lists appears twice.
QStringList LedgerQuery::names(Type type)
{
    using Kind = MoneyCategories::Kind;
    QStringList out;
    if (type != Type::Expense)
        out << MoneyCategories(db_, Kind::Income).names();
    if (type != Type::Income)
        out << MoneyCategories(db_, Kind::Expense).names();
    return out;
}

QStringList LedgerQuery::handlers()
{
    return DeliveryWorkers(db_).names();
}

printing::Printout LedgerQuery::printout(const Rows& rows, const Filter& f)
{
    QString html = QStringLiteral("<h3 align=\"center\">") + str("收支明细查询") + QStringLiteral("</h3>");
    if (f.byDate)
        html += QStringLiteral("<p align=\"center\">") + str("从 ") + dbDate(f.from) + str(" 到 ") + dbDate(f.to)
                + QStringLiteral("</p>");
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>");
    for (const char* c : kShown)
        html += QStringLiteral("<th>") + str(c) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    Money total;
    // Looked up once. When the rows lack 金额, it is -1 and the total stays zero.
    const int amount = rows.column(str("金额"));
    for (int i = 0; i < rows.size(); ++i) {
        html += QStringLiteral("<tr>");
        for (const char* c : kShown) {
            // Columns are found by name, so a column missing from the rows prints as an empty cell
            // instead of shifting the others.
            const int col = rows.column(str(c));
            const QString text = col < 0 ? QString() : printing::fieldText(rows.value(i, col));
            html += (col == amount ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>"))
                    + text.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
        if (amount >= 0)
            total += Money::fromVariant(rows.value(i, amount));
    }
    html += QStringLiteral("</table><p>") + str("金额合计：") + total.toDisplayString() + QStringLiteral("</p>");
    return {str("收支明细查询"), html, QSizeF(210, 297), 10};
}

Outcome LedgerQuery::exportList(const Rows& rows, const QString& path, const printing::SheetProgress& progress)
{
    // Drops the last two fields of the query, 单据编号 and 开票id. std::max keeps the length at zero
    // when there are fewer than two fields.
    const QStringList header = rows.fields().mid(0, std::max<qsizetype>(0, rows.fields().size() - 2));
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const QVariantList& r : rows.data())
        values << r.mid(0, header.size());
    return printing::writeTypedSheet(path, str("收支明细"), header, values, progress);
}

} // namespace ts
