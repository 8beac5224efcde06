// The figures of 产品销售统计 and 订单查询 over a small set of order lines
// around the period 2026-12-10 … 2026-12-11.

#include "money/sales_statistics.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <QMap>

namespace ts {
namespace {

using test::addOrderLine;

// Seeds six order lines and checks what SalesStatistics makes of them: per-product totals and
// their chart, the order query under each OrderCriteria switch, the unit charts, and the printout.
// Four lines fall inside the period 2026-12-10 to 2026-12-11 and one falls on each side of it.
// Each test reads the seeded database through SalesStatistics, using either an instance or the
// static orders() statement run by db().select. The fixture's period() gives the two-day range
// that most checks start from. That range is where the boundary lines at 23:59:59 on the 11th and
// 00:00:00 on the 12th are tested.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// One seeded order line. Price, due and paid are whole yuan, which SetUp turns into Money with
// Money::yuan; units and tickets are stored as plain counts.
struct Line {
    const char* doc;
    const char* day;
    const char* customer;
    const char* product;
    const char* type;
    int units;
    int price;      // 销售单价
    int due;        // 应付货款
    int paid;       // 实付货款
    int tickets;    // 实付票数
};
// Only the first and last lines lie outside the 10th–11th, and their 40 and 100 units would change
// every unit total if either were counted.
const Line kLines[] = {
    {"202612090001", "2026-12-09 23:59:59", "张三", "桶装水", "水", 40, 10, 400, 400, 0},  // the day before
    {"202612100001", "2026-12-10", "张三", "桶装水", "水", 3, 10, 30, 30, 0},
    {"202612100002", "2026-12-10", "李四", "桶装水", "水", 2, 0, 0, 0, 0},                   // free
    {"202612110001", "2026-12-11 23:59:59", "O'Neil 100%", "矿泉水", "水", 5, 2, 10, 0, 5},  // last second
    {"202612110002", "2026-12-11", "张三", "饮水机", "饮水机", 1, 300, 300, 300, 0},
    {"202612120001", "2026-12-12 00:00:00", "张三", "桶装水", "水", 100, 10, 1000, 1000, 0},  // midnight after
};

class SalesStatisticsTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Without a database the fixture seeds nothing.
        if (!db_)
            return;
        for (const Line& l : kLines)
            addOrderLine(db(), {{u("单据编号"), u(l.doc)},
                                {u("购物日期"), u(l.day)},
                                {u("客户姓名"), u(l.customer)},
                                {u("产品名称"), u(l.product)},
                                {u("产品类型"), u(l.type)},
                                {u("数量"), l.units},
                                {u("销售单价"), Money::yuan(l.price).toVariant()},
                                {u("应付货款"), Money::yuan(l.due).toVariant()},
                                {u("实付货款"), Money::yuan(l.paid).toVariant()},
                                {u("实付票数"), l.tickets}});
    }
    // The two-day range every criteria case starts from: the 23:59:59 line of the 11th must stay
    // inside, and the 12th's midnight line outside.
    SalesStatistics::OrderCriteria period() const
    {
        SalesStatistics::OrderCriteria c;
        c.from = QDate(2026, 12, 10);
        c.to = QDate(2026, 12, 11);
        return c;
    }
    QStringList documents(const SalesStatistics::OrderCriteria& c)
    {
        // Runs the statement built by orders() and keeps only the document numbers, in the order
        // the query returns them.
        return db().select(SalesStatistics::orders(c)).texts(u("单据编号"));
    }
    // Keys the series by label so the comparison ignores bar order; a repeated label would keep
    // only its last value, since QMap::insert replaces.
    static QMap<QString, qint64> asMap(const ChartSeries& s)
    {
        QMap<QString, qint64> m;
        for (const auto& [label, value] : s)
            m.insert(label, value);
        return m;
    }
};

TEST_P(SalesStatisticsTest, ProductSalesCountTheLastSecondAndNotMidnightAfterBestSellingByAmountFirst)
{
    SalesStatistics stats(db());
    const Rows rows = stats.productSalesRows(QDate(2026, 12, 10), QDate(2026, 12, 11));
    // 饮水机 earned 300, 桶装水 30 (its free line adds units, no money), 矿泉水 10.
    EXPECT_EQ(rows.texts(u("产品名称")), (QStringList{u("饮水机"), u("桶装水"), u("矿泉水")}));
    // 桶装水's 5 is 3 + 2, counting the free line's units; 矿泉水's 5 comes from the line stamped
    // 23:59:59 on the 11th.
    EXPECT_EQ(rows.texts(u("总数量")), (QStringList{u("1"), u("5"), u("5")}));
    const ChartSeries chart = SalesStatistics::chart(rows, u("产品名称"), u("总数量"));
    EXPECT_EQ(chart, (ChartSeries{{u("饮水机"), 1}, {u("桶装水"), 5}, {u("矿泉水"), 5}}));

    // A period with no lines yields no rows at all, not zero-valued ones.
    EXPECT_TRUE(stats.productSalesRows(QDate(2026, 12, 13), QDate(2026, 12, 14)).isEmpty());
}

TEST_P(SalesStatisticsTest, OrderCriteriaNarrowThePeriodAndTypedTextStaysLiteral)
{
    struct Case {
        const char* what;
        std::function<void(SalesStatistics::OrderCriteria&)> set;
        QStringList docs;
    };
    // The none case lists 202612110001 after 202612110002, so the expected order follows the
    // stored time, not the document number.
    const Case cases[] = {
        {"none", [](auto&) {}, {u("202612100001"), u("202612100002"), u("202612110002"), u("202612110001")}},
        {"免费", [](auto& c) { c.freeOnly = true; }, {u("202612100002")}},
        {"exact name with ' and %", [](auto& c) { c.byName = true; c.name = u("O'Neil 100%"); }, {u("202612110001")}},
        {"a part of the name is no name", [](auto& c) { c.byName = true; c.name = u("100%"); }, {}},
        {"% is no wildcard", [](auto& c) { c.byName = true; c.name = u("%"); }, {}},
        {"现金", [](auto& c) { c.paidInMoney = true; }, {u("202612100001"), u("202612110002")}},
        {"水票", [](auto& c) { c.paidInTickets = true; }, {u("202612110001")}},
        {"产品类型", [](auto& c) { c.byType = true; c.type = u("饮水机"); }, {u("202612110002")}},
        {"产品名称 and 免费",
         [](auto& c) {
             c.byProduct = true;
             c.product = u("桶装水");
             c.freeOnly = true;
         },
         {u("202612100002")}},
        {"a type with a quote", [](auto& c) { c.byType = true; c.type = u("水' or '1'='1"); }, {}},
    };
    for (const Case& k : cases) {
        // Each case starts from a fresh period, so a switch set by one case never carries into the
        // next.
        SalesStatistics::OrderCriteria c = period();
        k.set(c);
        EXPECT_EQ(documents(c), k.docs) << k.what;
    }
}

TEST_P(SalesStatisticsTest, ChartsIgnoreTheProductCriterionAndGroupByDay)
{
    SalesStatistics stats(db());
    SalesStatistics::OrderCriteria c = period();
    // The product criterion is set, yet all three products come back; they are compared as a map
    // because bar order is not pinned here.
    c.byProduct = true;
    c.product = u("桶装水");
    EXPECT_EQ(asMap(stats.unitsByProduct(c)),
              (QMap<QString, qint64>{{u("桶装水"), 5}, {u("矿泉水"), 5}, {u("饮水机"), 1}}));
    // The line at 23:59:59 joins its day's bar.
    EXPECT_EQ(stats.unitsByDate(c), (ChartSeries{{u("2026-12-10"), 5}, {u("2026-12-11"), 6}}));

    // Payment criteria do narrow the day chart: only 202612100001 (3 units) and 202612110002 (1
    // unit) were paid in money.
    c.paidInMoney = true;
    EXPECT_EQ(stats.unitsByDate(c), (ChartSeries{{u("2026-12-10"), 3}, {u("2026-12-11"), 1}}));
}

TEST_P(SalesStatisticsTest, PrintoutsCarryThePeriodAndTotals)
{
    const Rows rows = db().select(SalesStatistics::orders(period()));
    const printing::Printout p = SalesStatistics::ordersPrintout(rows, QDate(2026, 12, 10), QDate(2026, 12, 11), {});
    EXPECT_TRUE(p.html.contains(u("时间从2026-12-10到2026-12-11")));
    // 3 + 2 + 5 + 1 units, 30 + 300 paid.
    EXPECT_TRUE(p.html.contains(u("<b>11</b>")));
    // Only money paid is summed: 202612110001 owes 10 but paid 0 in money, having paid in tickets.
    EXPECT_TRUE(p.html.contains(u("<b>330</b>")));
    // Either the HTML-escaped or the literal apostrophe is accepted, but the whole name must
    // appear.
    EXPECT_TRUE(p.html.contains(u("O&#39;Neil 100%")) || p.html.contains(u("O'Neil 100%")));
    EXPECT_EQ(SalesStatistics::orderExportFields().last(), u("租桶数"));
}

// TEST_P tests run only once the fixture is instantiated with parameters, which this macro does.
TS_BOTH_ENGINES(SalesStatisticsTest);

} // namespace
} // namespace ts
