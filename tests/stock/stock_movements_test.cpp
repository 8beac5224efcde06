/*
 * Tests for stock receipts and issues, run on both engines, with the clock held at kNow. Covered
 * are booking numbers per warehouse and day, all-or-nothing issues, the order of form checks,
 * empty-bucket returns, parsing of line input, date-range lists and summaries, and the schema
 * upgrade that merges duplicate stock rows. The fixture seeds a first warehouse holding 10 water
 * and a cup product, plus a second warehouse with no stock. The stations suite runs separate
 * station processes against one database and checks that counts reconcile and that killed stations
 * leave only whole documents.
 */
#include "books/stock_totals.h"
#include "buckets/empty_stock.h"
#include "session/clock.h"
#include "stock/stock_movements.h"
#include "storage/dates.h"
#include "storage/schema_version.h"
#include "support/builders.h"
#include "support/stations.h"
#include "support/test_db.h"

#include <QSet>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace ts {
namespace {

const QString kFirst = QStringLiteral("一号库");
const QString kSecond = QStringLiteral("二号库");
const QString kWater = QStringLiteral("桶装水");
const QString kCup = QStringLiteral("纸杯");
// The held clock returns this time, so the first number of the day is 202612110001 and
// empty-bucket timestamps read 09:30:00.
const QDateTime kNow(QDate(2026, 12, 11), QTime(9, 30));

class StockMovementsTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Returns early when the base fixture has no database, so the seeding is skipped rather
        // than run against nothing.
        if (!db_)
            return;
        // Gives the first warehouse 10 water; cups start with no count that can be issued, so an
        // issue of cups is refused.
        test::addDepot(db(), {kFirst, {{kWater, "10", "0.5", 10}, {kCup, "1", "", {}, QStringLiteral("杂货")}}, {}, {}});
        // Adds the second warehouse by name only; with no stock rows, any issue from it is
        // refused.
        db().run(QStringLiteral("insert into 库房名称 (库房名称) values (:w)"), {{QStringLiteral("w"), kSecond}});
    }

    // Builds a fresh StockMovements for each call; the operator name reappears as 操作员 on
    // empty-bucket rows.
    StockMovements moves() { return StockMovements(db(), QStringLiteral("王丽")); }

    StockLine line(const QString& product, int n, const char* price = "2.5")
    {
        StockLine l;
        l.product = product;
        l.quantity = n;
        l.unitPrice = test::money(price);
        // The amount follows the price: 5 at the default 2.5 gives 12.5, which the receipt test
        // reads back.
        l.amount = *l.unitPrice.times(n);
        return l;
    }
    StockDocument document(const QString& warehouse, const QList<StockLine>& lines)
    {
        StockDocument d;
        d.sourceNumber = QStringLiteral("GYS-01");
        // Dated a day before kNow, so a test can tell the document date from the booking date.
        d.documentDate = QDate(2026, 12, 10);
        d.remark = QStringLiteral("月初进货");
        d.warehouse = warehouse;
        d.lines = lines;
        return d;
    }
    // Count and value of the product's row in the warehouse; -1 without one.
    std::pair<int, Money> stock(const QString& product, const QString& warehouse = kFirst)
    {
        const Rows r = db().select(QStringLiteral("select 数量,金额 from 库存总表 where 产品名称=:p and 库房名称=:w"),
                                   {{QStringLiteral("p"), product}, {QStringLiteral("w"), warehouse}});
        if (r.isEmpty())
            return {-1, Money()};
        return {r.value(0, 0).toInt(), Money::fromVariant(r.value(0, 1))};
    }
    // Reads the first column of the first row as an int.
    int count(const QString& sql) { return db().scalar(sql).toInt(); }

    // Moved by clock::setNow inside a test; otherwise every booking sees kNow.
    test::HeldClock clock_{kNow};
};

TEST_P(StockMovementsTest, AReceiptAddsToTheStockOrCreatesItsRowAndListsItsLines)
{
    // Gives the water row a value of 20, so adding 5 at 2.5 must give 20 + 12.5 = 32.5.
    db().run(QStringLiteral("update 库存总表 set 金额=20 where 产品名称=:p"), {{QStringLiteral("p"), kWater}});
    StockLine cups = line(kCup, 100, "0.1");
    cups.size = QStringLiteral("100只");
    cups.commission = test::money("0.02");
    const StockBooking b = moves().receive(document(kFirst, {line(kWater, 5), cups}));
    ASSERT_TRUE(b.outcome) << b.outcome.message.toStdString();
    // kNow's date followed by 0001, the first receipt of that day in that warehouse.
    EXPECT_EQ(b.number, "202612110001");
    // The booking date comes from the clock, not from the document's date of 2026-12-10.
    EXPECT_EQ(b.bookedOn, kNow.date());
    EXPECT_EQ(stock(kWater), std::make_pair(15, test::money("32.5")));
    // No cup row held a count before, so 100 at 0.1 gives the row a value of 10.
    EXPECT_EQ(stock(kCup), std::make_pair(100, test::money("10")));
    const Rows row = db().select(QStringLiteral("select 规格,单价,业务员提成 from 库存总表 where 产品名称=:p"), {{QStringLiteral("p"), kCup}});
    EXPECT_EQ(row.value(0, 0).toString(), "100只");
    EXPECT_EQ(Money::fromVariant(row.value(0, 1)), test::money("0.1"));
    EXPECT_EQ(Money::fromVariant(row.value(0, 2)), test::money("0.02"));

    const Rows lines = moves().movements(StockDirection::In, b.number);
    ASSERT_EQ(lines.size(), 2);
    const QVariantMap w = lines.map(0);  // by product name
    EXPECT_EQ(w.value("产品名称").toString(), kWater);
    EXPECT_EQ(w.value("数量").toInt(), 5);
    EXPECT_EQ(Money::fromVariant(w.value("金额")), test::money("12.5"));
    EXPECT_EQ(w.value("原始单据编号").toString(), "GYS-01");
    EXPECT_EQ(dateText(w.value("单据日期")), "2026-12-10");
    EXPECT_EQ(w.value("备注").toString(), "月初进货");
    // The document date is kept as given, while the receipt time is the clock's day.
    EXPECT_EQ(dateText(w.value("入库时间")), "2026-12-11");
    EXPECT_EQ(w.value("库房名称").toString(), kFirst);
    // Nothing goes back to the maker unless asked.
    EXPECT_EQ(count(QStringLiteral("select count(*) from 空桶出库明细表")), 0);
}

TEST_P(StockMovementsTest, NumbersRunPerWarehouseAndDay)
{
    // Each lambda books a one-line document of one water and returns only its number.
    auto receive = [&](const QString& w) { return moves().receive(document(w, {line(kWater, 1)})).number; };
    auto issue = [&](const QString& w) { return moves().issue(document(w, {line(kWater, 1)})).number; };
    EXPECT_EQ(receive(kFirst), "202612110001");
    EXPECT_EQ(receive(kFirst), "202612110002");
    EXPECT_EQ(receive(kSecond), "202612110001");
    // Issues count apart from receipts.
    EXPECT_EQ(issue(kFirst), "202612110001");
    // A new day starts the count again at 0001 for every warehouse and direction.
    clock::setNow(kNow.addDays(1));
    EXPECT_EQ(receive(kFirst), "202612120001");
    EXPECT_EQ(issue(kSecond), "202612120001");
    // A station whose clock is a day behind goes on with its own day.
    clock::setNow(kNow);
    // Back on the 11th, the first warehouse goes on after its 0001 and 0002 receipts of that day.
    EXPECT_EQ(receive(kFirst), "202612110003");
}

TEST_P(StockMovementsTest, AnIssueTakesTheWholeDocumentsCountOrNothing)
{
    // Sets the value to 25 so each refused issue can be shown to leave both count and value as
    // they were.
    db().run(QStringLiteral("update 库存总表 set 金额=25 where 产品名称=:p"), {{QStringLiteral("p"), kWater}});
    struct Case {
        const char* expected;
        QString warehouse;
        QList<StockLine> lines;
    };
    // Cases: 6 + 5 = 11 exceeds 10; the second warehouse holds no water; and a fitting water line
    // is not booked when the cup line after it fails.
    const QList<Case> cases{
        // Each line alone fits; together they do not.
        {"桶装水库存数量不足了", kFirst, {line(kWater, 6), line(kWater, 5)}},
        {"桶装水库存数量不足了", kSecond, {line(kWater, 1)}},
        {"纸杯库存数量不足了", kFirst, {line(kWater, 1), line(kCup, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const StockBooking b = moves().issue(document(c.warehouse, c.lines));
        EXPECT_EQ(b.outcome.message, QString::fromUtf8(c.expected));
        EXPECT_EQ(stock(kWater), std::make_pair(10, test::money("25")));
        EXPECT_EQ(count(QStringLiteral("select count(*) from 出库明细表")), 0);
    }
    // 6 + 4 takes exactly the 10 on hand, so the count drops to 0 and the whole value of 25 goes
    // with it.
    const StockBooking b = moves().issue(document(kFirst, {line(kWater, 6), line(kWater, 4)}));
    ASSERT_TRUE(b.outcome) << b.outcome.message.toStdString();
    EXPECT_EQ(stock(kWater), std::make_pair(0, Money()));
    EXPECT_EQ(moves().movements(StockDirection::Out, b.number).size(), 2);
}

TEST_P(StockMovementsTest, TheFormsChecksComeFirstInTheirOrder)
{
    StockDocument d = document(kFirst, {line(kWater, 1)});
    struct Case {
        bool receipt;
        const char* expected;
        std::function<void(StockDocument&)> change;
    };
    // The cases show precedence: an empties return with no empties warehouse is reported before
    // the missing source number, and empty lines before an empty warehouse.
    const std::vector<Case> cases{
        {true, "请选择库房名称",
         [](StockDocument& d) {
             d.returnEmpties = true;
             d.sourceNumber.clear();
         }},
        {true, "原始单据不能为空！！", [](StockDocument& d) { d.sourceNumber = QStringLiteral(" "); }},
        {true, "入库产品不能为空！！",
         [](StockDocument& d) {
             d.lines.clear();
             d.warehouse.clear();
         }},
        {true, "库房名称不能为空！！", [](StockDocument& d) { d.warehouse.clear(); }},
        {false, "请填写原始单据编号！！", [](StockDocument& d) { d.sourceNumber.clear(); }},
        {false, "请选择出库产品！！", [](StockDocument& d) { d.lines.clear(); }},
        {false, "请填写库房名称！！", [](StockDocument& d) { d.warehouse.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case changes its own copy of one valid document, so only its own change is in play.
        StockDocument changed = d;
        c.change(changed);
        const StockBooking b = c.receipt ? moves().receive(changed) : moves().issue(changed);
        EXPECT_EQ(b.outcome.message, QString::fromUtf8(c.expected));
        // A refused document gets no number.
        EXPECT_TRUE(b.number.isEmpty());
    }
    EXPECT_EQ(stock(kWater).first, 10);
    // No refused case wrote a line of either direction.
    EXPECT_EQ(count(QStringLiteral("select count(*) from 入库明细表")) + count(QStringLiteral("select count(*) from 出库明细表")), 0);
}

TEST_P(StockMovementsTest, EmptyBucketsGoBackToTheMakerWithAReceipt)
{
    // 20 empty water buckets are held in the second warehouse, which is the one named as the
    // empties warehouse.
    db().run(QStringLiteral("insert into 空桶库存表 (库房名称,产品名称,数量) values (:w,:p,20)"),
             {{QStringLiteral("w"), kSecond}, {QStringLiteral("p"), kWater}});
    StockDocument d = document(kFirst, {line(kWater, 8), line(kCup, 3)});
    d.returnEmpties = true;
    d.emptiesWarehouse = kSecond;
    ASSERT_TRUE(moves().receive(d).outcome);
    // 20 - 8 = 12: the returned empties match the water line's quantity.
    EXPECT_EQ(db().scalar(QStringLiteral("select 数量 from 空桶库存表 where 产品名称=:p"), {{QStringLiteral("p"), kWater}}).toInt(), 12);
    // The cups have no empty-bucket row: the line is written all the same.
    const Rows out = db().select(QStringLiteral("select 产品名称,数量,时间,操作员,库房名称 from 空桶出库明细表 order by 数量"));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.value(0, 0).toString(), kCup);
    EXPECT_EQ(out.value(1, 1).toInt(), 8);
    // Empty-bucket rows keep the time of day, unlike receipt times, which the tests compare as
    // dates.
    EXPECT_EQ(dateText(out.value(1, 2)), "2026-12-11 09:30:00");
    EXPECT_EQ(out.value(1, 3).toString(), "王丽");
    EXPECT_EQ(out.value(1, 4).toString(), kSecond);
    // The cup line writes no empty-stock row of its own: the single water row is still the only
    // one.
    EXPECT_EQ(count(QStringLiteral("select count(*) from 空桶库存表")), 1);
}

TEST_P(StockMovementsTest, LineFormsReadTheirInputsAndTheAmountFollows)
{
    const Rows products = moves().products();
    // Row 0 of the product list is water, and a new line starts at a quantity of 1.
    StockLine l = StockMovements::receiptLineFor(products, 0);
    EXPECT_EQ(l.product, kWater);
    EXPECT_EQ(l.quantity, 1);
    EXPECT_EQ(StockMovements::amountOf(QStringLiteral("3"), QStringLiteral("2.5")), test::money("7.5"));
    // A missing quantity gives no amount rather than zero.
    EXPECT_EQ(StockMovements::amountOf(QStringLiteral(""), QStringLiteral("2.5")), std::nullopt);
    struct Case {
        StockLineInput in;
        const char* expected;  // empty: read
    };
    // Input fields are quantity, price, then an amount; 1e2 is refused as not an integer, 100000
    // exceeds the 99999 cap, and 2.123456 has more than 4 decimals.
    const QList<Case> cases{
        {{"", "2", "", ""}, "请填写数量！！"},
        {{"3", "", "", ""}, "请填写入库单价！！"},
        {{"1e2", "2", "", ""}, "数量必须是整数！！"},
        {{"100000", "2", "", ""}, "数量不能大于99999！！"},
        {{"3", "-2", "", ""}, "单价不能是负数！！"},
        {{"3", "2.123456", "", ""}, "单价最多只能有4位小数！！"},
        {{"3", "2", "", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case reads into a copy, so a refused read cannot carry into the next case.
        StockLine read = l;
        EXPECT_EQ(StockMovements::readReceiptLine(c.in, &read).message, QString::fromUtf8(c.expected));
    }
    ASSERT_TRUE(StockMovements::readReceiptLine({"3", "2", "", ""}, &l));
    EXPECT_EQ(l.amount, test::money("6"));
    ASSERT_TRUE(StockMovements::readReceiptLine({"3", "2", "5.5", ""}, &l));
    // An amount given in the input (5.5) is taken instead of 3 × 2 = 6.
    EXPECT_EQ(l.amount, test::money("5.5"));

    const Rows stockRows = moves().stockIn(kFirst);
    ASSERT_EQ(stockRows.size(), 1);
    StockLine out = StockMovements::issueLineFor(stockRows, 0);
    // 11 is refused against 10 on hand, and exactly 10 is accepted.
    EXPECT_EQ(StockMovements::readIssueLine({"11", "", "", ""}, 10, &out).message, "出库数量不能大于库存数量！！");
    ASSERT_TRUE(StockMovements::readIssueLine({"10", "", "", ""}, 10, &out));
    EXPECT_EQ(out.quantity, 10);
}

TEST_P(StockMovementsTest, ListsTakeWholeDaysAndTheViewSplitsWaterFromTheRest)
{
    // Books two water lines and fifty cups on the 11th; water at 2 × 2.5 is worth 5.
    ASSERT_TRUE(moves().receive(document(kFirst, {line(kWater, 2), line(kCup, 50, "0.1")})).outcome);
    // A row an earlier build stamped with a time of day on the last day.
    db().run(QStringLiteral("insert into 入库明细表 (产品名称,数量,金额,入库单号,入库时间,库房名称) "
                            "values (:p,4,10,'202612120001','2026-12-12 18:00:00',:w)"),
             {{QStringLiteral("p"), kWater}, {QStringLiteral("w"), kFirst}});
    db().run(QStringLiteral("insert into 入库明细表 (产品名称,数量,金额,入库单号,入库时间,库房名称) "
                            "values (:p,1,1,'202612130001','2026-12-13',:w)"),
             {{QStringLiteral("p"), kWater}, {QStringLiteral("w"), kFirst}});
    // The 11th through the 12th counts the receipt's two lines plus the 18:00 row, so the end day
    // is taken whole; the 13th row falls outside.
    EXPECT_EQ(moves().movements(StockDirection::In, QDate(2026, 12, 11), QDate(2026, 12, 12)).size(), 3);
    EXPECT_EQ(moves().movements(StockDirection::In, QDate(2026, 12, 12), QDate(2026, 12, 12)).size(), 1);

    const Rows all = moves().receiptSummary(std::nullopt);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.text(0, "产品名称"), kWater);
    // Water totals 2 + 4 + 1 = 7, worth 5 + 10 + 1 = 16.
    EXPECT_EQ(all.value(0, "总数量").toInt(), 7);
    EXPECT_EQ(Money::fromVariant(all.value(0, "总金额")), test::money("16"));
    const Rows period = moves().receiptSummary(std::pair{QDate(2026, 12, 12), QDate(2026, 12, 12)});
    ASSERT_EQ(period.size(), 1);
    // Limited to the 12th, only the row of 4 remains.
    EXPECT_EQ(period.value(0, "总数量").toInt(), 4);

    // Adds a water row with an empty warehouse name and a count of 0.
    db().run(QStringLiteral("insert into 库存总表 (库房名称,产品名称,数量) values ('',:p,0)"), {{QStringLiteral("p"), kWater}});
    const Rows water = moves().stockView(true);
    ASSERT_EQ(water.size(), 1);
    // Only one water row comes back, showing the 10 seeded plus the 2 received.
    EXPECT_EQ(water.value(0, "数量").toInt(), 12);
    const Rows other = moves().stockView(false);
    ASSERT_EQ(other.size(), 1);
    EXPECT_EQ(other.text(0, "产品名称"), kCup);
    EXPECT_EQ(count(QStringLiteral("select count(*) from 库存总表")), 2);
}

// An older database may hold two rows of one product in one warehouse; the
// upgrade sums them into one before the key that keeps them one is made.
TEST_P(StockMovementsTest, TheUpgradeMergesDuplicateStockRows)
{
    // Without the unique indexes, the inserts below can create the duplicates an older database
    // may hold.
    db().run(QStringLiteral("drop index ux_stock_product"));
    db().run(QStringLiteral("drop index ux_empty_stock"));
    for (int n : {4, 6})
        db().run(QStringLiteral("insert into 空桶库存表 (库房名称,产品名称,数量) values (:w,:p,:n)"),
                 {{QStringLiteral("w"), kFirst}, {QStringLiteral("p"), kWater}, {QStringLiteral("n"), n}});
    // Duplicates the seeded water row (10, no value) in the first warehouse, so the merge must
    // give 15 and 12.5.
    db().run(QStringLiteral("insert into 库存总表 (库房名称,产品名称,数量,金额) values (:w,:p,5,12.5)"),
             {{QStringLiteral("w"), kFirst}, {QStringLiteral("p"), kWater}});
    // The same product in the second warehouse is a different key and must stay apart.
    db().run(QStringLiteral("insert into 库存总表 (库房名称,产品名称,数量,金额) values (:w,:p,3,7.5)"),
             {{QStringLiteral("w"), kSecond}, {QStringLiteral("p"), kWater}});
    // Marks the database as an older schema, so upgradeProgramSchema has steps to apply.
    db().run(QStringLiteral("update 程序结构版本 set 版本=6"));
    const SchemaVersionResult r = upgradeProgramSchema(db());
    EXPECT_TRUE(r.skipped.isEmpty()) << r.skipped.join('\n').toStdString();
    EXPECT_EQ(stock(kWater), std::make_pair(15, test::money("12.5")));  // the depot's row had no value
    EXPECT_EQ(stock(kWater, kSecond), std::make_pair(3, test::money("7.5")));
    // The key is there: a receipt adds to the one row.
    ASSERT_TRUE(moves().receive(document(kFirst, {line(kWater, 1)})).outcome);
    EXPECT_EQ(count(QStringLiteral("select count(*) from 库存总表 where 库房名称='一号库' and 产品名称='桶装水'")), 1);
    // 15 + 1 lands on the merged row.
    EXPECT_EQ(stock(kWater).first, 16);
    // The empty buckets too; an empty-bucket return adds to their one row.
    db().write([&] {
        // The empty rows of 4 and 6 were merged into 10, so a return of 2 must give 12.
        emptyStock::bookReturn(db(), {kWater, 2, kFirst, QStringLiteral("王丽"), QString(), 0, kNow});
    });
    const Rows empties = db().select(QStringLiteral("select 数量 from 空桶库存表"));
    ASSERT_EQ(empties.size(), 1);
    EXPECT_EQ(empties.value(0, 0).toInt(), 12);
}

// Instantiates the suite once per engine.
TS_BOTH_ENGINES(StockMovementsTest);

// ---- several stations ----

class StockStationsTest : public test::StationsFixture {
protected:
    void SetUp() override
    {
        test::StationsFixture::SetUp();
        if (!db_)
            return;
        // 20 water lets at least four issues of 5 succeed before any refusal.
        test::addDepot(db(), {kFirst, {{kWater, "10", "0.5", 20}}, {}, {}});
    }
    // Arguments for a station process: direction, warehouse, product, number of documents,
    // quantity per line and lines per document.
    QStringList moving(const char* direction, int documents, int quantity, int lines = 1)
    {
        return {QStringLiteral("stock-moves"), QString::fromLatin1(direction), kFirst, kWater,
                QString::number(documents), QString::number(quantity), QString::number(lines)};
    }
    int onHand()
    {
        return db().scalar(QStringLiteral("select 数量 from 库存总表 where 产品名称=:p"), {{QStringLiteral("p"), kWater}}).toInt();
    }
    int booked(const char* table)
    {
        // coalesce makes an empty table sum to 0 rather than null.
        return db().scalar(QStringLiteral("select coalesce(sum(数量),0) from %1").arg(QString::fromUtf8(table))).toInt();
    }
};

TEST_P(StockStationsTest, StationsIssuingAndReceivingAtOnceLeaveTheCountExact)
{
    // Three stations each try to issue 5 of the 20 buckets ten times while a
    // fourth receives 2 at a time.
    const QList<QStringList> outputs =
        run({moving("out", 10, 5), moving("out", 10, 5), moving("out", 10, 5), moving("in", 10, 2)});
    // The first three outputs come from the issuing stations, and the fourth from the receiving
    // one.
    test::Attempts issued;
    for (int i = 0; i < 3; ++i)
        issued.add(outputs.at(i));
    test::Attempts received;
    received.add(outputs.at(3));
    EXPECT_TRUE(issued.other.isEmpty()) << issued.other.join('\n').toStdString();
    EXPECT_TRUE(received.other.isEmpty()) << received.other.join('\n').toStdString();
    for (const QString& m : issued.refusals())
        EXPECT_EQ(m, "桶装水库存数量不足了");
    // Each of the ten receipts either booked or was reported busy; none was refused.
    EXPECT_EQ(received.ok, 10 - int(received.busy.size()));
    EXPECT_GE(issued.ok, 4);  // the first 20 at least

    EXPECT_EQ(booked("出库明细表"), issued.ok * 5);
    EXPECT_EQ(booked("入库明细表"), received.ok * 2);
    // The count on hand must reconcile exactly with every booked line, in both directions.
    EXPECT_EQ(onHand(), 20 + received.ok * 2 - issued.ok * 5);
    EXPECT_GE(onHand(), 0);
    // Every document got a number of its own.
    EXPECT_EQ(QSet<QString>(issued.numbers.begin(), issued.numbers.end()).size(), issued.ok);
    EXPECT_EQ(QSet<QString>(received.numbers.begin(), received.numbers.end()).size(), received.ok);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(distinct 出库单号) from 出库明细表")).toInt(), issued.ok);
}

TEST_P(StockStationsTest, AStationKilledDuringReceiptsLeavesOnlyWholeDocuments)
{
    // The seed goes into the trace, so a failing run names the delays it used.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    for (int k = 0; k < 3; ++k) {
        // A document count far beyond what can finish keeps the station writing 40-line documents
        // until it is killed.
        auto station = start(moving("in", 100000, 1, 40));
        // Waits for the station's first output, so each kill lands while it is writing.
        ASSERT_TRUE(station->waitForReadyRead(60000));
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 200));
        station->kill();
        ASSERT_TRUE(station->waitForFinished(60000));
    }
    const Rows documents = db().select(QStringLiteral("select 入库单号, count(*) as c from 入库明细表 group by 入库单号"));
    ASSERT_GT(documents.size(), 0);
    for (int i = 0; i < documents.size(); ++i)
        EXPECT_EQ(documents.value(i, "c").toInt(), 40) << documents.value(i, 0).toString().toStdString();
    // On hand equals the 20 seeded plus every received unit that was booked.
    EXPECT_EQ(onHand(), 20 + booked("入库明细表"));
    if (GetParam() == Engine::Sqlite) {
        EXPECT_EQ(db().scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    }
}

TS_BOTH_ENGINES(StockStationsTest);

} // namespace
} // namespace ts
