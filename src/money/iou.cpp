/*
 * Lists lines sold on an IOU (签单) from 产品销售开票 and settles them in money or in water tickets. query
 * filters by customer or name over whole days, and printout and exportList turn its result into a
 * page or a sheet. repay runs check, then works inside one db_.write: it locks the chosen ids,
 * reads them again through lines, switches each line through orderLines::repay, and groups the
 * lines with totals. Each group then gets either a ledger entry and a 签单还款明细表 row, or a 签单还票明细表
 * row and a lower ticket balance. Any refusal met inside the write becomes repay's outcome.
 */
#include "money/iou.h"

#include "books/ledger.h"
#include "orders/order_lines.h"
#include "prepaid/tickets.h"
#include "printing/slip_text.h"
#include "printing/text_sheet.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/typed_input.h"

#include <map>
#include <tuple>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// 签单数 and 应付货款 are renamed to the captions the list shows. 应收货款 comes last, so exportList, which
// drops the last field, leaves it out of the sheet.
const char* const kListColumns = "id as 编号,客户姓名,购物日期,产品名称,签单数 as 签单数量,销售单价,配送工,签单人姓名,"
                                 "客户编号,应付货款 as 应收货款";

} // namespace

QString Ious::nothingCheckedText()
{
    return str("请勾选还款的单据！！");
}

QString Ious::settledMeanwhileText()
{
    return str("所选签单中有已经结清的单据（可能由其他工作站刚刚处理），本次还款或还票没有执行，请重新查询！！");
}

QString Ious::noMethodText()
{
    return str("请选择还款或还票！！");
}

QString Ious::noBalanceText(const QString& product)
{
    return str("此客户没有") + product + str("的水票余额记录，不能还票！！");
}

QString Ious::trackingEmptyText()
{
    return str("您选择了水票跟踪，但没有进行水票跟踪登记，操作被取消！！");
}

Ious::List Ious::query(const Filter& f)
{
    // The upper bound is the start of the day after `to`, so a row with a time of day on `to` is
    // included. For example, from 3-1 to 3-5 binds 购物日期<3-6.
    QString where = QStringLiteral(" where 购物日期>=:from and 购物日期<:to and 收款方式=:iou");
    Binds b{{QStringLiteral("from"), dbDate(f.from)},
            {QStringLiteral("to"), dbDate(f.to.addDays(1))},
            {QStringLiteral("iou"), str("签单")}};
    // A nonzero customer id replaces the name search; with id 0 the name is matched as a part of
    // 客户姓名 through containsPattern and kLikeEscape.
    if (f.customerId != 0) {
        where += QStringLiteral(" and 客户编号=:customer");
        b.insert(QStringLiteral("customer"), f.customerId);
    } else {
        where += QStringLiteral(" and 客户姓名 like :name") + QLatin1String(kLikeEscape);
        b.insert(QStringLiteral("name"), containsPattern(f.name));
    }
    List list;
    // The totals come from their own aggregate with the same where and binds, so they cover the
    // same rows as the list; with no result row, units stays 0 and due stays a default Money.
    const Rows sums = db_.select(QStringLiteral("select sum(签单数) as cc,sum(应付货款) as dd from 产品销售开票") + where, b);
    if (!sums.isEmpty()) {
        list.units = sums.value(0, QStringLiteral("cc")).toInt();
        list.due = Money::fromVariant(sums.value(0, QStringLiteral("dd")));
    }
    list.lines = db_.select(QStringLiteral("select ") + QString::fromUtf8(kListColumns) + QStringLiteral(" from 产品销售开票")
                                + where + QStringLiteral(" order by 购物日期,id"),
                            b);
    return list;
}

printing::Printout Ious::printout(const List& list, const QDate& from, const QDate& to)
{
    // The period prints `from` and `to` as given, not the exclusive bound the query used. Headers
    // come from the list's field names, and every cell is escaped.
    QString html = QStringLiteral("<h3 align=\"center\">") + str("签单查询") + QStringLiteral("</h3><p>")
                   + str("时间从") + dbDate(from) + str("至") + dbDate(to) + QStringLiteral("</p>")
                   + QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>");
    for (const QString& f : list.lines.fields())
        html += QStringLiteral("<th>") + f.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (int i = 0; i < list.lines.size(); ++i) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < list.lines.fields().size(); ++c)
            html += QStringLiteral("<td>") + printing::fieldText(list.lines.value(i, c)).toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table><p>") + str("签单桶数：") + QString::number(list.units) + str("元，应收货款：")
            + list.due.toDisplayString() + str("元") + QStringLiteral("</p>");
    return {str("签单查询"), html, QSizeF(210, 297), 10};
}

Outcome Ious::exportList(const List& list, const QString& path)
{
    // The header drops the last field (应收货款), and each row is cut to the header's length so the
    // columns line up.
    const QStringList header = list.lines.fields().mid(0, list.lines.fields().size() - 1);
    QList<QVariantList> rows;
    for (const QVariantList& r : list.lines.data())
        rows << r.mid(0, header.size());
    return printing::writeTextSheet(path, str("签单查询"), header, rows);
}

Rows Ious::summary()
{
    // Covers every IOU line ever stored, with no period. A customer stored under two names gets
    // one row per name.
    return db_.select(QStringLiteral("select 客户编号,客户姓名,sum(签单数) as 签单数,sum(应付货款) as 应收款合计 "
                                     "from 产品销售开票 where 收款方式=:iou group by 客户编号,客户姓名 "
                                     "order by 客户编号,客户姓名"),
                      {{QStringLiteral("iou"), str("签单")}});
}

// Each id is read on its own. An id that no longer exists or is no longer 签单 is skipped, so the
// result can be shorter than `ids`, and repay relies on that.
QList<Ious::Line> Ious::lines(const QList<qint64>& ids)
{
    QList<Line> out;
    for (qint64 id : ids) {
        const Rows r = db_.select(QStringLiteral("select id,客户编号,客户姓名,产品名称,数量,销售单价,应付货款,收款方式 "
                                                 "from 产品销售开票 where id=:id"),
                                  {{QStringLiteral("id"), id}});
        if (r.isEmpty() || r.text(0, QStringLiteral("收款方式")) != str("签单"))
            continue;
        Line l;
        l.id = id;
        l.customerId = r.value(0, QStringLiteral("客户编号")).toLongLong();
        l.customerName = r.text(0, QStringLiteral("客户姓名"));
        l.product = r.text(0, QStringLiteral("产品名称"));
        l.quantity = r.value(0, QStringLiteral("数量")).toInt();
        l.unitPrice = Money::fromVariant(r.value(0, QStringLiteral("销售单价")));
        l.due = Money::fromVariant(r.value(0, QStringLiteral("应付货款")));
        out << l;
    }
    return out;
}

// Groups by product and customer in first-seen order; `at` maps each key to its index in `out`.
// For example, lines (水A, customer 7, quantity 2, due 20), (水B, 7, 1), (水A, 7, 3, 30) under Money
// give 水A/7 with 5 and 50, then 水B/7 with 1. Under Tickets the amounts stay zero, and under None
// the result is empty.
QList<Ious::Total> Ious::totals(const QList<Line>& lines, Method method)
{
    QList<Total> out;
    if (method == Method::None)
        return out;
    std::map<std::tuple<QString, qint64>, qsizetype> at;
    for (const Line& l : lines) {
        const auto key = std::make_tuple(l.product, l.customerId);
        auto it = at.find(key);
        if (it == at.end()) {
            it = at.emplace(key, out.size()).first;
            out.append({l.product, l.customerId, l.customerName, 0, Money()});
        }
        Total& t = out[it->second];
        t.quantity += l.quantity;
        if (method == Method::Money)
            t.amount += l.due;
    }
    return out;
}

// The order of the tests decides which message shows. For example, tracking ticked with method
// None and no numbers gets noMethodText, because the tracking test needs Tickets.
Outcome Ious::check(const Repayment& r)
{
    if (r.ids.isEmpty())
        return Outcome::refused(nothingCheckedText());
    if (r.tracking && r.method == Method::Tickets && r.numbers.isEmpty())
        return Outcome::refused(trackingEmptyText());
    if (r.method == Method::None)
        return Outcome::refused(noMethodText());
    return Outcome::done();
}

Outcome Ious::repay(const Repayment& r)
{
    // The check is repeated so that a caller that skipped the form is refused before anything is
    // written.
    if (const Outcome checked = check(r); !checked)
        return checked;
    return db_.write([&]() -> Outcome {
        // The lines are taken first, then read again: what the form listed
        // may have been settled or changed by another station since, and the
        // amounts summed below are the ones settled.
        orderLines::lockLines(db_, r.ids);
        const QList<Line> chosen = lines(r.ids);
        // lines() drops ids that are gone or no longer 签单, so a shorter list means some line was
        // settled meanwhile.
        if (chosen.size() != r.ids.size())
            return Outcome::refused(settledMeanwhileText());
        // The detail rows store only the date of r.at, without its time of day.
        const QString day = dbDate(r.at.date());
        const orderLines::Repayment how =
            r.method == Method::Money ? orderLines::Repayment::Cash : orderLines::Repayment::Tickets;
        for (const Line& l : chosen) {
            // The line must still be an IOU when the update reaches it; a
            // station that settled it first makes this one change nothing.
            if (!orderLines::repay(db_, l.id, how, r.at.date()))
                return Outcome::refused(settledMeanwhileText());
        }
        // One ledger entry and one detail row are written per product and customer, not per line.
        const QList<Total> sums = totals(chosen, r.method);
        for (const Total& t : sums) {
            const Binds b{{QStringLiteral("product"), t.product},
                          {QStringLiteral("customer"), t.customerId},
                          {QStringLiteral("name"), t.customerName},
                          {QStringLiteral("n"), t.quantity},
                          {QStringLiteral("day"), day},
                          {QStringLiteral("amount"), t.amount.toVariant()}};
            if (r.method == Method::Money) {
                LedgerEntry money;
                money.name = str("签单还款");
                money.amount = t.amount;
                money.operatorName = r.operatorName;
                money.day = r.at.date();
                ledger::record(db_, money);
                db_.run(QStringLiteral("insert into 签单还款明细表 (产品名称,客户编号,客户名称,数量,日期,金额) "
                                       "values (:product,:customer,:name,:n,:day,:amount)"),
                        b);
                continue;
            }
            // The balance is taken one station at a time, and a customer who
            // never had tickets of the kind cannot hand any in.
            db_.serialise(tickets::kBalanceLock, t.customerId);
            if (db_.select(QStringLiteral("select 1 from 客户水票总表 where 客户编号=:customer and 产品名称=:product"), b)
                    .isEmpty())
                return Outcome::refused(noBalanceText(t.product));
            // 签单还票明细表 has no 金额 column, so its statement gets the shared binds without the amount.
            Binds row = b;
            row.remove(QStringLiteral("amount"));
            db_.run(QStringLiteral("insert into 签单还票明细表 (产品名称,客户编号,客户名称,数量,日期) "
                                   "values (:product,:customer,:name,:n,:day)"),
                    row);
            // Takes the group's quantity off the balance; for example, 5 units repaid in tickets
            // lower that product's balance by 5.
            tickets::addToBalance(db_, t.customerId, t.customerName, t.product, -t.quantity);
        }
        // The tracked use records the name and address of the first chosen line's customer only.
        // Numbers that useTracked rejects come back named in the refusal.
        if (r.method == Method::Tickets && r.tracking) {
            tickets::TicketUse use;
            use.at = r.at;
            use.customerName = chosen.first().customerName;
            use.customerAddress = db_.scalar(QStringLiteral("select 联系地址 from 客户资料 where id=:id"),
                                             {{QStringLiteral("id"), chosen.first().customerId}})
                                      .toString();
            const QString bad = tickets::useTracked(db_, r.numbers, use);
            if (!bad.isEmpty())
                return Outcome::refused(str("水票编号：") + bad + str("存在问题"));
        }
        return Outcome::done();
    });
}

// The range is appended to `numbers`, so several ranges add up. A refused range leaves the list
// unchanged.
Outcome Ious::ticketRange(const QString& from, const QString& to, const QString& prefix, QStringList* numbers)
{
    const Typed<QStringList> range = typed::ticketRange(prefix, from, to);
    if (range)
        *numbers << *range;
    return range ? Outcome::done() : range.refusal();
}

Rows Ious::history(const QString& table, const HistoryFilter& f)
{
    // `table` is put into the SQL as it is, and only the two day-book names reach it. "1=1" lets
    // each ticked criterion add " and …".
    QString sql = QStringLiteral("select * from ") + table + QStringLiteral(" where 1=1");
    Binds b;
    if (f.byDate) {
        sql += QStringLiteral(" and 日期>=:sj1 and 日期<:sj2");
        b.insert(QStringLiteral("sj1"), dbDate(f.from));
        b.insert(QStringLiteral("sj2"), dbDate(f.to.addDays(1)));
    }
    // Unlike query, the customer name here must match 客户名称 exactly.
    if (f.byCustomer) {
        sql += QStringLiteral(" and 客户名称=:name");
        b.insert(QStringLiteral("name"), f.customerName);
    }
    return db_.select(sql + QStringLiteral(" order by 日期"), b);
}

Rows Ious::moneyRepayments(const HistoryFilter& f)
{
    return history(QStringLiteral("签单还款明细表"), f);
}

Rows Ious::ticketRepayments(const HistoryFilter& f)
{
    return history(QStringLiteral("签单还票明细表"), f);
}

QStringList Ious::customerNames()
{
    return db_.select(QStringLiteral("select distinct 客户姓名 from 客户资料 where 客户姓名 is not null order by 客户姓名"))
        .texts(0);
}

} // namespace ts
