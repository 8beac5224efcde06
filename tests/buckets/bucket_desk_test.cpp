// A customer's buckets: rentals, loans, returns, conversions, exchanges and
// their deletions, with the empty-bucket stock and the money ledger after each
// step; stations returning the same rental at once, and a kill mid-exchange.

#include "buckets/bucket_desk.h"
#include "buckets/bucket_loans.h"
#include "buckets/bucket_queries.h"
#include "orders/empty_bucket_sale.h"
#include "session/clock.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/stations.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

namespace ts {
namespace {

// Turns UTF-8 literals into QString; every Chinese table name, column name and message in this
// file goes through it.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

const QString kWater = u("纯净水");
const QString kMineral = u("矿泉水");
const QString kStore = u("一号库");

class BucketDeskTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Returns early when the base fixture set up no database, so nothing else is added.
        if (!db_)
            return;
        test::addWarehouse(db(), kStore);
        customer = test::addCustomer(db(), {{u("客户姓名"), u("张三")}, {u("联系地址"), u("幸福路1号")}, {u("客户地区"), u("东城区")}});
    }
    // Each call makes a fresh BucketDesk that records 管理员 as the operator.
    BucketDesk desk() { return BucketDesk(db(), u("管理员")); }

    // Hands buckets over with a deposit, which opens a rental, and returns that rental's key
    // through handOver's out-parameter. A failure is reported, but the key is still returned.
    QString rent(int n, const char* deposit, const QString& product = kWater)
    {
        QString key;
        const Outcome o = desk().handOver({customer, product, kStore, QString::number(n), u(deposit)}, &key);
        EXPECT_TRUE(o) << o.message.toStdString();
        return key;
    }
    qint64 rentalId(const QString& key)
    {
        return db().scalar(u("select id from 出租桶 where 租桶编号=:k"), {{u("k"), key}}).toLongLong();
    }
    // 未还数量 and 收取押金 of the open rental; (-1, 0) once it is closed.
    std::pair<int, Money> open(const QString& key)
    {
        const Rows r = db().select(u("select 未还数量,收取押金 from 出租桶 where 租桶编号=:k"), {{u("k"), key}});
        if (r.isEmpty())
            return {-1, Money()};
        return {r.value(0, 0).toInt(), Money::fromVariant(r.value(0, 1))};
    }
    // Reads the rental's current count and held deposit first and passes them along, so takeBack
    // can tell whether the rental changed since they were read. With an outcome pointer, the
    // caller checks a failure itself instead of the test failing here.
    QString giveBack(const QString& key, int n, const char* rent, const char* refund, Outcome* outcome = nullptr)
    {
        const auto [out, held] = open(key);
        QString returnKey;
        const Outcome o = desk().takeBack({rentalId(key), out, held, QString::number(n), u(rent), u(refund), kStore}, &returnKey);
        if (outcome)
            *outcome = o;
        else
            EXPECT_TRUE(o) << o.message.toStdString();
        return returnKey;
    }
    // The sum falls back to 0 when there are no rows; a negative count means more buckets went out
    // than were booked in.
    int empties(const QString& product = kWater)
    {
        return db().scalar(u("select coalesce(sum(数量),0) from 空桶库存表 where 产品名称=:p and 库房名称=:w"),
                           {{u("p"), product}, {u("w"), kStore}})
            .toInt();
    }
    // Sums the ledger amounts booked under one fund name; refunds are stored as negative amounts.
    Money ledger(const char* name)
    {
        return Money::fromVariant(db().scalar(u("select coalesce(sum(金额),0) from 费用登记表 where 资金名称=:n"), {{u("n"), u(name)}}));
    }
    // The table name is joined into the SQL text; it is only ever given literals from this file.
    int rows(const char* table) { return db().scalar(u("select count(*) from ") + u(table)).toInt(); }

    qint64 customer = 0;
};

TEST_P(BucketDeskTest, ARentalsLifeMovesStockJournalsAndLedgerAndEachDeletionTakesBackItsOwn)
{
    // One step after another, with what the books hold after it.
    struct After {
        int out;            // 未还数量 of the open rental, -1 once closed
        const char* held;   // 收取押金
        int empties;
        const char* deposits, *refunds, *rents;
        int returns;
    };
    const auto check = [&](const char* step, const QString& key, const After& a) {
        SCOPED_TRACE(step);
        const auto [out, held] = open(key);
        EXPECT_EQ(out, a.out);
        // A closed rental has no row, so its held deposit is only checked while it is open.
        if (a.out >= 0) {
            EXPECT_EQ(held, test::money(u(a.held)));
        }
        EXPECT_EQ(empties(), a.empties);
        EXPECT_EQ(ledger("租桶押金"), test::money(u(a.deposits)));
        EXPECT_EQ(ledger("桶押金返还"), test::money(u(a.refunds)));
        EXPECT_EQ(ledger("桶租金收取"), test::money(u(a.rents)));
        EXPECT_EQ(rows("回收桶"), a.returns);
    };
    const QString key = rent(3, "30");
    // Renting 3 buckets with a 30 deposit puts the empty stock at −3 and books 30 as deposit.
    check("rented", key, {3, "30", -3, "30", "0", "0", 0});
    EXPECT_EQ(rows("出租桶明细"), 1);

    const QString first = giveBack(key, 2, "5", "10");
    // Rent 5 and refund 10 both come out of the deposit: 30 − 5 − 10 = 15 still held, with one
    // return row.
    check("two back", key, {1, "15", -1, "30", "-10", "5", 1});

    Outcome o;
    giveBack(key, 2, "0", "0", &o);
    // Only 1 bucket is still out, so returning 2 is refused.
    EXPECT_EQ(o.message, u("回收桶数量大于租桶数量！！"));
    giveBack(key, 1, "0", "10", &o);  // 5 of the deposit would vanish
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(desk().takeBack({rentalId(key), 3, test::money(u("30")), u("1"), u("0"), u("0"), kStore}).message,
              u("该租桶记录已经被其他操作改变，请重新查找！！"));  // shown before the first return
    check("refused", key, {1, "15", -1, "30", "-10", "5", 1});

    const QString last = giveBack(key, 1, "0", "15");
    // Refunding the remaining 15 closes the rental: refunds total −10 − 15 = −25, and the stock is
    // back to 0.
    check("last back", key, {-1, "", 0, "30", "-25", "5", 2});
    // The final return charged no rent, yet it is still booked as a zero-amount ledger row.
    EXPECT_EQ(db().scalar(u("select count(*) from 费用登记表 where 资金名称=:n and 金额=0"), {{u("n"), u("桶租金收取")}}).toInt(), 1);
    EXPECT_EQ(desk().removeRental(key).message, u("该出租桶记录已经回收完毕，不能删除！！"));

    // Deleting the last return reopens the rental and undoes its stock and ledger effects.
    EXPECT_EQ(desk().removeReturn(last).message, u("删除完毕"));
    check("last return deleted", key, {1, "15", -1, "30", "-10", "5", 1});
    EXPECT_EQ(desk().removeRental(key).message, u("该出租桶记录已经有回收记录，不能删除，否则会出现数据错误！！"));

    EXPECT_TRUE(desk().removeReturn(first));
    check("first return deleted", key, {3, "30", -3, "30", "0", "0", 0});
    // The same return cannot be deleted twice.
    EXPECT_EQ(desk().removeReturn(first).message, u("该回收桶记录已经被删除！！"));

    // With no returns left, deleting the rental also removes its detail rows and ledger rows.
    EXPECT_EQ(desk().removeRental(key).message, u("删除完毕"));
    check("rental deleted", key, {-1, "", 0, "0", "0", "0", 0});
    EXPECT_EQ(rows("出租桶明细"), 0);
    EXPECT_EQ(rows("费用登记表"), 0);
}

TEST_P(BucketDeskTest, AZeroDepositLendsAndALoanTurnsIntoARentalOnce)
{
    // "0" and "0.0" both count as no deposit, so each handover records a loan instead of a rental.
    for (const char* zero : {"0", "0.0"})
        EXPECT_TRUE(desk().handOver({customer, kWater, kStore, u("2"), u(zero)}));
    EXPECT_EQ(rows("欠桶"), 2);
    EXPECT_EQ(rows("欠桶明细表"), 2);
    EXPECT_EQ(rows("出租桶"), 0);
    EXPECT_EQ(rows("费用登记表"), 0);
    // Two loans of 2 buckets each: 0 − 4 = −4.
    EXPECT_EQ(empties(), -4);

    const qint64 loan = db().scalar(u("select min(id) from 欠桶")).toLongLong();
    // One bucket of the loan came back first: the rental is for the one out.
    ASSERT_TRUE(desk().returnLoan({loan, kWater, 2, u("1"), kStore, QDate(2026, 12, 12)}));
    QString key;
    ASSERT_TRUE(desk().convertLoan(loan, u("50"), &key));
    // The rental covers only the 1 bucket still out after the partial return.
    EXPECT_EQ(open(key), std::make_pair(1, test::money(u("50"))));
    EXPECT_EQ(ledger("租桶押金"), test::money(u("50")));
    // Converting a loan moves no stock: −4 + 1 = −3 comes from the return alone.
    EXPECT_EQ(empties(), -3);  // the return only
    // Once converted, the loan can't be converted again.
    EXPECT_EQ(desk().convertLoan(loan, u("50")).message, u("该欠桶记录已经被其他操作改变，请重新查找！！"));
    EXPECT_EQ(rows("出租桶"), 1);

    // Taken back whole, the deposit refunded.
    giveBack(key, 1, "0", "50");
    EXPECT_EQ(open(key).first, -1);
    // The whole return adds its bucket back: −3 + 1 = −2.
    EXPECT_EQ(empties(), -2);
    // Deleting a converted rental would not put any bucket back.
    EXPECT_EQ(desk().convertLoan(0, u("")).message, u("请填写收取押金金额！！"));
}

TEST_P(BucketDeskTest, ALoanIsReturnedInPartsAndNeverBeyondWhatIsOut)
{
    ASSERT_TRUE(desk().handOver({customer, kWater, kStore, u("5"), u("0")}));
    const qint64 loan = db().scalar(u("select id from 欠桶")).toLongLong();
    const QDate day(2026, 12, 12);
    // 6 is more than the 5 out on the loan.
    EXPECT_EQ(desk().returnLoan({loan, kWater, 5, u("6"), kStore, day}).message, u("本次还桶数量大于借桶数量！！"));
    EXPECT_EQ(desk().returnLoan({loan, kWater, 5, u("0"), kStore, day}).message, u("请填写本次还桶数量"));
    EXPECT_EQ(desk().returnLoan({loan, kWater, 5, u("2"), u(""), day}).message, u("请选择放入库房名称"));
    EXPECT_EQ(desk().returnLoan({loan, u(""), 5, u("2"), kStore, day}).message, u("请在上方表格点选一条借桶记录"));
    ASSERT_TRUE(desk().returnLoan({loan, kWater, 5, u("2"), kStore, day}));
    // A form still showing 5: the 4 it would take back are no longer out.
    EXPECT_FALSE(desk().returnLoan({loan, kWater, 5, u("4"), kStore, day}));
    // Returning the last 3 closes the loan, so its row is removed, leaving two return rows.
    ASSERT_TRUE(desk().returnLoan({loan, kWater, 3, u("3"), kStore, day}));
    EXPECT_EQ(rows("欠桶"), 0);
    EXPECT_EQ(rows("还桶"), 2);
    // −5 + 2 + 3 = 0.
    EXPECT_EQ(empties(), 0);
    // The return is timed by the date passed in, not by the current time.
    EXPECT_TRUE(db().scalar(u("select min(时间) from 还桶")).toString().startsWith(u("2026-12-12")));
}

TEST_P(BucketDeskTest, AnExchangeTakesRentalsOldestFirstAndSettlesTheDepositsItReplaces)
{
    const QString older = rent(2, "20");
    const QString newer = rent(3, "30");
    const BucketDesk::Exchange tooMany{customer, kWater, u("6"), u("40"), kStore, kMineral, u("4"), kStore};
    // The 2 and 3 rented add up to 5 out, so taking back 6 is refused.
    EXPECT_EQ(desk().exchange(tooMany).message, u("对换数量大于客户手中剩余桶数量"));
    BucketDesk::Exchange e = tooMany;
    e.takenCount = u("4");
    // Taking 4 closes the older rental (2 buckets) and takes 2 of the newer one's 3, which keeps
    // its full 30 deposit for the 1 left out.
    ASSERT_EQ(desk().exchange(e).message, u("对换完毕"));
    EXPECT_EQ(open(older).first, -1);
    EXPECT_EQ(open(newer), std::make_pair(1, test::money(u("30"))));
    // Two rentals of 2 and 3 took 5 empties out; the 4 taken back in the exchange leave −1.
    EXPECT_EQ(empties(kWater), -5 + 4);
    EXPECT_EQ(empties(kMineral), -4);
    EXPECT_EQ(rows("回收桶"), 2);
    // Only the closed older rental's 20 is refunded; the new mineral rental's 40 brings the
    // deposits to 20 + 30 + 40 = 90.
    EXPECT_EQ(ledger("桶押金返还"), test::money(u("-20")));
    EXPECT_EQ(ledger("租桶押金"), test::money(u("90")));
    const Rows given = db().select(u("select 未还数量,收取押金 from 出租桶 where 产品名称=:p"), {{u("p"), kMineral}});
    ASSERT_EQ(given.size(), 1);
    EXPECT_EQ(given.value(0, 0).toInt(), 4);
    EXPECT_EQ(Money::fromVariant(given.value(0, 1)), test::money(u("40")));
    e.customerId = 0;
    EXPECT_EQ(desk().exchange(e).message, u("请先选择客户！！"));
}

TEST_P(BucketDeskTest, EmptyBucketsBookedByHandReadEveryLineFirst)
{
    const QDateTime at(QDate(2026, 12, 12), QTime(9, 0));
    // Spaces around the warehouse name are trimmed, and a line with neither product nor count is
    // skipped.
    ASSERT_EQ(desk().bookIn(u(" 一号库 "), at, {{kWater, u("10")}, {u(""), u("")}}).message, u("空桶入库操作完毕！！"));
    ASSERT_TRUE(desk().bookIn(kStore, at, {{kWater, u("5")}}));
    EXPECT_EQ(empties(), 15);
    EXPECT_EQ(rows("空桶入库明细表"), 2);
    // One unreadable count rejects the whole booking, so the valid line of 3 isn't booked either.
    EXPECT_FALSE(desk().bookOut(kStore, at, u("送修"), {{kWater, u("3")}, {kMineral, u("x")}}));
    EXPECT_EQ(empties(), 15);
    ASSERT_EQ(desk().bookOut(kStore, at, u("送修"), {{kWater, u("20")}}).message, u("空桶出库操作完毕！！"));
    // Booking out may exceed the stock: 15 − 20 = −5.
    EXPECT_EQ(empties(), -5);
    EXPECT_EQ(db().scalar(u("select 出库备注 from 空桶出库明细表")).toString(), u("送修"));
    EXPECT_EQ(desk().bookIn(u(""), at, {{kWater, u("1")}}).message, u("库房名称不能为空！！"));
    // Only the sole empty line: nothing moves, and the operator is told done.
    EXPECT_TRUE(desk().bookIn(kStore, at, {{u(""), u("")}}));
    EXPECT_EQ(rows("空桶入库明细表"), 2);
}

TEST_P(BucketDeskTest, ARentalOfAnOrderIsLeftToOrderCorrection)
{
    QString key;
    // Written directly with a document number, so the rental belongs to an order, as an order
    // would store it.
    db().write([&] {
        BucketLoan l;
        l.product = kWater;
        l.customerId = customer;
        l.buckets = 2;
        l.deposit = test::money(u("20"));
        l.document = u("202612120001");
        l.warehouse = kStore;
        l.at = QDateTime(QDate(2026, 12, 12), QTime(9, 0));
        key = bucketLoans::rent(db(), l);
        return 0;
    });
    EXPECT_EQ(desk().removeRental(key).message, u("该出租桶记录属于订单，请通过订单的修改、退款或退单处理！！"));
    // An empty key is taken as old data that can't be deleted.
    EXPECT_EQ(desk().removeRental(u("")).message, u("该数据为老数据，无法删除！！"));
    EXPECT_EQ(rows("出租桶"), 1);
    EXPECT_EQ(ledger("租桶押金"), test::money(u("20")));
}

TEST_P(BucketDeskTest, EmptyBucketsSoldAreAnOrderLineOfTheirOwnWithItsMoney)
{
    // The clock is held, so the document numbers are the held day followed by a counter starting
    // at 0001.
    test::HeldClock held(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    ASSERT_TRUE(desk().bookIn(kStore, clock::now(), {{kWater, u("10")}}));
    EmptyBucketSale sale(db(), u("管理员"));
    // Price 15 × quantity 3 = amount 45.
    const EmptyBucketSale::Sale s{customer, kWater, u("15"), u("3"), u("45"), kStore, u("自提")};
    QString first, second;
    ASSERT_EQ(sale.sell(s, &first).message, u("空桶销售完毕！！"));
    ASSERT_TRUE(sale.sell(s, &second));
    EXPECT_EQ(first, u("202612120001"));
    EXPECT_EQ(second, u("202612120002"));
    const Rows line = db().select(u("select * from 产品销售开票 where 单据编号=:d"), {{u("d"), first}});
    ASSERT_EQ(line.size(), 1);
    EXPECT_EQ(line.text(0, u("产品名称")), u("纯净水空桶"));
    EXPECT_EQ(line.value(0, u("售前库存")).toInt(), 10);
    // Stock before and after the first sale: 10 − 3 = 7.
    EXPECT_EQ(line.value(0, u("售后库存")).toInt(), 7);
    EXPECT_EQ(line.value(0, u("数量")).toInt(), 3);
    EXPECT_TRUE(line.value(0, u("发货完毕")).toBool());
    EXPECT_TRUE(line.value(0, u("交款完毕")).toBool());
    EXPECT_EQ(line.text(0, u("客户姓名")), u("张三"));
    // Two sales of 3 each: 10 − 3 − 3 = 4.
    EXPECT_EQ(empties(), 4);
    EXPECT_EQ(db().scalar(u("select count(*) from 费用登记表 where 资金名称=:n and 单据编号=:d"), {{u("n"), u("空桶销售")}, {u("d"), first}}).toInt(), 1);
    // Each sale books its own 45 under 空桶销售: 2 × 45 = 90.
    EXPECT_EQ(ledger("空桶销售"), test::money(u("90")));

    EmptyBucketSale::Sale bad = s;
    bad.warehouse.clear();
    EXPECT_EQ(sale.sell(bad).message, u("库房名称不能为空！！"));
    bad = s;
    bad.customerId = 0;
    EXPECT_EQ(sale.sell(bad).message, u("请先选择客户！！"));
    bad = s;
    bad.quantity = u("2.5");
    // A fractional quantity is refused, so only the two good sales are stored.
    EXPECT_FALSE(sale.sell(bad));
    EXPECT_EQ(rows("产品销售开票"), 2);
}

TEST_P(BucketDeskTest, TheBucketListsFindTheirRowsByTheTickedCriteria)
{
    // The second customer has no telephone and a manual code, which the searches below find it by.
    const qint64 other = test::addCustomer(db(), {{u("客户姓名"), u("李四")}, {u("联系电话"), QVariant()}, {u("手工编码"), u("B7")}});
    rent(2, "20");
    ASSERT_TRUE(desk().handOver({other, kWater, kStore, u("1"), u("10")}));
    ASSERT_TRUE(desk().handOver({other, kWater, kStore, u("4"), u("0")}));
    const auto count = [&](const Query& q) { return db().select(q.sql, q.binds).size(); };
    using namespace bucket_queries;
    // With no criteria, both rentals are found; the second customer's zero-deposit handover is a
    // loan, not a rental.
    EXPECT_EQ(count(rentalsFound({})), 2);
    EXPECT_EQ(count(rentalsFound({u(""), u(""), u("李"), u("")})), 1);
    // Typed % and _ are plain characters, not wildcards.
    EXPECT_EQ(count(rentalsFound({u(""), u(""), u("%"), u("")})), 0);
    EXPECT_EQ(count(customersFound({u(""), u("_"), u(""), u("")})), 0);
    EXPECT_EQ(count(rentalsFound({u(""), u(""), u(""), u("B7")})), 1);
    EXPECT_EQ(count(customersFound({u(""), u("李四"), u(""), u("")})), 1);  // no telephone, still found
    EXPECT_EQ(count(customerRentals(customer)), 1);
    const Period today{clock::today(), clock::today()};
    // Both rentals were opened today; a period starting tomorrow finds none.
    EXPECT_EQ(count(openRentals(today)), 2);
    EXPECT_EQ(count(rentalJournal({today.from.addDays(1), today.to.addDays(1)})), 0);
    LoanFilter loans;
    loans.byCustomer = true;
    loans.customerId = customer;
    // Only the second customer has an open loan.
    EXPECT_EQ(count(openLoans(loans)), 0);
    loans.customerId = other;
    EXPECT_EQ(count(openLoans(loans)), 1);
    // All the stock sits under one product and one warehouse, so it forms a single row.
    EXPECT_EQ(count(emptyStock()), 1);
}

TS_BOTH_ENGINES(BucketDeskTest);

class BucketStationsTest : public test::StationsFixture {
protected:
    void SetUp() override
    {
        test::StationsFixture::SetUp();
        if (!db_)
            return;
        test::addWarehouse(db(), kStore);
        customer = test::addCustomer(db(), {{u("客户姓名"), u("甲")}});
    }
    int sum(const char* sql) { return db().scalar(u(sql)).toInt(); }
    qint64 customer = 0;
};

TEST_P(BucketStationsTest, StationsReturningTheSameRentalNeverTakeMoreThanIsOut)
{
    QString key;
    ASSERT_TRUE(BucketDesk(db(), u("管理员")).handOver({customer, kWater, kStore, u("20"), u("100")}, &key));
    const QString id = QString::number(db().scalar(u("select id from 出租桶")).toLongLong());
    // Every station runs the same bucket-returns command against the same rental at once.
    const QStringList returning{u("bucket-returns"), id, u("12")};
    test::Attempts all;
    all.add(run({returning, returning, returning}));
    EXPECT_TRUE(all.other.isEmpty()) << all.other.join('\n').toStdString();
    // Rows, buckets returned and successes must all agree, so each accepted return took exactly
    // one bucket.
    EXPECT_EQ(all.ok, sum("select count(*) from 回收桶"));
    EXPECT_EQ(sum("select coalesce(sum(桶数),0) from 回收桶"), all.ok);
    const int out = sum("select coalesce(sum(未还数量),0) from 出租桶");
    // What is still out plus what came back must be the 20 rented, and the count out never drops
    // below zero.
    EXPECT_EQ(out + all.ok, 20);
    EXPECT_GE(out, 0);
    EXPECT_EQ(sum("select 数量 from 空桶库存表"), -20 + all.ok);
    // Once all 20 are back, the rental row is gone and the whole 100 deposit has been refunded.
    if (out == 0) {
        EXPECT_EQ(sum("select count(*) from 出租桶"), 0);
        EXPECT_EQ(Money::fromVariant(db().scalar(u("select sum(金额) from 费用登记表 where 资金名称='桶押金返还'"))),
                  Money::yuan(-100));
    }
}

TEST_P(BucketStationsTest, AStationKilledDuringExchangesLeavesOnlyWholeOnes)
{
    ASSERT_TRUE(BucketDesk(db(), u("管理员")).handOver({customer, kWater, kStore, u("99999"), u("1")}));
    // The seed is printed with any failure, so a failing kill timing can be rerun.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    for (int k = 0; k < 3; ++k) {
        auto station = start({u("bucket-exchanges"), QString::number(customer), u("99999"), kWater, kMineral});
        // The station is killed only after it has printed something, so that it is already running
        // its exchanges.
        ASSERT_TRUE(station->waitForReadyRead(60000));
        // Kills land 20 to 219 milliseconds later, at a different point in each run.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 200));
        station->kill();
        ASSERT_TRUE(station->waitForFinished(60000));
    }
    // Every completed exchange leaves one mineral rental. The checks below require each related
    // table to have moved by exactly that many, so no table shows a partly applied exchange.
    const int exchanges = sum("select count(*) from 出租桶 where 产品名称='矿泉水'");
    ASSERT_GT(exchanges, 0);
    EXPECT_EQ(sum("select 未还数量 from 出租桶 where 产品名称='纯净水'"), 99999 - exchanges);
    EXPECT_EQ(sum("select count(*) from 回收桶"), exchanges);
    // One detail row and one deposit row per rental: the first water rental plus one for each
    // exchange.
    EXPECT_EQ(sum("select count(*) from 出租桶明细"), exchanges + 1);
    EXPECT_EQ(sum("select count(*) from 费用登记表 where 资金名称='租桶押金'"), exchanges + 1);
    EXPECT_EQ(sum("select 数量 from 空桶库存表 where 产品名称='纯净水'"), -99999 + exchanges);
    EXPECT_EQ(sum("select 数量 from 空桶库存表 where 产品名称='矿泉水'"), -exchanges);
}

TS_BOTH_ENGINES(BucketStationsTest);

} // namespace
} // namespace ts
