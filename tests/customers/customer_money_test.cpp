// Money a customer keeps with the station beside his orders: advance
// payments, points spent on gifts, dispensers lent against a deposit and
// their cleaning.

#include "buckets/bucket_queries.h"
#include "buckets/dispenser_desk.h"
#include "customers/customer_accounts.h"
#include "customers/customer_money_desk.h"
#include "customers/dispenser_cleaning.h"
#include "prepaid/prepaid_queries.h"
#include "session/clock.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/stations.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The product lent in the dispenser test, and the product whose stock stockIn sums.
const QString kDispenser = u("立式饮水机");
const QString kStore = u("一号库");

class CustomerMoneyTest : public test::DbTest {
protected:
    void SetUp() override
    {
        // Returns when there is no database, which leaves the test body to the base fixture's
        // skip. 预付款剩余 starts null, so the first payment begins from nothing. 5 dispensers go into
        // 一号库 and none into 二号库, so a loan from 二号库 is refused.
        test::DbTest::SetUp();
        if (!db_)
            return;
        customer = test::addCustomer(db(), {{u("客户姓名"), u("张三")}, {u("预付款剩余"), QVariant()}, {u("积分"), test::money(u("60")).toVariant()}});
        test::addProduct(db(), {{u("产品名称"), kDispenser}, {u("产品类型"), u("饮水机")}});
        test::addWarehouse(db(), kStore);
        test::addWarehouse(db(), u("二号库"));
        test::addStock(db(), kStore, kDispenser, 5);
    }
    Money column(const char* name)
    {
        return Money::fromVariant(db().scalar(u("select ") + u(name) + u(" from 客户资料 where id=:id"), {{u("id"), customer}}));
    }
    // Sums 金额 over the 费用登记表 rows of one 资金名称. coalesce turns "no rows" into 0.
    Money ledger(const char* name)
    {
        return Money::fromVariant(db().scalar(u("select coalesce(sum(金额),0) from 费用登记表 where 资金名称=:n"), {{u("n"), u(name)}}));
    }
    // The table name is spliced into the SQL. Only fixed names are passed.
    int rows(const char* table) { return db().scalar(u("select count(*) from ") + u(table)).toInt(); }
    int stockIn(const QString& warehouse)
    {
        // coalesce gives 0 for a warehouse that has no stock row yet.
        return db().scalar(u("select coalesce(sum(数量),0) from 库存总表 where 产品名称=:p and 库房名称=:w"), {{u("p"), kDispenser}, {u("w"), warehouse}}).toInt();
    }
    qint64 customer = 0;
};

TEST_P(CustomerMoneyTest, AnAdvancePaymentIsJournalledBookedAndSpentByAnOrder)
{
    CustomerMoneyDesk desk(db(), u("管理员"));
    // Zero, negative, non-numeric and empty amounts are all refused. The result converts to false.
    // None of them writes a journal row, as checked after the customer-0 case.
    for (const char* bad : {"0", "-50", "abc", ""})
        EXPECT_FALSE(desk.pay(customer, u(bad))) << bad;
    EXPECT_EQ(desk.pay(0, u("100")).message, u("请先选择一个客户"));
    EXPECT_EQ(rows("预付款流水帐"), 0);
    // One payment of 100 moves three places: the customer's 预付款剩余, the 预交货款 ledger and one 预付款流水帐
    // row carrying the desk's operator name.
    EXPECT_EQ(desk.pay(customer, u("100")).message, u("充值完毕"));
    EXPECT_EQ(column("预付款剩余"), test::money(u("100")));
    EXPECT_EQ(ledger("预交货款"), test::money(u("100")));
    const Rows j = db().select(u("select 客户姓名,操作员,充值金额 from 预付款流水帐"));
    ASSERT_EQ(j.size(), 1);
    EXPECT_EQ(j.text(0, u("客户姓名")), u("张三"));
    EXPECT_EQ(j.text(0, u("操作员")), u("管理员"));
    // An order of 30 paid from it, as order entry moves the account.
    EXPECT_TRUE(db().write([&] {
        // Takes 30 from the prepayment, 100 − 30 = 70, and adds 30 points in the same write.
        AccountMove m;
        m.prepayment = -test::money(u("30"));
        m.points = test::money(u("30"));
        return customers::move(db(), customer, m);
    }));
    EXPECT_EQ(column("预付款剩余"), test::money(u("70")));
    prepaid_queries::PrepaymentFilter f;
    // Filters the prepayment query by name. The fragment 张 matches the one customer 张三.
    f.byName = true;
    f.name = u("张");
    const Query q = prepaid_queries::prepayments(f);
    EXPECT_EQ(db().select(q.sql, q.binds).size(), 1);
}

TEST_P(CustomerMoneyTest, PointsAreRedeemedOnlyWhileTheyAreThereAndGivenBackOnce)
{
    CustomerMoneyDesk desk(db(), u("管理员"));
    // The same redemption of 50 is sent twice. The first leaves 60 − 50 = 10 points, and the
    // second asks for 50 of 10 and is refused.
    const CustomerMoneyDesk::Redemption r{customer, u("毛巾"), u("50"), QDate(2026, 12, 12), u("")};
    QString key;
    EXPECT_EQ(desk.redeem(r, &key).message, u("录入完毕"));
    EXPECT_EQ(column("积分"), test::money(u("10")));
    EXPECT_EQ(desk.redeem(r).message, u("积分不足"));
    EXPECT_EQ(desk.redeem({0, u("毛巾"), u("5"), QDate(2026, 12, 12), u("")}).message, u("请先选择一个客户"));
    // A redemption of 0 points is refused. The result converts to false, and no second 积分兑换记录 row
    // appears.
    EXPECT_FALSE(desk.redeem({customer, u("毛巾"), u("0"), QDate(2026, 12, 12), u("")}));
    EXPECT_EQ(rows("积分兑换记录"), 1);
    // key comes from the first redemption. Deleting it restores 10 + 50 = 60. A second delete
    // finds the record gone and leaves the points alone, so they are given back only once.
    EXPECT_EQ(desk.removeRedemption(key).message, u("删除完毕，客户积分恢复完毕"));
    EXPECT_EQ(column("积分"), test::money(u("60")));
    EXPECT_EQ(desk.removeRedemption(key).message, u("该兑换记录已经被删除！！"));
    EXPECT_EQ(column("积分"), test::money(u("60")));
}

TEST_P(CustomerMoneyTest, ADispensersLifeMovesStockAndTheDepositByShares)
{
    DispenserDesk desk(db(), u("管理员"));
    const QDate day(2026, 12, 12);
    // 6 asked of 5 in stock, and 1 asked of 二号库, which holds none, are both refused. Customer 0 is
    // refused before any stock moves.
    EXPECT_EQ(desk.lend({customer, kDispenser, u("6"), day, u("200"), kStore, u("")}).message, u("库存数量不足"));
    EXPECT_EQ(desk.lend({customer, kDispenser, u("1"), day, u("200"), u("二号库"), u("")}).message, u("库存数量不足"));
    EXPECT_EQ(desk.lend({0, kDispenser, u("1"), day, u("200"), kStore, u("")}).message, u("请选择客户"));
    QString key;
    // Lending 3 of 5 leaves 2 in 一号库 and books the deposit of 200 once.
    ASSERT_EQ(desk.lend({customer, kDispenser, u("3"), day, u("200"), kStore, u("")}, &key).message, u("饮水机租借录入完毕！！"));
    EXPECT_EQ(stockIn(kStore), 2);
    EXPECT_EQ(ledger("收饮水机押金"), test::money(u("200")));
    const qint64 loan = db().scalar(u("select id from 饮水机租借表")).toLongLong();

    // Shares of 200 over 3: 66.6667, 66.6667, 66.6666, adding up to 200.
    struct Step {
        const char* count;
        const char* warehouse;
        int outAfter;  // -1: the loan is closed
        const char* rentsSoFar;
    };
    // Each step returns one dispenser and takes the outstanding count from 3 to 2, to 1 and then
    // to null. Rent and deposit returned grow together by one share each, so 返还饮水机押金 always
    // mirrors 饮水机租金 with the opposite sign.
    const Step steps[] = {{"1", "二号库", 2, "66.6667"}, {"1", "一号库", 1, "133.3334"}, {"1", "二号库", -1, "200"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.rentsSoFar);
        ASSERT_EQ(desk.giveBack(loan, u(s.count), u(s.warehouse)).message, u("饮水机归还完毕"));
        const QVariant out = db().scalar(u("select 未还数量 from 饮水机租借表 where id=:id"), {{u("id"), loan}});
        EXPECT_EQ(out.isNull() ? -1 : out.toInt(), s.outAfter);
        EXPECT_EQ(ledger("饮水机租金"), test::money(u(s.rentsSoFar)));
        EXPECT_EQ(ledger("返还饮水机押金"), -test::money(u(s.rentsSoFar)));
        // Checked while 2 are still out. A loan with returns cannot be deleted, returning 3 of 2
        // is refused, and a return of 0 converts to false.
        if (s.outAfter == 2) {
            EXPECT_EQ(desk.removeLoan(key, kStore).message, u("该饮水机租借已经有归还记录，不能删除！！"));
            EXPECT_EQ(desk.giveBack(loan, u("3"), kStore).message, u("本次归还数量多于未还数量"));
            EXPECT_FALSE(desk.giveBack(loan, u("0"), kStore));
        }
    }
    // 一号库 had 2 left after the loan and got one back, 2 + 1 = 3. 二号库 got the other two returns.
    EXPECT_EQ(stockIn(kStore), 3);
    EXPECT_EQ(stockIn(u("二号库")), 2);  // a row made for the returns
    EXPECT_EQ(rows("饮水机归还明细表"), 3);

    // A free loan deleted from its journal before anything came back.
    QString free;
    // A loan with deposit 0 books nothing, so the deposit ledger stays at 200.
    ASSERT_TRUE(desk.lend({customer, kDispenser, u("2"), day, u("0"), kStore, u("")}, &free));
    EXPECT_EQ(ledger("收饮水机押金"), test::money(u("200")));
    // Deleting a loan needs a warehouse to put the dispensers into. An empty name is refused
    // before anything moves.
    EXPECT_EQ(desk.removeLoan(free, u("")).message, u("请选择放入的库房"));
    EXPECT_EQ(desk.removeLoan(free, kStore).message, u("删除完毕"));
    // The 2 lent and put back cancel out, 3 − 2 + 2 = 3.
    EXPECT_EQ(stockIn(kStore), 3);
    EXPECT_EQ(rows("饮水机租借表"), 0);
    EXPECT_EQ(rows("饮水机租借明细表"), 1);
    const Query q = bucket_queries::dispenserReturns({day, day});
    EXPECT_EQ(db().select(q.sql, q.binds).size(), 0);  // returned today by the clock, not on the loan's day
}

TEST_P(CustomerMoneyTest, ACleaningSetsTheNextDateFromTheCustomersInterval)
{
    struct Case {
        QVariant interval;
        const char* next;  // nullptr: cleared; "-": the customer is left alone
    };
    // An interval of 30 days from 2024-05-01 gives 2024-05-31. An interval of 0 clears the next
    // date. A null interval leaves both dates as they were.
    const Case cases[] = {{30, "2024-05-31"}, {0, nullptr}, {QVariant(), "-"}};
    for (const Case& c : cases) {
        // Each case gets its own customer, whose next cleaning date starts at 2024-01-01, so an
        // untouched customer is recognisable.
        const qint64 id = test::addCustomer(db(), {{u("洗机频率"), c.interval}, {u("下次洗机时间"), u("2024-01-01")}});
        DispenserCleaning cleaning(db(), u("管理员"));
        ASSERT_EQ(cleaning.record({id, u("2"), u("20"), u("李师傅"), u("5"), QDate(2024, 5, 1)}).message,
                  u("饮水机清洗记录录入完毕！！"));
        const Rows r = db().select(u("select 最后洗机时间,下次洗机时间 from 客户资料 where id=:id"), {{u("id"), id}});
        // The "-" case is told from a real date by comparing the text. The nullptr case falls to
        // the last branch.
        if (c.next && QString::fromLatin1(c.next) == u("-")) {
            EXPECT_TRUE(r.text(0, u("最后洗机时间")).isEmpty());
            EXPECT_TRUE(r.text(0, u("下次洗机时间")).startsWith(u("2024-01-01")));
        } else if (c.next) {
            EXPECT_TRUE(r.text(0, u("最后洗机时间")).startsWith(u("2024-05-01")));
            EXPECT_TRUE(r.text(0, u("下次洗机时间")).startsWith(u(c.next)));
        } else {
            EXPECT_TRUE(r.value(0, u("下次洗机时间")).isNull());
        }
    }
    EXPECT_EQ(rows("饮水机清洗记录表"), 3);
    // Three cleanings at 20 each make 60.
    EXPECT_EQ(ledger("饮水机清洗"), test::money(u("60")));
    DispenserCleaning cleaning(db(), u("管理员"));
    // An empty count, customer 0 and an empty delivery man are each refused before writing. The
    // record count stays at 3.
    EXPECT_EQ(cleaning.record({customer, u(""), u("20"), u("李师傅"), u("5"), QDate(2024, 5, 1)}).message, u("请填写清洗台数"));
    EXPECT_EQ(cleaning.record({0, u("1"), u("20"), u("李师傅"), u("5"), QDate(2024, 5, 1)}).message, u("请选择客户"));
    EXPECT_EQ(cleaning.record({customer, u("1"), u("20"), u(""), u("5"), QDate(2024, 5, 1)}).message, u("请选择送水员"));
    EXPECT_EQ(rows("饮水机清洗记录表"), 3);
}

TS_BOTH_ENGINES(CustomerMoneyTest);

class RedemptionStationsTest : public test::StationsFixture {};

TEST_P(RedemptionStationsTest, TwoStationsRedeemingAgainstPointsForOneLeaveOneWinner)
{
    const qint64 customer = test::addCustomer(db(), {{u("积分"), test::money(u("50")).toVariant()}});
    // Three stations each try to redeem 40 of the same customer's 50 points. Only one can fit.
    const QStringList redeem{u("redeem"), QString::number(customer), u("40"), u("1")};
    test::Attempts all;
    all.add(run({redeem, redeem, redeem}));
    // other collects outcomes that are neither a success nor a refusal, and none is allowed. Every
    // refusal must be 积分不足, and the points end at 50 − 40 = 10 with one record.
    EXPECT_TRUE(all.other.isEmpty()) << all.other.join('\n').toStdString();
    EXPECT_EQ(all.ok, 1);
    for (const QString& m : all.refusals())
        EXPECT_EQ(m, u("积分不足"));
    EXPECT_EQ(Money::fromVariant(db().scalar(u("select 积分 from 客户资料 where id=:id"), {{u("id"), customer}})), test::money(u("10")));
    EXPECT_EQ(db().scalar(u("select count(*) from 积分兑换记录")).toInt(), 1);
}

TS_BOTH_ENGINES(RedemptionStationsTest);

} // namespace
} // namespace ts
