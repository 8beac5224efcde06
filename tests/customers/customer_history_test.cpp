// One customer's follow-up pages, the ranking of customers by what they
// bought and the delivery workers' commission sums.

#include "customers/customer_history.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <QMap>

namespace ts {
namespace {

using test::addCustomer;
using test::addOrderLine;
using test::insertRow;
using Page = CustomerHistory::Page;

// Shorthand that turns UTF-8 literals into QString.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class CustomerHistoryTest : public test::DbTest {
protected:
    // One row of each kind for `id`, all inside 2026-12-10 … 2026-12-11 but
    // the rental journal's, stamped at midnight after it.
    void addHistory(qint64 id)
    {
        // The same history is added for two customers, so each page count also proves the query
        // filters by customer number.
        const QVariant bh = id;
        addOrderLine(db(), {{u("客户编号"), bh}, {u("单据编号"), u("202612100001")}, {u("购物日期"), u("2026-12-10")},
                            {u("产品名称"), u("桶装水")}, {u("数量"), 3}});
        addOrderLine(db(), {{u("客户编号"), bh}, {u("单据编号"), u("202612100001")}, {u("购物日期"), u("2026-12-10")},
                            {u("产品名称"), u("矿泉水")}, {u("数量"), 2}});
        // This line is stamped at midnight after the period: it counts for all time but not inside
        // the period.
        addOrderLine(db(), {{u("客户编号"), bh}, {u("单据编号"), u("202612120001")},
                            {u("购物日期"), u("2026-12-12 00:00:00")}, {u("产品名称"), u("桶装水")}, {u("数量"), 4}});
        insertRow(db(), u("水票销售明细"), {{u("客户编号"), bh}, {u("商品名称"), u("水票")}, {u("购买数量"), 10},
                                           {u("时间"), u("2026-12-11 18:00:00")}});
        insertRow(db(), u("出租桶"), {{u("客户编号"), bh}, {u("桶数"), 2}, {u("时间"), u("2026-12-11 23:59:59")}});
        insertRow(db(), u("出租桶明细"), {{u("客户编号"), bh}, {u("桶数"), 2}, {u("时间"), u("2026-12-12 00:00:00")}});
        insertRow(db(), u("回收桶"), {{u("客户编号"), bh}, {u("桶数"), 1}, {u("回收桶时间"), u("2026-12-10")}});
        insertRow(db(), u("欠桶"), {{u("客户编号"), bh}, {u("桶数"), 1}, {u("时间"), u("2026-12-10")}});
        insertRow(db(), u("欠桶明细表"), {{u("客户编号"), bh}, {u("桶数"), 1}, {u("时间"), u("2026-12-10")}});
        insertRow(db(), u("还桶"), {{u("客户编号"), bh}, {u("桶数"), 1}, {u("时间"), u("2026-12-11")}});
        insertRow(db(), u("饮水机销售"), {{u("客户编号"), bh}, {u("数量"), 1}, {u("销售日期"), u("2026-12-11")}});
        insertRow(db(), u("饮水机租借表"), {{u("客户编号"), bh}, {u("数量"), 1}, {u("日期"), u("2026-12-11")}});
        insertRow(db(), u("饮水机租借明细表"), {{u("客户编号"), bh}, {u("数量"), 1}, {u("日期"), u("2026-12-11")}});
        insertRow(db(), u("饮水机归还明细表"), {{u("客户编号"), bh}, {u("数量"), 1}, {u("归还日期"), u("2026-12-11")}});
        insertRow(db(), u("客户水卡总表"), {{u("客户编号"), bh}, {u("产品名称"), u("水卡")}, {u("还剩数量"), 5}});
    }
    // The number of rows the page query returns for this customer and period.
    int count(Page p, qint64 id, const HistoryPeriod& when) { return db().select(CustomerHistory::page(p, id, when)).size(); }
};

TEST_P(CustomerHistoryTest, EveryPageShowsTheCustomersRowsOfThePeriod)
{
    const qint64 id = addCustomer(db(), {{u("客户姓名"), u("张三")}, {u("最后订水时间"), u("2026-12-12")}});
    const qint64 other = addCustomer(db());
    addHistory(id);
    addHistory(other);

    // A default period covers all time; its text is 全部时间, as the printout test checks.
    const HistoryPeriod all;
    // The period runs from its first day to the end of its last day, so 23:59:59 on the last day
    // is inside and midnight after is out.
    const HistoryPeriod days{false, QDate(2026, 12, 10), QDate(2026, 12, 11)};
    struct Case {
        Page page;
        int all;
        int inPeriod;
    };
    const Case cases[] = {
        {Page::Orders, 3, 2},  // the order at midnight after falls out
        {Page::OrderSummary, 2, 2},  // two products, whatever the period
        {Page::Tickets, 1, 1},
        {Page::RentTotals, 1, 1},  // 23:59:59 on the last day counts
        {Page::RentJournal, 1, 0},  // midnight after does not
        {Page::RentReturns, 1, 1},
        {Page::LoanTotals, 1, 1},
        {Page::LoanJournal, 1, 1},
        {Page::LoanReturns, 1, 1},
        {Page::DispenserSales, 1, 1},
        {Page::DispenserLoanTotals, 1, 1},
        {Page::DispenserLoanJournal, 1, 1},
        {Page::DispenserReturns, 1, 1},
        {Page::WaterCards, 1, 1},  // always every record
    };
    // One case for each page, so a page added later fails here until it is given a case.
    ASSERT_EQ(std::size(cases), size_t(CustomerHistory::pages().size()));
    for (const Case& c : cases) {
        EXPECT_EQ(count(c.page, id, all), c.all) << CustomerHistory::printTitle(c.page).toStdString();
        EXPECT_EQ(count(c.page, id, days), c.inPeriod) << CustomerHistory::printTitle(c.page).toStdString();
    }
    // The product summary is of all time: the order at midnight after counts.
    const Rows summary = db().select(CustomerHistory::page(Page::OrderSummary, id, days));
    QMap<QString, qint64> byProduct;
    for (int i = 0; i < summary.size(); ++i)
        byProduct.insert(summary.text(i, u("产品名称")), summary.value(i, u("总数量")).toLongLong());
    // 3 + 4 = 7 of 桶装水, including the order past the period, and 2 of 矿泉水.
    EXPECT_EQ(byProduct, (QMap<QString, qint64>{{u("桶装水"), 7}, {u("矿泉水"), 2}}));

    // Three lines in two documents: the count is of documents.
    const CustomerHistory::Summary s = CustomerHistory(db()).summary(id);
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.name, u("张三"));
    EXPECT_EQ(s.lastOrder, u("2026-12-12"));
    EXPECT_EQ(s.units, 9);
    EXPECT_EQ(s.orders, 2);

    // An id with no customer gives found false and zero counts.
    const CustomerHistory::Summary none = CustomerHistory(db()).summary(other + 100);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.units, 0);
    EXPECT_EQ(none.orders, 0);
}

TEST_P(CustomerHistoryTest, PrintoutsAreTitledWithTheCustomerAndThePeriod)
{
    const qint64 id = addCustomer(db(), {{u("客户姓名"), u("张三")}});
    addHistory(id);
    const HistoryPeriod days{false, QDate(2026, 12, 10), QDate(2026, 12, 11)};
    const Rows orders = db().select(CustomerHistory::page(Page::Orders, id, days));
    const printing::Printout p = CustomerHistory::printout(Page::Orders, u("张三"), days, orders);
    EXPECT_EQ(p.title, u("张三订水记录"));
    EXPECT_TRUE(p.html.contains(u("2026-12-10-2026-12-11")));
    // In the period only the first document counts: 3 + 2 = 5 units.
    EXPECT_TRUE(p.html.contains(u("<b>5</b>")));  // the units of the period
    const Rows summary = db().select(CustomerHistory::page(Page::OrderSummary, id, days));
    EXPECT_TRUE(CustomerHistory::printout(Page::OrderSummary, u("张三"), days, summary).html.contains(u("全部时间")));
    EXPECT_EQ(CustomerHistory::periodText({}), u("全部时间"));
}

class PurchaseStatisticsTest : public test::DbTest {};

TEST_P(PurchaseStatisticsTest, CustomersRankedByAmountPaidTiesByNumber)
{
    const qint64 a = addCustomer(db());
    const qint64 b = addCustomer(db());
    const qint64 c = addCustomer(db());
    const qint64 d = addCustomer(db());
    struct L {
        qint64 id;
        const char* name;
        const char* type;
        const char* day;
        int units;
        int paid;
    };
    // For the period, c paid 100 and ranks first; a and b tie at 50 and a comes before b; d paid
    // 5, because its 900 line is past the period.
    const L lines[] = {
        {a, "张三", "家庭", "2026-12-10", 5, 50},
        {b, "王五", "单位", "2026-12-11 23:59:59", 10, 50},  // ties with 张三
        {c, "赵六", "家庭", "2026-12-11", 1, 100},
        {d, "100%张", "家庭", "2026-12-10", 2, 5},
        {d, "100%张", "家庭", "2026-12-12 00:00:00", 90, 900},  // midnight after
    };
    for (const L& l : lines)
        addOrderLine(db(), {{u("客户编号"), l.id}, {u("客户姓名"), u(l.name)}, {u("客户类型"), u(l.type)},
                            {u("购物日期"), u(l.day)}, {u("数量"), l.units},
                            {u("实付货款"), Money::yuan(l.paid).toVariant()}});
    auto ids = [&](const PurchaseStatistics::CustomerFilter& f) {
        QList<qint64> out;
        const Rows r = db().select(PurchaseStatistics::customerRanking(f));
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, u("客户编号")).toLongLong();
        return out;
    };
    PurchaseStatistics::CustomerFilter f;
    f.from = QDate(2026, 12, 10);
    f.to = QDate(2026, 12, 11);
    EXPECT_EQ(ids(f), (QList<qint64>{c, a, b, d}));
    const Rows r = db().select(PurchaseStatistics::customerRanking(f));
    // d's total in the period is 2, since the 90-unit line falls outside it.
    EXPECT_EQ(r.value(3, u("总数量")).toLongLong(), 2);

    struct Case {
        const char* what;
        std::function<void(PurchaseStatistics::CustomerFilter&)> set;
        QList<qint64> ids;
    };
    const Case cases[] = {
        {"a part of the name", [](auto& x) { x.byName = true; x.name = u("0%张"); }, {d}},
        {"_ is no wildcard", [](auto& x) { x.byName = true; x.name = u("_"); }, {}},
        {"type", [](auto& x) { x.byType = true; x.type = u("单位"); }, {b}},
        {"product", [](auto& x) { x.byProduct = true; x.product = u("矿泉水"); }, {}},
    };
    for (const Case& k : cases) {
        PurchaseStatistics::CustomerFilter x = f;
        k.set(x);
        EXPECT_EQ(ids(x), k.ids) << k.what;
    }
}

TEST_P(PurchaseStatisticsTest, WorkersWithoutCommissionAreLeftOutAndOnlyPaidLinesCount)
{
    struct L {
        const char* worker;
        const char* day;
        int units;
        const char* commission;  // nullptr: none written
        bool paid;
    };
    const L lines[] = {
        {"甲", "2026-12-10", 10, "5", true},
        {"甲", "2026-12-12 00:00:00", 70, "35", true},  // midnight after
        {"乙", "2026-12-10", 20, nullptr, true},         // delivered much, no commission
        {"乙", "2026-12-11", 20, "0", true},
        {"丙", "2026-12-11 23:59:59", 3, "1.5", true},
        {"丙", "2026-12-11", 50, "25", false},           // not paid yet
    };
    for (const L& l : lines) {
        QVariantMap cols{{u("配送工"), u(l.worker)}, {u("购物日期"), u(l.day)}, {u("数量"), l.units},
                         {u("交款完毕"), l.paid}, {u("应付货款"), Money::yuan(l.units).toVariant()}};
        if (l.commission)
            cols.insert(u("提成"), test::money(u(l.commission)).toVariant());
        addOrderLine(db(), cols);
    }
    // 甲 has 10 units and 5 commission, with the 70-unit line past the period. 乙 is left out, with
    // no commission on one line and zero on the other. 丙 counts only the paid line: amount 3,
    // commission 1.5.
    const Rows r = db().select(PurchaseStatistics::workerCommissions(QDate(2026, 12, 10), QDate(2026, 12, 11)));
    ASSERT_EQ(r.texts(u("配送工")), (QStringList{u("甲"), u("丙")}));
    EXPECT_EQ(r.value(0, u("数量")).toLongLong(), 10);
    EXPECT_EQ(Money::fromVariant(r.value(0, u("提成"))), Money::yuan(5));
    EXPECT_EQ(Money::fromVariant(r.value(1, u("金额"))), Money::yuan(3));
    EXPECT_EQ(Money::fromVariant(r.value(1, u("提成"))), test::money(u("1.5")));
    const printing::Printout p =
        PurchaseStatistics::workerCommissionsPrintout(r, QDate(2026, 12, 10), QDate(2026, 12, 11));
    EXPECT_TRUE(p.html.contains(u("桶数")));
    // The printout's commission total is 5 + 1.5 = 6.5.
    EXPECT_TRUE(p.html.contains(u("<b>6.5</b>")));
}

TS_BOTH_ENGINES(CustomerHistoryTest);
TS_BOTH_ENGINES(PurchaseStatisticsTest);

} // namespace
} // namespace ts
