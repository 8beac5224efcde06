// The ledger's sums over a period, the handover slip's figures, hand entries
// and their categories.

#include "books/ledger.h"
#include "customers/customer_spreadsheet.h"
#include "money/hand_entries.h"
#include "money/handover_slip.h"
#include "money/ledger_query.h"
#include "money/money_categories.h"
#include "storage/db.h"
#include "storage/schema_version.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace ts {
namespace {

using test::insertRow;
using test::money;

// Turns a UTF-8 literal into a QString, so the Chinese table, column and category names below
// compare equal to what the database returns.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Rows business operations wrote around the period 2026-12-10 … 2026-12-11.
struct BusinessRow {
    const char* at;
    bool income;
    const char* name;
    const char* amount;
};
// Worked sums for the period 12-10 … 12-11: income 50+30+200+15+40+20+100+10 = 465 and expenses
// -40-100-25 = -165, while the 100 of 12-09 23:59:59 and the 7 of 12-12 fall outside. The two hand
// entries of addFixture add 12 and -500, which gives the 477 and -665 the tests expect.
const BusinessRow kBusiness[] = {
    {"2026-12-09 23:59:59", true, "送水收款", "100"},  // the day before
    {"2026-12-10", true, "送水收款", "50"},
    {"2026-12-11 18:30:00", true, "送水收款", "30"},  // the last day, with a time of day
    {"2026-12-12", true, "送水收款", "7"},            // the day after
    {"2026-12-11", true, "水票销售", "200"},
    {"2026-12-10", true, "桶租金收取", "15"},
    {"2026-12-10", true, "租桶押金", "40"},
    {"2026-12-10", true, "饮水机租金", "20"},
    {"2026-12-10", true, "收饮水机押金", "100"},
    {"2026-12-11", true, "饮水机清洗", "10"},
    {"2026-12-10", false, "桶押金返还", "-40"},
    {"2026-12-11", false, "返还饮水机押金", "-100"},
    {"2026-12-11 09:00:00", false, "水票回收", "-25"},
};

class LedgerTest : public test::DbTest {
protected:
    // Files one row the way a business operation does: 录入类型 业务生成, handler 张三, 资金类型 from the income
    // flag, and the given 单据编号, which is empty unless a test passes one. Returns the new row's 编号,
    // the key that row(), change() and remove() take.
    qint64 business(const BusinessRow& r, const QString& document = {})
    {
        return insertRow(db(), u("费用登记表"),
                         {{u("资金名称"), u(r.name)},
                          {u("金额"), money(u(r.amount)).toVariant()},
                          {u("经手人"), u("张三")},
                          {u("时间"), u(r.at)},
                          {u("资金类型"), r.income ? u("收入") : u("支出")},
                          {u("录入类型"), u("业务生成")},
                          {u("单据编号"), document}},
                         u("编号"));
    }
    // Files every kBusiness row, then two hand entries dated inside the period. A failing
    // ASSERT_TRUE here ends only this helper, so the calling test goes on with fewer rows and then
    // fails on its sums.
    void addFixture()
    {
        for (const BusinessRow& r : kBusiness)
            business(r);
        HandEntries hand(db());
        // Names the slip does not list: they land in 其他收入 and 其他支出 only.
        ASSERT_TRUE(hand.add({true, u("卖废品"), "12", u("李四"), QDate(2026, 12, 11)}));
        ASSERT_TRUE(hand.add({false, u("房租支出"), "-500", u("李四"), QDate(2026, 12, 10)}));
    }
    int rows() { return db().scalar(u("select count(*) from 费用登记表")).toInt(); }
    Rows row(qint64 id)
    {
        return db().select(u("select 编号,资金名称,金额,经手人,时间,资金类型,录入类型 from 费用登记表 where 编号=:id"),
                           {{"id", id}});
    }
    // Takes the highest 编号 as the row just added, which relies on numbers growing with each
    // insert.
    qint64 lastId() { return db().scalar(u("select max(编号) from 费用登记表")).toLongLong(); }
};

TEST_P(LedgerTest, TheSummaryCountsEveryRowOfThePeriodOnceAndNoneAroundIt)
{
    addFixture();
    // Both bounds are whole days and inclusive. The row of 2026-12-11 18:30 counts, while 23:59:59
    // of the day before and the row of 12-12 do not, so the balance is 477 + (-665) = -188.
    const LedgerSummary s = ledger::summarise(db(), QDate(2026, 12, 10), QDate(2026, 12, 11));
    EXPECT_EQ(s.income, money("477"));
    EXPECT_EQ(s.expenses, money("-665"));
    EXPECT_EQ(s.balance(), money("-188"));
    EXPECT_EQ(s.of(true, u("送水收款")), money("80"));
    EXPECT_EQ(s.of(true, u("卖废品")), money("12"));
    EXPECT_EQ(s.of(false, u("房租支出")), money("-500"));
    // of() keeps income and expenses apart: 送水收款 asked for as an expense yields a default Money,
    // just as a name with no rows does.
    EXPECT_EQ(s.of(false, u("送水收款")), Money());
    EXPECT_EQ(s.of(true, u("没有的名称")), Money());
    // A period of the last day alone still holds its row of 18:30.
    EXPECT_EQ(ledger::summarise(db(), QDate(2026, 12, 11), QDate(2026, 12, 11)).of(true, u("送水收款")), money("30"));
}

TEST_P(LedgerTest, TheHandoverSlipBreaksThePeriodDownByKind)
{
    addFixture();
    // Dispenser sales of the day the slip is made, whatever its period.
    test::addOrderLine(db(), {{"产品类型", "饮水机"}, {"购物日期", "2026-12-11"}, {"实付货款", money("298").toVariant()}});
    // The November dispenser line and today's water line must both stay out, which leaves 298
    // alone in dispenserSales.
    test::addOrderLine(db(), {{"产品类型", "饮水机"}, {"购物日期", "2026-11-15"}, {"实付货款", money("150").toVariant()}});
    test::addOrderLine(db(), {{"产品类型", "水"}, {"购物日期", "2026-12-11"}, {"实付货款", money("20").toVariant()}});
    const QDate today(2026, 12, 11);

    // The third date only picks the day whose dispenser sales count; the ledger figures follow the
    // first two dates.
    const HandoverFigures f = handover::compute(db(), QDate(2026, 12, 10), today, today);
    const std::map<QString, Money> byName{
        {u("送水收款"), money("80")},      {u("水票销售"), money("200")},   {u("桶租金收取"), money("15")},
        {u("租桶押金"), money("40")},      {u("饮水机租金"), money("20")},  {u("收饮水机押金"), money("100")},
        {u("饮水机清洗"), money("10")},    {u("桶押金返还"), money("-40")}, {u("返还饮水机押金"), money("-100")},
        {u("水票回收"), money("-25")}};
    // Each HandoverLine names a 资金名称 and points at a member of HandoverFigures. The size check,
    // together with byName.at (which throws on a name that is not in the map), makes the test fail
    // on a slip line with no entry here or on a line that is missing.
    ASSERT_EQ(handover::lines().size(), qsizetype(byName.size()));
    for (const HandoverLine& l : handover::lines())
        EXPECT_EQ(f.*(l.figure), byName.at(u(l.name))) << l.screen;
    EXPECT_EQ(f.income, money("477"));
    EXPECT_EQ(f.expenses, money("-665"));
    EXPECT_EQ(f.balance, money("-188"));
    // 卖废品 and 房租支出 have no slip line, so their 12 and -500 appear only in otherIncome and
    // otherExpenses, while still counting in income and expenses.
    EXPECT_EQ(f.otherIncome, money("12"));
    EXPECT_EQ(f.otherExpenses, money("-500"));
    EXPECT_EQ(f.dispenserSales, money("298"));

    // Last month: no ledger row, every figure 0 but today's dispenser sales.
    const HandoverFigures empty = handover::compute(db(), QDate(2026, 11, 1), QDate(2026, 11, 30), today);
    for (const HandoverLine& l : handover::lines())
        EXPECT_EQ(empty.*(l.figure), Money()) << l.screen;
    for (Money m : {empty.income, empty.expenses, empty.balance, empty.otherIncome, empty.otherExpenses})
        EXPECT_EQ(m, Money());
    // Still 298, because dispenser sales follow the day passed as today, not the period.
    EXPECT_EQ(empty.dispenserSales, money("298"));
}

TEST_P(LedgerTest, AHandEntryIsCheckedInTheFormsOrderAndStoredAsTyped)
{
    struct Case {
        bool income;
        const char* name;
        const char* amount;
        const char* handler;
        const char* refusal;  // null: stored
    };
    // The cases are ordered as the form checks. The first case fails on the name even though
    // amount and handler are empty too. A blank amount or handler counts as missing, an income may
    // not be negative and an expense may not be positive. "3e1" is refused as not a number, and
    // "-1.00001" has five decimals. Zero passes as an expense.
    const Case cases[] = {
        {true, "", "", "", "请选择资金名称"},
        {true, "其他收入", " ", "", "请填写金额"},
        {true, "其他收入", "5", " ", "请填写经手人"},
        {true, "其他收入", "-0.01", "李四", "收入金额不能小于0"},
        {false, "房租支出", "30", "李四", "支出金额请填写负数"},
        {false, "房租支出", "3e1", "李四", "金额必须是数字，例如12.5！！"},
        {false, "房租支出", "-1.00001", "李四", "金额最多只能有4位小数！！"},
        {false, "房租支出", "-30", "李四", nullptr},
        {false, "房租支出", "0", "李四", nullptr},
        {true, "其他收入", "12.5", "李四", nullptr},
    };
    HandEntries hand(db());
    for (const Case& c : cases) {
        // Labels each failure with the typed amount, the field that differs across most cases.
        SCOPED_TRACE(c.amount);
        const int before = rows();
        const Outcome o = hand.add({c.income, u(c.name), u(c.amount), u(c.handler), QDate(2026, 12, 11)});
        if (c.refusal) {
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.message, u(c.refusal));
            // A refusal must write nothing, so the row count stays as it was before the call.
            EXPECT_EQ(rows(), before);
            continue;
        }
        ASSERT_TRUE(o.ok) << o.message.toStdString();
        EXPECT_EQ(o.message, u("费用录入完毕！！"));
        // The new row is found as the highest 编号, so the cases share one database and each
        // accepted case checks its own row.
        const Rows r = row(lastId());
        EXPECT_EQ(r.text(0, u("资金名称")), u(c.name));
        // The stored amount equals the typed text read as Money, e.g. "12.5" comes back as
        // money("12.5").
        EXPECT_EQ(r.value(0, u("金额")).value<Money>(), money(u(c.amount)));
        EXPECT_EQ(r.text(0, u("经手人")), u("李四"));
        // The date is stored as a bare day, with no time of day.
        EXPECT_EQ(r.text(0, u("时间")), u("2026-12-11"));
        EXPECT_EQ(r.text(0, u("资金类型")), c.income ? u("收入") : u("支出"));
        EXPECT_EQ(r.text(0, u("录入类型")), u("手工录入"));
    }
}

TEST_P(LedgerTest, OnlyHandEntriesChangeAndARowAnotherStationRemovedIsSaidToBeGone)
{
    HandEntries hand(db());
    ASSERT_TRUE(hand.add({false, u("房租支出"), "-500", u("李四"), QDate(2026, 12, 10)}));
    const qint64 id = lastId();
    const qint64 sale = business(kBusiness[4]);

    // A change keeps the row's number and kind; the handler is the one typed.
    const Outcome changed = hand.change(id, {false, u("水电费支出"), "-80.5", u("王五"), QDate(2026, 12, 9)});
    ASSERT_TRUE(changed.ok) << changed.message.toStdString();
    EXPECT_EQ(changed.message, u("费用修改完毕！！"));
    // The change wrote into row id itself rather than a new row: there is one row under that 编号,
    // with every typed field and the kind 手工录入 kept.
    Rows r = row(id);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, u("资金名称")), u("水电费支出"));
    EXPECT_EQ(r.value(0, u("金额")).value<Money>(), money("-80.5"));
    EXPECT_EQ(r.text(0, u("经手人")), u("王五"));
    EXPECT_EQ(r.text(0, u("时间")), u("2026-12-09"));
    EXPECT_EQ(r.text(0, u("录入类型")), u("手工录入"));
    // load gives the amount back as text in the form it was typed, "-80.5".
    const std::optional<HandEntries::Entry> loaded = hand.load(id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->amount, u("-80.5"));
    EXPECT_FALSE(loaded->income);

    // A business operation's row stays as it wrote it.
    const Rows saleBefore = row(sale);
    EXPECT_EQ(hand.change(sale, {true, u("其他收入"), "1", u("王五"), QDate(2026, 12, 9)}).message,
              u("该记录是业务自动产生的不能修改！！"));
    EXPECT_EQ(hand.remove(sale).message, u("该记录是业务自动产生的不能删除！！"));
    // The row must match cell for cell before and after, so neither refused call wrote anything.
    EXPECT_EQ(row(sale).data(), saleBefore.data());
    // checkChangeable decides on the 录入类型 text it is given.
    EXPECT_EQ(HandEntries::checkChangeable(u("业务生成")).message, u("该记录是业务自动产生的不能修改！！"));
    EXPECT_TRUE(HandEntries::checkChangeable(u("手工录入")).ok);

    // Another station deletes the hand entry first.
    QString error;
    // Opens a second connection on the same target, as another computer would, and removes the
    // hand entry through it.
    const auto other = Db::open(db().target(), &error);
    ASSERT_TRUE(other) << error.toStdString();
    HandEntries elsewhere(*other);
    ASSERT_TRUE(elsewhere.remove(id).ok);
    // Both calls on the first connection find the row gone and say so, rather than reporting
    // success.
    EXPECT_EQ(hand.change(id, {false, u("房租支出"), "-1", u("王五"), QDate(2026, 12, 9)}).message,
              u("该记录已经被其他电脑删除，请重新查询！！"));
    EXPECT_EQ(hand.remove(id).message, u("该记录已经被其他电脑删除，请重新查询！！"));
    EXPECT_FALSE(hand.load(id));
    // Only the business row remains.
    EXPECT_EQ(rows(), 1);
}

TEST_P(LedgerTest, BusinessRowsGoByTheirKeyAndHandEntriesNever)
{
    HandEntries hand(db());
    ASSERT_TRUE(hand.add({true, u("其他收入"), "5", u("李四"), QDate(2026, 12, 11)}));
    const qint64 handId = lastId();
    // Three business rows: 送水收款 and 租桶押金 under 202612110001, and another 租桶押金 under 202612110002.
    // The hand entry has no document number.
    business(kBusiness[1], u("202612110001"));
    business(kBusiness[6], u("202612110001"));
    business(kBusiness[6], u("202612110002"));
    // Gives the first document's 租桶押金 row the 开票id 7 that the three-part key below names.
    db().run(u("update 费用登记表 set 开票id=7 where 资金名称='租桶押金' and 单据编号='202612110001'"));

    // ledger::remove needs an open write transaction; outside db().write it throws DbError.
    EXPECT_THROW(ledger::remove(db(), {u("202612110001")}), DbError);  // no transaction
    db().write([&] {
        // Inside the transaction, each call works as follows. An empty key throws. Document, 开票id
        // 7 and name remove only the marked 租桶押金 row. The document alone then removes the
        // remaining 送水收款 row. A repeat finds nothing and returns 0 rather than failing.
        EXPECT_THROW(ledger::remove(db(), {}), std::invalid_argument);
        EXPECT_EQ(ledger::remove(db(), {u("202612110001"), 7, u("租桶押金")}), 1);
        EXPECT_EQ(ledger::remove(db(), {u("202612110001")}), 1);
        EXPECT_EQ(ledger::remove(db(), {u("202612110001")}), 0);
    });
    // Only the row of the other document survives, and the hand entry, which has no document
    // number, is untouched.
    EXPECT_EQ(db().select(u("select 单据编号 from 费用登记表 where 录入类型='业务生成'")).texts(0),
              QStringList{u("202612110002")});
    EXPECT_EQ(row(handId).size(), 1);
}

TEST_P(LedgerTest, TheQueryFiltersNewestFirstAndPrintsAndExportsWhatItFound)
{
    addFixture();
    // Registers 李四 as a worker; the handlers() list below is expected to hold him alone.
    test::addWorker(db(), u("李四"));
    using Type = LedgerQuery::Type;
    struct Case {
        const char* what;
        LedgerQuery::Filter filter;
        QStringList names;  // 资金名称 of the rows, newest first
    };
    // Builds a date filter of one type over whole days, both bounds inclusive.
    const auto period = [](Type type, QDate from, QDate to) {
        LedgerQuery::Filter f;
        f.type = type;
        f.byDate = true;
        f.from = from;
        f.to = to;
        return f;
    };
    LedgerQuery::Filter byName;
    byName.byName = true;
    byName.name = u("送水收款");
    LedgerQuery::Filter byHandler;
    byHandler.byHandler = true;
    byHandler.handler = u("李四");
    // The expected lists run newest first. Rows with a bare date sort after the timed rows of that
    // day, and rows with equal times come in reverse order of filing. On 12-11, for example, the
    // order is the 18:30 row, then 09:00, then 卖废品 (filed last) before 返还饮水机押金, 饮水机清洗 and 水票销售.
    const Case cases[] = {
        {"the last day, its row of 18:30 included", period(Type::All, QDate(2026, 12, 11), QDate(2026, 12, 11)),
         {u("送水收款"), u("水票回收"), u("卖废品"), u("返还饮水机押金"), u("饮水机清洗"), u("水票销售")}},
        {"expenses of the period", period(Type::Expense, QDate(2026, 12, 10), QDate(2026, 12, 11)),
         {u("水票回收"), u("返还饮水机押金"), u("房租支出"), u("桶押金返还")}},
        {"income of a day", period(Type::Income, QDate(2026, 12, 12), QDate(2026, 12, 12)), {u("送水收款")}},
        {"one name, every day", byName, QStringList(4, u("送水收款"))},
        {"one handler", byHandler, {u("卖废品"), u("房租支出")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db().select(LedgerQuery::query(c.filter)).texts(u("资金名称")), c.names) << c.what;

    LedgerQuery query(db());
    // names(Income) holds only the starting category 其他收入. names(All) has that one plus every
    // starting expense category, not the 资金名称 found in the ledger.
    EXPECT_EQ(query.names(Type::Income), QStringList{u("其他收入")});
    EXPECT_EQ(query.names(Type::All).size(), 1 + MoneyCategories::initialNames(MoneyCategories::Kind::Expense).size());
    EXPECT_EQ(query.handlers(), QStringList{u("李四")});

    const LedgerQuery::Filter f = period(Type::Expense, QDate(2026, 12, 10), QDate(2026, 12, 11));
    const Rows found = db().select(LedgerQuery::query(f));
    const QString html = LedgerQuery::printout(found, f).html;
    // The printout carries the title, the period of the filter and the total of the found rows,
    // -40-100-25-500 = -665.
    for (const char* wanted : {"收支明细查询", "从 2026-12-10 到 2026-12-11", "房租支出", "金额合计：-665"})
        EXPECT_TRUE(html.contains(u(wanted))) << wanted;

    const QString path = dir_.filePath(u("收支明细.xlsx"));
    ASSERT_TRUE(LedgerQuery::exportList(found, path).ok);
    SheetRows sheet;
    QString error;
    ASSERT_TRUE(readWorksheet(path, &sheet, &error)) << error.toStdString();
    // One header row, then one row per found row in the same newest-first order: row 1 is 水票回收
    // with its amount as the number -25.0, and row 3 is the hand entry 房租支出.
    ASSERT_EQ(sheet.size(), 1 + found.size());
    EXPECT_EQ(sheet.at(0), (QVariantList{u("编号"), u("资金名称"), u("金额"), u("经手人"), u("时间"), u("资金类型"),
                                         u("录入类型")}));
    EXPECT_EQ(sheet.at(1).value(1), QVariant(u("水票回收")));
    EXPECT_EQ(sheet.at(1).value(2), QVariant(-25.0));
    EXPECT_EQ(sheet.at(1).value(6), QVariant(u("业务生成")));
    EXPECT_EQ(sheet.at(3).value(1), QVariant(u("房租支出")));
    EXPECT_EQ(sheet.at(3).value(6), QVariant(u("手工录入")));
}

TEST_P(LedgerTest, CategoriesStartWithTheUsualNamesAndHoldEachNameOnce)
{
    using Kind = MoneyCategories::Kind;
    // Both lists start from the schema's initial rows: income with 其他收入 alone, expense with
    // initialNames, which names() returns sorted.
    MoneyCategories income(db(), Kind::Income);
    MoneyCategories expense(db(), Kind::Expense);
    EXPECT_EQ(income.names(), QStringList{u("其他收入")});
    QStringList usual = MoneyCategories::initialNames(Kind::Expense);
    usual.sort();
    EXPECT_EQ(expense.names(), usual);

    // The name is trimmed before it is stored, so " 卖废品 " collides with "卖废品" on the next call.
    ASSERT_TRUE(income.add(u(" 卖废品 ")));
    EXPECT_EQ(income.add(u("卖废品")).message, u("该类别已经存在！！"));
    EXPECT_EQ(income.add(u("  ")).message, u("请填写类别名称！！"));
    // 51 characters is one over the limit of 50.
    EXPECT_EQ(income.add(QString(51, QChar(u'收'))).message, u("类别名称最多50个字！！"));
    EXPECT_EQ(income.rename(u("卖废品"), u("其他收入")).message, u("该类别已经存在！！"));
    ASSERT_TRUE(income.rename(u("卖废品"), u("废品收入")));
    // After the rename the old name no longer exists, and that is reported the way a deletion by
    // another computer is.
    EXPECT_EQ(income.rename(u("卖废品"), u("旧物收入")).message, u("该类别已经被其他电脑删除，请重新打开！！"));
    // names() stays sorted: 其他收入 before 废品收入.
    EXPECT_EQ(income.names(), (QStringList{u("其他收入"), u("废品收入")}));

    // A ledger row filed under a deleted name keeps it.
    ASSERT_TRUE(HandEntries(db()).add({true, u("废品收入"), "3", u("李四"), QDate(2026, 12, 11)}));
    ASSERT_TRUE(income.remove(u("废品收入")));
    EXPECT_EQ(income.names(), QStringList{u("其他收入")});
    // Removing a category leaves the ledger rows that use its name as they are.
    EXPECT_EQ(db().scalar(u("select 资金名称 from 费用登记表")).toString(), u("废品收入"));
}

TEST_P(LedgerTest, TheUpgradeFillsOnlyAnEmptyCategoryList)
{
    // Sets up an empty income list, an expense list holding only 油费, and a stored version of 7.
    // With that, the upgrade must seed the income list with 其他收入 and leave 油费 as the only expense
    // category.
    db().run(u("delete from 收入类别"));
    db().run(u("delete from 支出类别"));
    db().run(u("insert into 支出类别 (支出类别) values ('油费')"));
    db().run(u("update 程序结构版本 set 版本=7"));
    upgradeProgramSchema(db());
    EXPECT_EQ(MoneyCategories(db(), MoneyCategories::Kind::Income).names(), QStringList{u("其他收入")});
    EXPECT_EQ(MoneyCategories(db(), MoneyCategories::Kind::Expense).names(), QStringList{u("油费")});
}

// Runs every TEST_P above once for each parameter the macro supplies.
TS_BOTH_ENGINES(LedgerTest);

} // namespace
} // namespace ts
