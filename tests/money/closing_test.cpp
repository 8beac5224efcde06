// The day's checkout and the month-end settlement: the figures, the periods
// at their edges, storing and replacing, several stations at once, and the
// upgrade that makes one row per date and per month line.

#include "money/closing.h"
#include "money/month_end.h"
#include "storage/db.h"
#include "storage/schema_version.h"
#include "support/builders.h"
#include "support/stations.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

using test::insertRow;
using test::money;

// Column and table names are UTF-8 literals; fromUtf8 makes them QString.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The day every figure is checked for; seeded rows sit on its edges and just outside them.
const QDate kDay(2026, 12, 11);
const QDateTime kAt(QDate(2026, 12, 13), QTime(18, 5, 0));  // checkouts are made after the day

// Runs a query that returns one value and gives it back as an int.
int count(Db& db, const char* sql)
{
    return db.scalar(u(sql)).toInt();
}

// A day of money of every kind, with rows just outside it on both sides.
void ledgerDay(Db& db)
{
    // Times, names and amounts are kept as text; each amount becomes Money on insert.
    struct Row {
        const char* at;
        bool income;
        const char* name;
        const char* amount;
    };
    // Inside 12-11 the incomes add up to 505.32 and the expenses to -195. The 500 at 23:59:59 the
    // evening before and the 999 at the next midnight check that each edge counts only for its own
    // day.
    const Row rows[] = {
        {"2026-12-10 23:59:59", true, "送水收款", "500"},  // the day before
        {"2026-12-11 00:00:00", true, "送水收款", "100"},  // midnight, once
        {"2026-12-11", true, "水票销售", "200"},
        {"2026-12-11", true, "空桶销售", "15"},
        {"2026-12-11", true, "桶租金收取", "12.5"},
        {"2026-12-11", true, "租桶押金", "40"},
        {"2026-12-11", true, "饮水机租金", "20"},
        {"2026-12-11", true, "收饮水机押金", "100"},
        {"2026-12-11", true, "饮水机清洗", "10.05"},
        {"2026-12-11 23:59:59", true, "其他收入", "7.77"},  // by hand, the last second
        {"2026-12-11", false, "桶押金返还", "-40"},
        {"2026-12-11", false, "返还饮水机押金", "-100"},
        {"2026-12-11 09:00:00", false, "水票回收", "-25"},
        {"2026-12-11", false, "房租支出", "-30"},
        {"2026-12-12 00:00:00", true, "送水收款", "999"},  // the next midnight
    };
    // Every row is entered by admin as 业务生成; rows differ only in time, type, name and amount.
    for (const Row& r : rows)
        insertRow(db, u("费用登记表"),
                  {{u("资金名称"), u(r.name)},
                   {u("金额"), money(u(r.amount)).toVariant()},
                   {u("经手人"), u("admin")},
                   {u("时间"), u(r.at)},
                   {u("资金类型"), r.income ? u("收入") : u("支出")},
                   {u("录入类型"), u("业务生成")}});
}

// Water, tickets and buckets of the same day, again with rows on its edges.
void goodsDay(Db& db)
{
    // Delivered 3 and paid with 3 tickets, settled on the day.
    test::addOrderLine(db, {{u("已发数量"), 3}, {u("收款方式"), u("水票")}, {u("实付票数"), 3}, {u("结算日期"), u("2026-12-11 10:00:00")}});
    // An IOU bought in the day's last second: 2 delivered, 2 signed.
    test::addOrderLine(db, {{u("购物日期"), u("2026-12-11 23:59:59")}, {u("已发数量"), 2}, {u("收款方式"), u("签单")},
                            {u("签单数"), 2}, {u("签单日期"), u("2026-12-11")}});
    // A dispenser sold for 350 with 1 delivered. It feeds 饮水机销售, and 今日送水 becomes 3 + 2 + 1 = 6.
    test::addOrderLine(db, {{u("产品名称"), u("立式饮水机")}, {u("产品类型"), u("饮水机")}, {u("数量"), 1}, {u("已发数量"), 1},
                            {u("实付货款"), money(u("350")).toVariant()}});
    // The next midnight's line: its 5 delivered, 4 signed and 70 must not show in the day.
    test::addOrderLine(db, {{u("购物日期"), u("2026-12-12 00:00:00")}, {u("已发数量"), 5}, {u("收款方式"), u("签单")},
                            {u("签单数"), 4}, {u("签单日期"), u("2026-12-12")}, {u("产品类型"), u("饮水机")},
                            {u("实付货款"), money(u("70")).toVariant()}});
    // Each table has its own date and count columns, so each row names them.
    struct Row {
        const char* table;
        const char* dayColumn;
        const char* countColumn;
        const char* at;
        int n;
    };
    // Day sums: rented 2 + 1 = 3, with the 5 at the next midnight left out; tickets sold 10, with
    // the 7 of the evening before left out.
    const Row rows[] = {
        {"出租桶明细", "时间", "桶数", "2026-12-11", 2},
        {"出租桶明细", "时间", "桶数", "2026-12-11 23:59:59", 1},
        {"出租桶明细", "时间", "桶数", "2026-12-12 00:00:00", 5},
        {"回收桶", "回收桶时间", "桶数", "2026-12-11 15:00:00", 1},
        {"欠桶明细表", "时间", "桶数", "2026-12-11", 4},
        {"还桶", "时间", "桶数", "2026-12-11", 2},
        {"水票销售明细", "时间", "购买数量", "2026-12-11 08:00:00", 10},
        {"水票销售明细", "时间", "购买数量", "2026-12-10 23:59:59", 7},
        {"水票回收表", "日期", "回收数量", "2026-12-11", 5},
        {"签单还票明细表", "日期", "数量", "2026-12-11", 3},
    };
    // Only the date and count columns are given for each row.
    for (const Row& r : rows)
        insertRow(db, u(r.table), {{u(r.dayColumn), u(r.at)}, {u(r.countColumn), r.n}});
}

// Each test starts with the ledger and goods of the day, 20 and 5 bottled water in two warehouses,
// and 8 empty buckets in 一号库. This gives the stock snapshot two rows and the empty-bucket snapshot
// one.
class ClosingTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (!db_)
            return;
        ledgerDay(db());
        goodsDay(db());
        test::addStock(db(), u("一号库"), u("桶装水"), 20);
        test::addStock(db(), u("二号库"), u("桶装水"), 5);
        insertRow(db(), u("空桶库存表"), {{u("库房名称"), u("一号库")}, {u("产品名称"), u("桶装水")}, {u("数量"), 8}});
    }
    // Builds a new Checkout on the same database at each call.
    Checkout checkout() { return Checkout(db()); }
};

TEST_P(ClosingTest, TheDaysFiguresAreExactAndCountEachEdgeOnce)
{
    const CheckoutFigures f = checkout().figures(kDay);
    // 总收入 leaves out the 350 of 饮水机销售, which comes from order lines and not from the ledger:
    // 505.32 + (-195) = 310.32.
    const std::pair<const char*, const char*> amounts[] = {
        {"总收入", "505.32"},   {"总支出", "-195"},       {"收支余额", "310.32"},    {"送水收款", "100"},
        {"水票销售", "200"},    {"空桶销售", "15"},       {"收桶租金", "12.5"},      {"收桶押金", "40"},
        {"收饮水机租金", "20"}, {"收饮水机押金", "100"},  {"饮水机清洗", "10.05"},   {"其他收入", "7.77"},
        {"饮水机销售", "350"},  {"退桶押金", "-40"},      {"退饮水机押金", "-100"},  {"水票回收支出", "-25"},
        {"其他支出", "-30"},
    };
    // The column name is printed with a failure so the wrong figure can be found.
    for (const auto& [column, amount] : amounts)
        EXPECT_EQ(f.amount(u(column)), money(u(amount))) << column;
    // 今日送水 is 3 + 2 + 1 = 6 delivered; the 5 at the next midnight is left out.
    const std::pair<const char*, qint64> counts[] = {
        {"今日送水", 6}, {"今日收票", 3}, {"今日签单", 2},     {"今日租桶", 3}, {"今日退桶", 1},
        {"今日借桶", 4}, {"今日还桶", 2}, {"水票销售张数", 10}, {"水票回收", 5}, {"今日还票", 3},
    };
    for (const auto& [column, n] : counts)
        EXPECT_EQ(f.count(u(column)), n) << column;
    // A figure's caption can differ from its column: 送水收款 is shown as 开单收款：.
    EXPECT_EQ(f.of(u("送水收款")).caption, u("开单收款："));
    EXPECT_EQ(f.of(u("水票销售张数")).caption, u("水票销售："));

    // A day with nothing in it: every figure 0.
    for (const CheckoutFigure& x : checkout().figures(kDay.addDays(-5)).figures)
        EXPECT_TRUE(x.amount.isZero() && x.count == 0) << x.column.toStdString();
}

TEST_P(ClosingTest, StoringADateTwiceAsksBeforeItReplacesAndKeepsOneRow)
{
    // false means no agreement to replace; kAt becomes the stored 操作时间.
    const Checkout::Stored first = checkout().store(kDay, false, kAt);
    ASSERT_TRUE(first.outcome.ok) << first.outcome.message.toStdString();
    EXPECT_EQ(first.outcome.message, u("结帐完毕！"));
    EXPECT_FALSE(first.replaced);
    EXPECT_TRUE(checkout().exists(kDay));
    // fromStored turns the stored row back into figures, so stored and computed values compare
    // alike.
    const CheckoutFigures kept = Checkout::fromStored(checkout().stored(kDay));
    EXPECT_EQ(kept.day, kDay);
    EXPECT_EQ(kept.amount(u("收支余额")), money(u("310.32")));
    EXPECT_EQ(kept.count(u("今日租桶")), 3);
    // The operation time is the store moment, two days after the day it checks out.
    EXPECT_EQ(checkout().stored(kDay).text(0, u("操作时间")), u("2026-12-13 18:05:00"));

    // Unasked, a second store of the date (another station's, that looked
    // before the first was stored) writes nothing and says why.
    ledgerDay(db());
    // The ledger is now doubled, but an unasked store refuses and leaves the stored 310.32 as it
    // was.
    const Checkout::Stored again = checkout().store(kDay, false, kAt.addSecs(60));
    EXPECT_FALSE(again.outcome.ok);
    EXPECT_EQ(again.outcome.message, Checkout::storedElsewhere());
    EXPECT_EQ(Checkout::fromStored(checkout().stored(kDay)).amount(u("收支余额")), money(u("310.32")));

    // Agreed to, it replaces the row and both snapshots with the figures and
    // stock of now.
    db().run(u("update 库存总表 set 数量=12 where 库房名称='一号库'"));
    // Agreed to, the store writes the doubled ledger, 310.32 × 2 = 620.64, and takes the stock
    // anew with its 12.
    const Checkout::Stored replaced = checkout().store(kDay, true, kAt.addSecs(120));
    ASSERT_TRUE(replaced.outcome.ok);
    EXPECT_TRUE(replaced.replaced);
    EXPECT_EQ(count(db(), "select count(*) from 结帐总表"), 1);
    EXPECT_EQ(Checkout::fromStored(checkout().stored(kDay)).amount(u("收支余额")), money(u("620.64")));
    const Rows stock = checkout().stockSnapshot(kDay);
    ASSERT_EQ(stock.size(), 2);
    EXPECT_EQ(stock.texts(u("库房名称")), (QStringList{u("一号库"), u("二号库")}));
    EXPECT_EQ(stock.value(0, u("数量")).toInt(), 12);
    // The snapshot time is the store time: 18:05:00 + 120 s = 18:07:00.
    EXPECT_EQ(stock.text(0, u("结帐时间")), u("2026-12-13 18:07:00"));
    // One empty-bucket row: the 8 in 一号库.
    EXPECT_EQ(checkout().emptyStockSnapshot(kDay).size(), 1);
}

TEST_P(ClosingTest, AnEarlierDateKeepsTodaysStockAndDeletingTakesItsSnapshots)
{
    ASSERT_TRUE(checkout().store(kDay, false, kAt).outcome);
    // Every stock row is set to 1 before the earlier date is stored.
    db().run(u("update 库存总表 set 数量=1"));
    ASSERT_TRUE(checkout().store(kDay.addDays(-1), false, kAt).outcome);
    // The earlier date's snapshot shows 1: a snapshot holds the stock at the moment of storing,
    // whatever date is stored.
    EXPECT_EQ(checkout().stockSnapshot(kDay.addDays(-1)).value(0, u("数量")).toInt(), 1);
    // 12-10 holds the 500 received at 23:59:59.
    EXPECT_EQ(Checkout::fromStored(checkout().stored(kDay.addDays(-1))).amount(u("送水收款")), money(u("500")));

    // remove takes the date's row and both of its snapshots.
    ASSERT_TRUE(checkout().remove(kDay));
    EXPECT_FALSE(checkout().exists(kDay));
    EXPECT_TRUE(checkout().stockSnapshot(kDay).isEmpty());
    EXPECT_TRUE(checkout().emptyStockSnapshot(kDay).isEmpty());
    // The other date stays whole.
    EXPECT_TRUE(checkout().exists(kDay.addDays(-1)));
    EXPECT_EQ(checkout().stockSnapshot(kDay.addDays(-1)).size(), 2);
    EXPECT_EQ(checkout().emptyStockSnapshot(kDay.addDays(-1)).size(), 1);
    // Removing a date that has nothing stored fails with nothingStored.
    const Outcome none = checkout().remove(kDay);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, Checkout::nothingStored());
}

TEST_P(ClosingTest, TheQueryTabsSumTheWholeDay)
{
    // 20 at 23:59:59 counts for the day; 9 at the next midnight does not.
    insertRow(db(), u("水卡销售明细"), {{u("商品名称"), u("桶装水")}, {u("购买数量"), 20}, {u("时间"), u("2026-12-11 23:59:59")}});
    insertRow(db(), u("水卡销售明细"), {{u("商品名称"), u("桶装水")}, {u("购买数量"), 9}, {u("时间"), u("2026-12-12 00:00:00")}});
    insertRow(db(), u("入库明细表"), {{u("产品名称"), u("桶装水")}, {u("数量"), 30}, {u("单据日期"), u("2026-12-11 17:00:00")}});
    const Rows delivered = checkout().deliveries(kDay);
    // Two products are delivered that day, with 桶装水 listed first.
    EXPECT_EQ(delivered.texts(u("产品名称")), (QStringList{u("桶装水"), u("立式饮水机")}));
    EXPECT_EQ(delivered.value(0, u("总数量")).toLongLong(), 4);
    const Rows prepaid = checkout().prepayments(kDay);
    ASSERT_EQ(prepaid.size(), 1);
    // Only the 20 of the day is summed as prepaid.
    EXPECT_EQ(prepaid.value(0, u("总数量")).toLongLong(), 20);
    // The receipts tab sums the 30 from 入库明细表.
    EXPECT_EQ(checkout().receipts(kDay).value(0, u("总数量")).toLongLong(), 30);
}

// ---- month-end ----

class MonthEndTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (!db_)
            return;
        // Three products; a month's lines come in this order.
        for (const char* p : {"桶装水", "矿泉水", "纯净水"})
            test::addProduct(db(), {{u("产品名称"), u(p)}});
        // In two warehouses: the first by name stands for it.
        test::addStock(db(), u("一号库"), u("桶装水"), 20);
        // The same product in a second warehouse; 一号库 gives the closing figure.
        test::addStock(db(), u("二号库"), u("桶装水"), 5);
        test::addStock(db(), u("一号库"), u("矿泉水"), 7);
        // 纯净水 has no stock row.
        struct Row {
            const char* table;
            const char* dayColumn;
            const char* at;
            int n;
        };
        // Only January 2026 counts: received 50 + 25 = 75, issued 6, sold 9 + 4 = 13. The rows of
        // 1000 sit on both sides of the month.
        const Row rows[] = {
            {"入库明细表", "单据日期", "2025-12-31 23:59:59", 1000},
            {"入库明细表", "单据日期", "2026-01-01 00:00:00", 50},
            {"入库明细表", "单据日期", "2026-01-31 23:59:59", 25},
            {"入库明细表", "单据日期", "2026-02-01 00:00:00", 1000},
            {"出库明细表", "单据日期", "2026-01-15", 6},
            {"出库明细表", "单据日期", "2026-02-01", 1000},
            {"产品销售开票", "购物日期", "2026-01-31 18:00:00", 9},
            {"产品销售开票", "购物日期", "2026-01-02", 4},
            {"产品销售开票", "购物日期", "2025-12-31", 1000},
        };
        // Every row is for 桶装水 and gives its date and 数量.
        for (const Row& r : rows)
            insertRow(db(), u(r.table), {{u("产品名称"), u("桶装水")}, {u(r.dayColumn), u(r.at)}, {u("数量"), r.n}});
    }
    // Builds a new MonthEnd on the same database at each call.
    MonthEnd months() { return MonthEnd(db()); }
};

TEST_P(MonthEndTest, JanuaryCarriesDecemberOverAndCountsTheWholeMonth)
{
    // December of the year before, settled with its own closing stock.
    ASSERT_TRUE(months().save({2025, 12, {{u("桶装水"), 0, 0, 0, 0, 40}, {u("矿泉水"), 0, 0, 0, 0, 3}}}));

    // December 2025, saved above, is the month before January 2026 across the year change.
    const MonthSettlement jan = months().calculate(2026, 1);
    ASSERT_EQ(jan.lines.size(), 3);
    const MonthLine water = jan.lines.at(0);
    EXPECT_EQ(water.product, u("桶装水"));
    // carried is the previous month's saved closing figure.
    EXPECT_EQ(water.carried, 40);
    EXPECT_EQ(water.received, 75);
    EXPECT_EQ(water.issued, 6);
    EXPECT_EQ(water.sold, 13);
    // closing is a stock count and not the flow: 40 + 75 - 6 - 13 would give 96.
    EXPECT_EQ(water.closing, 20);  // the first warehouse's count, not 25
    EXPECT_EQ(jan.lines.at(1).carried, 3);
    EXPECT_EQ(jan.lines.at(1).closing, 7);
    // A product with no stock and no December line still gets a line of zeros.
    EXPECT_EQ(jan.lines.at(2).product, u("纯净水"));
    EXPECT_EQ(jan.lines.at(2).carried, 0);
    EXPECT_EQ(jan.lines.at(2).closing, 0);
    // Working it out writes nothing, not even the shared scratch table.
    EXPECT_FALSE(months().settled(2026, 1));
    // The scratch table is left empty after calculate.
    EXPECT_EQ(count(db(), "select count(*) from 月结临时表"), 0);

    // Saved twice, the month keeps one line per product; February then
    // carries January over.
    ASSERT_TRUE(months().save(jan));
    // The stock changes to 11 before the second save, so the second save must replace the lines.
    db().run(u("update 库存总表 set 数量=11 where 库房名称='一号库' and 产品名称='桶装水'"));
    const Outcome again = months().save(months().calculate(2026, 1));
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.message, u("月结保存完毕"));
    EXPECT_TRUE(months().settled(2026, 1));
    const Rows stored = months().stored(2026, 1);
    // One line per product after two saves, not six.
    EXPECT_EQ(stored.texts(u("产品名称")), (QStringList{u("桶装水"), u("矿泉水"), u("纯净水")}));
    EXPECT_EQ(stored.value(0, u("本月结存")).toInt(), 11);
    // February carries January's saved closing figure of 11.
    EXPECT_EQ(months().calculate(2026, 2).lines.at(0).carried, 11);

    // A settlement with no lines is refused.
    const Outcome empty = months().save({2026, 3, {}});
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.message, u("请先结算计算"));
}

// ---- the upgrade ----

TEST_P(MonthEndTest, TheUpgradeKeepsOneCheckoutPerDateAndOneMonthLinePerProduct)
{
    // Dropping the unique indexes lets the test create the duplicates the upgrade has to clear.
    db().run(u("drop index ux_checkout_day"));
    db().run(u("drop index ux_month_end"));
    // Three checkouts of 12-11. The newest, 09:00 on 12-12, is inserted second, so the row that is
    // kept is chosen by time and not by order.
    for (const char* at : {"2026-12-11 20:00:00", "2026-12-12 09:00:00", "2026-12-11 21:00:00"})
        insertRow(db(), u("结帐总表"), {{u("日期"), u("2026-12-11")}, {u("操作时间"), u(at)}});
    // A different date, which the upgrade must leave alone.
    insertRow(db(), u("结帐总表"), {{u("日期"), u("2026-12-10")}, {u("操作时间"), u("2026-12-10 20:00:00")}});
    // Two identical month lines for the same product and month.
    for (int closing : {5, 5})
        insertRow(db(), u("月结明细表"), {{u("产品名称"), u("桶装水")}, {u("结算年份"), 2026}, {u("结算月份"), 1}, {u("本月结存"), closing}});
    // Setting the stored version back to 12 makes upgradeProgramSchema treat the database as being
    // at that version.
    db().run(u("update 程序结构版本 set 版本=12"));
    const SchemaVersionResult r = upgradeProgramSchema(db());
    // skipped lists what the upgrade did not apply; it is printed on failure.
    EXPECT_TRUE(r.skipped.isEmpty()) << r.skipped.join('\n').toStdString();

    const Rows day = Checkout(db()).stored(kDay);
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day.text(0, u("操作时间")), u("2026-12-12 09:00:00"));  // the newest
    EXPECT_TRUE(Checkout(db()).exists(kDay.addDays(-1)));
    EXPECT_EQ(months().stored(2026, 1).size(), 1);
    // The keys are there now.
    EXPECT_THROW(insertRow(db(), u("结帐总表"), {{u("日期"), u("2026-12-11")}}), DbError);
    EXPECT_THROW(insertRow(db(), u("月结明细表"), {{u("产品名称"), u("桶装水")}, {u("结算年份"), 2026}, {u("结算月份"), 1}}),
                 DbError);
}

// These two macros instantiate the TEST_P cases of both fixtures.
TS_BOTH_ENGINES(ClosingTest);
TS_BOTH_ENGINES(MonthEndTest);

// ---- several stations ----

class ClosingStationsTest : public test::StationsFixture {
protected:
    // Each test starts with the ledger day and two stock rows, so each stored date has two
    // snapshot rows.
    void SetUp() override
    {
        test::StationsFixture::SetUp();
        if (!db_)
            return;
        ledgerDay(db());
        test::addStock(db(), u("一号库"), u("桶装水"), 20);
        test::addStock(db(), u("二号库"), u("桶装水"), 5);
    }
};

TEST_P(ClosingStationsTest, OneDateIsStoredOnceWhicheverStationsCheckItOut)
{
    // Stations that did not agree to replace: one stores, the others are
    // told the date was stored meanwhile.
    test::Attempts unasked;
    // Three stations check out 12-11 at once, none agreeing to replace.
    unasked.add(run({{"checkout", "2026-12-11", "no"}, {"checkout", "2026-12-11", "no"}, {"checkout", "2026-12-11", "no"}}));
    EXPECT_TRUE(unasked.other.isEmpty()) << unasked.other.join('\n').toStdString();
    // Exactly one of them stores the date.
    EXPECT_EQ(unasked.ok, 1);
    for (const QString& m : unasked.refusals())
        EXPECT_EQ(m, Checkout::storedElsewhere());
    // All three attempts are accounted for.
    EXPECT_EQ(unasked.count(), 3);

    // Stations that agreed: each replaces the one row in turn.
    test::Attempts agreed;
    // Three stations again, each agreeing to replace.
    agreed.add(run({{"checkout", "2026-12-11", "yes"}, {"checkout", "2026-12-11", "yes"}, {"checkout", "2026-12-11", "yes"}}));
    EXPECT_TRUE(agreed.other.isEmpty()) << agreed.other.join('\n').toStdString();
    EXPECT_TRUE(agreed.refused.isEmpty());
    // An attempt may end busy instead of storing; stored and busy together make three.
    EXPECT_EQ(agreed.ok + int(agreed.busy.size()), 3);
    EXPECT_EQ(count(db(), "select count(*) from 结帐总表"), 1);
    // Two snapshot rows for the two warehouses, not one pair per replacement.
    EXPECT_EQ(count(db(), "select count(*) from 结帐明细表"), 2);
    // The ledger is not doubled in this fixture, so the balance stays 310.32.
    EXPECT_EQ(Checkout::fromStored(Checkout(db()).stored(kDay)).amount(u("收支余额")), money(u("310.32")));
}

// Instantiates the TEST_P cases of the stations fixture.
TS_BOTH_ENGINES(ClosingStationsTest);

} // namespace
} // namespace ts
