// Lines bought on an IOU: listing them and settling them in money or tickets.

#include "customers/customer_spreadsheet.h"
#include "money/iou.h"
#include "prepaid/tickets.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

using test::addCustomer;
using test::addOrderLine;
using test::insertRow;
using test::money;

// The fixed repayment moment; its day is the 结算日期 expected on settled lines.
const QDateTime kAt(QDate(2026, 12, 20), QTime(9, 15));

class IouTest : public test::DbTest {
protected:
    // An IOU line of `customer`; `columns` override.
    qint64 iou(qint64 customer, const QString& name, QVariantMap columns = {})
    {
        columns.insert(QStringLiteral("客户编号"), customer);
        columns.insert(QStringLiteral("客户姓名"), name);
        if (!columns.contains(QStringLiteral("收款方式")))
            columns.insert(QStringLiteral("收款方式"), QStringLiteral("签单"));
        columns.insert(QStringLiteral("交款完毕"), true);
        return addOrderLine(db(), columns);
    }
    // Operator and time are fixed. Ticket tests set tracking and numbers on the returned value
    // afterwards.
    Ious::Repayment repayment(const QList<qint64>& ids, Ious::Method method)
    {
        Ious::Repayment r;
        r.ids = ids;
        r.method = method;
        r.operatorName = QStringLiteral("李四");
        r.at = kAt;
        return r;
    }
    QVariantMap lineRow(qint64 id)
    {
        // Reads back the columns a repayment writes on one order line, taking the first and only
        // row.
        return db().select(QStringLiteral("select 收款方式,实付货款,实付票数,结算日期 from 产品销售开票 where id=:id"),
                           {{QStringLiteral("id"), id}})
            .map(0);
    }
    int count(const QString& table)
    {
        // `table` is pasted into the SQL text, so it is only given literal table names here.
        return db().scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }
    int balance(qint64 customer, const QString& product)
    {
        return db().scalar(QStringLiteral("select 还剩数量 from 客户水票总表 where 客户编号=:c and 产品名称=:p"),
                           {{QStringLiteral("c"), customer}, {QStringLiteral("p"), product}})
            .toInt();
    }
    void sellTickets(qint64 customer, const QString& name, const QString& product, int n)
    {
        // The balance is raised through db().write, the same route the ticket sale code is given.
        db().write([&] { tickets::addToBalance(db(), customer, name, product, n); });
    }
    void trackTickets(const QStringList& numbers)
    {
        for (const QString& n : numbers)
            insertRow(db(), QStringLiteral("水票跟踪"), {{"水票号码", n}, {"购买人", "甲"}});
    }
    bool used(const QString& number)
    {
        return !tickets::trackedUnused(db(), number);
    }
};

TEST_P(IouTest, TheQueryListsAndSumsTheIousOfTheCustomerAndPeriod)
{
    // The names make "0%" a test of literal matching. "100%纯水公司" contains "0%", while "1000纯水公司"
    // would only match if % acted as a wildcard.
    const qint64 a = addCustomer(db(), {{"客户姓名", "100%纯水公司"}});
    const qint64 b = addCustomer(db(), {{"客户姓名", "1000纯水公司"}});
    const qint64 a1 = iou(a, "100%纯水公司", {{"签单数", 2}, {"应付货款", money("19.5").toVariant()}});
    // 18:00 on the period's last day still counts, so the upper bound covers the whole day.
    const qint64 a2 = iou(a, "100%纯水公司", {{"购物日期", "2026-12-12 18:00:00"}, {"签单数", 3},
                                             {"应付货款", money("30.25").toVariant()}});
    iou(a, "100%纯水公司", {{"购物日期", "2026-12-13"}, {"签单数", 7}});         // after the period
    // Already settled through 收款方式, so it is excluded from both the query and the summary.
    iou(a, "100%纯水公司", {{"收款方式", "签单还款"}, {"签单数", 5}});           // settled
    const qint64 b1 = iou(b, "1000纯水公司", {{"签单数", 4}, {"应付货款", money("40").toVariant()}});

    const struct {
        qint64 customer;
        const char* name;
        QList<qint64> ids;
        int units;
        const char* due;
    } cases[] = {
        {0, "0%", {a1, a2}, 5, "49.75"},   // the % is a character of the name, not a wildcard
        {0, "纯水", {a1, b1, a2}, 9, "89.75"},
        {b, "", {b1}, 4, "40"},
        {0, "无此人", {}, 0, "0"},
    };
    for (const auto& c : cases) {
        Ious::Filter f;
        f.customerId = c.customer;
        f.name = QString::fromUtf8(c.name);
        f.from = QDate(2026, 12, 11);
        f.to = QDate(2026, 12, 12);
        const Ious::List list = Ious(db()).query(f);
        QList<qint64> ids;
        for (int i = 0; i < list.lines.size(); ++i)
            ids << list.lines.value(i, "编号").toLongLong();
        EXPECT_EQ(ids, c.ids) << c.name;
        EXPECT_EQ(list.units, c.units) << c.name;
        EXPECT_EQ(list.due, money(QString::fromUtf8(c.due))) << c.name;
    }

    // The summary takes no period. Customer a's 12 units are 2 + 3 + 7: it includes the line dated
    // after the period and leaves out the settled 5.
    const Rows sums = Ious(db()).summary();
    ASSERT_EQ(sums.size(), 2);
    EXPECT_EQ(sums.value(0, "客户编号").toLongLong(), a);
    EXPECT_EQ(sums.value(0, "签单数").toInt(), 12);
    EXPECT_EQ(Money::fromVariant(sums.value(1, "应收款合计")), money("40"));
}

TEST_P(IouTest, TheExportWritesTheListsFieldsButTheLast)
{
    const qint64 c = addCustomer(db(), {{"客户姓名", "丁"}});
    const qint64 id = iou(c, "丁", {{"签单数", 2}, {"销售单价", money("9.5").toVariant()}});
    // Positional Filter: customer, name, from and to.
    const Ious::List list = Ious(db()).query({c, {}, QDate(2026, 12, 11), QDate(2026, 12, 11)});
    const QString path = dir_.filePath(QStringLiteral("签单.xlsx"));
    ASSERT_TRUE(Ious::exportList(list, path).ok);
    SheetRows rows;
    QString error;
    ASSERT_TRUE(readWorksheet(path, &rows, &error)) << error.toStdString();
    // A header row plus the single IOU line.
    ASSERT_EQ(rows.size(), 2);
    QStringList header;
    for (const QVariant& v : rows.at(0))
        header << v.toString();
    EXPECT_EQ(header, (QStringList{"编号", "客户姓名", "购物日期", "产品名称", "签单数量", "销售单价", "配送工", "签单人姓名",
                                   "客户编号"}));
    EXPECT_EQ(rows.at(1).value(0).toString(), QString::number(id));
    EXPECT_EQ(rows.at(1).value(1).toString(), QStringLiteral("丁"));
    // The unit price comes out as the display form of 9.5.
    EXPECT_EQ(rows.at(1).value(5).toString(), QStringLiteral("9.5"));
}

// Two lines of one product and customer make one ledger row and one history
// row with their sum; the amount is what the lines charged, discounts kept.
TEST_P(IouTest, RepayingInMoneySumsPerProductAndCustomer)
{
    const qint64 c = addCustomer(db(), {{"客户姓名", "甲"}});
    // Charged 18 for 2 × 10: the repayment books the charged amount, so the discount stays.
    const qint64 l1 = iou(c, "甲", {{"数量", 2}, {"销售单价", money("10").toVariant()}, {"应付货款", money("18").toVariant()}});
    const qint64 l2 = iou(c, "甲", {{"数量", 3}, {"销售单价", money("10").toVariant()}, {"应付货款", money("30").toVariant()}});
    // A second product for the same customer, which gets its own ledger and history row.
    const qint64 l3 = iou(c, "甲", {{"产品名称", "矿泉水"}, {"数量", 1}, {"应付货款", money("2.35").toVariant()}});

    const Outcome o = Ious(db()).repay(repayment({l1, l2, l3}, Ious::Method::Money));
    ASSERT_TRUE(o.ok) << o.message.toStdString();

    const struct {
        qint64 id;
        const char* paid;
    } lines[] = {{l1, "18"}, {l2, "30"}, {l3, "2.35"}};
    for (const auto& l : lines) {
        const QVariantMap row = lineRow(l.id);
        EXPECT_EQ(row.value("收款方式").toString(), QStringLiteral("签单还款"));
        EXPECT_EQ(Money::fromVariant(row.value("实付货款")), money(l.paid));
        EXPECT_EQ(row.value("结算日期").toString(), QStringLiteral("2026-12-20"));
    }
    const Rows ledger = db().select(QStringLiteral("select 资金名称,金额,经手人,时间,资金类型,录入类型 from 费用登记表 "
                                                   "order by 金额 desc"));
    // One ledger row per product. Ordering by amount puts 18 + 30 = 48 first and 2.35 second.
    ASSERT_EQ(ledger.size(), 2);
    EXPECT_EQ(ledger.text(0, "资金名称"), QStringLiteral("签单还款"));
    EXPECT_EQ(Money::fromVariant(ledger.value(0, "金额")), money("48"));
    EXPECT_EQ(Money::fromVariant(ledger.value(1, "金额")), money("2.35"));
    EXPECT_EQ(ledger.text(0, "经手人"), QStringLiteral("李四"));
    EXPECT_EQ(ledger.text(0, "资金类型"), QStringLiteral("收入"));
    const Rows history = Ious(db()).moneyRepayments({});
    ASSERT_EQ(history.size(), 2);
    // The history order is not relied on; the water row is picked by product.
    const int water = history.text(0, "产品名称") == QStringLiteral("桶装水") ? 0 : 1;
    // 2 + 3 units of the two water lines.
    EXPECT_EQ(history.value(water, "数量").toInt(), 5);
    EXPECT_EQ(Money::fromVariant(history.value(water, "金额")), money("48"));
    EXPECT_EQ(history.value(water, "客户编号").toLongLong(), c);
    EXPECT_EQ(history.text(water, "客户名称"), QStringLiteral("甲"));

    // Settled lines leave the IOU list, and cannot be repaid again.
    EXPECT_EQ(Ious(db()).query({c, {}, QDate(2026, 12, 1), QDate(2026, 12, 31)}).lines.size(), 0);
    // Repaying a settled line is refused with the "settled meanwhile" text, and no third ledger
    // row appears.
    const Outcome again = Ious(db()).repay(repayment({l1}, Ious::Method::Money));
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message, Ious::settledMeanwhileText());
    EXPECT_EQ(count(QStringLiteral("费用登记表")), 2);
}

TEST_P(IouTest, RepayingInTicketsTakesThemFromTheBalanceAndMarksTrackedNumbers)
{
    const qint64 c = addCustomer(db(), {{"客户姓名", "乙"}, {"联系地址", "东街1号"}});
    const qint64 l1 = iou(c, "乙", {{"数量", 2}});
    const qint64 l2 = iou(c, "乙", {{"数量", 3}});
    sellTickets(c, "乙", "桶装水", 10);
    trackTickets({"A001", "A002"});

    Ious::Repayment r = repayment({l1, l2}, Ious::Method::Tickets);
    r.tracking = true;
    r.numbers = {"A001", "A002"};
    const Outcome o = Ious(db()).repay(r);
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    // 10 sold minus 2 + 3 taken.
    EXPECT_EQ(balance(c, "桶装水"), 5);
    for (qint64 id : {l1, l2})
        EXPECT_EQ(lineRow(id).value("收款方式").toString(), QStringLiteral("签单还票"));
    EXPECT_EQ(lineRow(l1).value("实付票数").toInt(), 2);
    EXPECT_EQ(lineRow(l2).value("实付票数").toInt(), 3);
    const Rows history = Ious(db()).ticketRepayments({});
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.value(0, "数量").toInt(), 5);
    // A ticket repayment writes history but no money ledger rows.
    EXPECT_EQ(count(QStringLiteral("费用登记表")), 0);
    const Rows marked = db().select(QStringLiteral("select 消费人,消费地址 from 水票跟踪 where 消费时间 is not null"));
    ASSERT_EQ(marked.size(), 2);
    EXPECT_EQ(marked.text(0, "消费人"), QStringLiteral("乙"));
    EXPECT_EQ(marked.text(0, "消费地址"), QStringLiteral("东街1号"));
}

// Each refusal leaves the lines IOUs, the balance and the tracked numbers as
// they were.
TEST_P(IouTest, RefusedRepaymentsWriteNothing)
{
    const qint64 c = addCustomer(db(), {{"客户姓名", "丙"}});
    const qint64 water = iou(c, "丙", {{"数量", 2}});
    const qint64 mineral = iou(c, "丙", {{"产品名称", "矿泉水"}, {"数量", 1}});
    sellTickets(c, "丙", "桶装水", 4);
    trackTickets({"B1", "B2"});
    // B9 is already consumed, and Z7 (used below) is never tracked. Both have to be refused.
    insertRow(db(), QStringLiteral("水票跟踪"), {{"水票号码", "B9"}, {"消费时间", "2026-12-01 10:00:00"}});

    const struct {
        const char* name;
        QList<qint64> ids;
        Ious::Method method;
        bool tracking;
        QStringList numbers;
        QString message;
    } cases[] = {
        {"nothing checked", {}, Ious::Method::Money, false, {}, Ious::nothingCheckedText()},
        {"no method", {water}, Ious::Method::None, true, {"B1"}, Ious::noMethodText()},
        {"tracking without numbers", {water}, Ious::Method::Tickets, true, {}, Ious::trackingEmptyText()},
        {"no balance of the kind", {water, mineral}, Ious::Method::Tickets, true, {"B1"},
         Ious::noBalanceText(QStringLiteral("矿泉水"))},
        {"a used number", {water}, Ious::Method::Tickets, true, {"B2", "B9"}, QStringLiteral("水票编号：B9存在问题")},
        {"a number never sold", {water}, Ious::Method::Tickets, true, {"Z7"}, QStringLiteral("水票编号：Z7存在问题")},
    };
    // The cases share one database, so a write left by any refusal would also show up in the
    // checks of later cases.
    for (const auto& k : cases) {
        Ious::Repayment r = repayment(k.ids, k.method);
        r.tracking = k.tracking;
        r.numbers = k.numbers;
        const Outcome o = Ious(db()).repay(r);
        EXPECT_FALSE(o.ok) << k.name;
        EXPECT_EQ(o.message, k.message) << k.name;
        EXPECT_EQ(lineRow(water).value("收款方式").toString(), QStringLiteral("签单")) << k.name;
        EXPECT_EQ(lineRow(mineral).value("收款方式").toString(), QStringLiteral("签单")) << k.name;
        EXPECT_EQ(balance(c, "桶装水"), 4) << k.name;
        // A refusal over 矿泉水 must not create a balance row for it either.
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from 客户水票总表 where 产品名称=:p"), {{"p", "矿泉水"}}).toInt(), 0)
            << k.name;
        EXPECT_FALSE(used("B1")) << k.name;
        EXPECT_FALSE(used("B2")) << k.name;
        EXPECT_EQ(count(QStringLiteral("签单还票明细表")) + count(QStringLiteral("签单还款明细表")), 0) << k.name;
    }
}

TEST_P(IouTest, TheHistoriesFilterByDayAndCustomer)
{
    // These rows fall on days 10, 11 (at 16:00) and 12, so a filter on day 11 keeps only the 6.
    insertRow(db(), "签单还款明细表", {{"客户名称", "甲"}, {"日期", "2026-12-10"}, {"金额", money("5").toVariant()}});
    insertRow(db(), "签单还款明细表", {{"客户名称", "乙"}, {"日期", "2026-12-11 16:00:00"}, {"金额", money("6").toVariant()}});
    insertRow(db(), "签单还款明细表", {{"客户名称", "甲"}, {"日期", "2026-12-12"}, {"金额", money("7").toVariant()}});
    const struct {
        bool byDate;
        bool byCustomer;
        const char* name;
        QStringList amounts;
    } cases[] = {
        {false, false, "", {"5", "6", "7"}},
        {true, false, "", {"6"}},
        {false, true, "甲", {"5", "7"}},
        {true, true, "甲", {}},
    };
    // from and to are the same day. Customer 甲 has nothing on that day, so both filters together
    // give an empty list.
    for (const auto& k : cases) {
        Ious::HistoryFilter f;
        f.byDate = k.byDate;
        f.from = f.to = QDate(2026, 12, 11);
        f.byCustomer = k.byCustomer;
        f.customerName = QString::fromUtf8(k.name);
        const Rows rows = Ious(db()).moneyRepayments(f);
        QStringList amounts;
        for (int i = 0; i < rows.size(); ++i)
            amounts << Money::fromVariant(rows.value(i, "金额")).toDisplayString();
        EXPECT_EQ(amounts, k.amounts) << k.byDate << k.byCustomer;
    }
}

// A plain TEST: ticketRange only works on its arguments and needs no database.
TEST(IouTicketRange, NumbersOfARange)
{
    const struct {
        const char* from;
        const char* to;
        const char* prefix;
        bool ok;
        QStringList numbers;
        const char* message;
    } cases[] = {
        {"0098", "0101", "S", true, {"S0098", "S0099", "S0100", "S0101"}, ""},
        {"7", "7", "", true, {"7"}, ""},
        {"9", "3", "S", true, {}, ""},
        {"", "3", "S", false, {}, "请填写起始号码和结束号码"},
        {"1", " ", "S", false, {}, "请填写起始号码和结束号码"},
        {"1a", "3", "S", false, {}, "起始号码和结束号码只能是数字！！"},
        {"1", "5000", "S", false, {}, "一次最多添加1000个水票号码，请分几次添加！！"},
    };
    for (const auto& k : cases) {
        QStringList numbers;
        const Outcome o = Ious::ticketRange(k.from, k.to, k.prefix, &numbers);
        EXPECT_EQ(o.ok, k.ok) << k.from << "-" << k.to;
        EXPECT_EQ(o.message, QString::fromUtf8(k.message)) << k.from << "-" << k.to;
        EXPECT_EQ(numbers, k.numbers) << k.from << "-" << k.to;
    }
}

} // namespace

TS_BOTH_ENGINES(IouTest);

} // namespace ts
