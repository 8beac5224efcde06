// Many unpaid lines paid in cash at once from the board's list.

#include "buckets/empty_stock.h"
#include "money/batch_receipt.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

using test::addOrderLine;
using test::money;

// All receipts in these tests book empties into this warehouse.
const QString kWarehouse = QStringLiteral("一号库");
// The settlement date is written as this day, and the empties are booked at this exact time.
const QDateTime kAt(QDate(2026, 12, 12), QTime(15, 30));

class BatchReceiptTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Without a database from the base setup the warehouse cannot be added, so setup stops
        // here.
        if (!db_)
            return;
        test::addWarehouse(db(), kWarehouse);
    }

    // Every call uses the same warehouse, handler and time, so the results differ only by the ids
    // passed.
    BatchReceipt::Result settle(const QList<qint64>& ids)
    {
        return BatchReceipt(db()).settle(ids, kWarehouse, QStringLiteral("张三"), kAt);
    }
    QVariantMap lineRow(qint64 id)
    {
        // Reads one line's payment columns into a map keyed by column name.
        return db().select(QStringLiteral("select 交款完毕,收款方式,实付货款,结算日期,回桶名称,欠款 from 产品销售开票 "
                                          "where id=:id"),
                           {{QStringLiteral("id"), id}})
            .map(0);
    }
    int count(const QString& table)
    {
        // The table name is joined into the SQL, so only the literals written in these tests are
        // passed.
        return db().scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }
};

// Cash water and a cash dispenser are settled; an IOU waits for its
// settlement, and a line paid since the board listed it is not paid twice.
TEST_P(BatchReceiptTest, SettlesCashLinesOnceAndBooksEmptiesOfWaterOnly)
{
    // Water due 28.5 and still fully owed; settling it pays 28.5, clears the debt and books 3
    // empties.
    const qint64 water = addOrderLine(db(), {{"单据编号", "202612110001"}, {"数量", 3},
                                             {"应付货款", money("28.5").toVariant()}, {"欠款", money("28.5").toVariant()}});
    // A dispenser line of type 饮水机 is paid in cash but brings back no empties.
    const qint64 dispenser = addOrderLine(db(), {{"单据编号", "202612110001"}, {"产品名称", "饮水机"},
                                                 {"产品类型", "饮水机"}, {"数量", 1},
                                                 {"应付货款", money("300").toVariant()}});
    // A 签单 line is not cash and is skipped.
    const qint64 iou = addOrderLine(db(), {{"单据编号", "202612110002"}, {"收款方式", "签单"}});
    // A line already paid keeps its amount and date and counts among the 2 skipped.
    const qint64 paid = addOrderLine(db(), {{"单据编号", "202612110003"}, {"交款完毕", true},
                                            {"实付货款", money("20").toVariant()}, {"结算日期", "2026-12-11"}});

    const BatchReceipt::Result r = settle({water, dispenser, iou, paid});
    ASSERT_TRUE(r.outcome.ok) << r.outcome.message.toStdString();
    EXPECT_EQ(r.settled, 2);
    EXPECT_EQ(r.skipped, 2);

    for (qint64 id : {water, dispenser}) {
        const QVariantMap row = lineRow(id);
        EXPECT_TRUE(row.value("交款完毕").toBool());
        EXPECT_EQ(row.value("收款方式").toString(), QStringLiteral("现金"));
        EXPECT_EQ(row.value("结算日期").toString(), QStringLiteral("2026-12-12"));
        // An empty Money is zero, so the debt is cleared.
        EXPECT_EQ(Money::fromVariant(row.value("欠款")), Money());
    }
    EXPECT_EQ(Money::fromVariant(lineRow(water).value("实付货款")), money("28.5"));
    EXPECT_EQ(lineRow(water).value("回桶名称").toString(), QStringLiteral("桶装水"));
    EXPECT_EQ(Money::fromVariant(lineRow(dispenser).value("实付货款")), money("300"));
    EXPECT_TRUE(lineRow(dispenser).value("回桶名称").isNull());
    EXPECT_FALSE(lineRow(iou).value("交款完毕").toBool());
    EXPECT_EQ(lineRow(iou).value("收款方式").toString(), QStringLiteral("签单"));
    EXPECT_EQ(Money::fromVariant(lineRow(paid).value("实付货款")), money("20"));
    EXPECT_EQ(lineRow(paid).value("结算日期").toString(), QStringLiteral("2026-12-11"));

    // One ledger row per settled line; sorting by `开票id` puts water first because it was inserted
    // first.
    const Rows ledger = db().select(QStringLiteral("select 资金名称,金额,经手人,时间,资金类型,录入类型,单据编号,开票id "
                                                   "from 费用登记表 order by 开票id"));
    ASSERT_EQ(ledger.size(), 2);
    const struct {
        qint64 line;
        const char* amount;
    } expected[] = {{water, "28.5"}, {dispenser, "300"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ledger.text(i, "资金名称"), QStringLiteral("送水收款"));
        EXPECT_EQ(Money::fromVariant(ledger.value(i, "金额")), money(expected[i].amount));
        EXPECT_EQ(ledger.text(i, "经手人"), QStringLiteral("张三"));
        EXPECT_EQ(ledger.text(i, "时间"), QStringLiteral("2026-12-12"));
        EXPECT_EQ(ledger.text(i, "资金类型"), QStringLiteral("收入"));
        EXPECT_EQ(ledger.text(i, "录入类型"), QStringLiteral("业务生成"));
        EXPECT_EQ(ledger.text(i, "单据编号"), QStringLiteral("202612110001"));
        EXPECT_EQ(ledger.value(i, "开票id").toLongLong(), expected[i].line);
    }

    const Rows back = db().select(QStringLiteral("select 产品名称,数量,库房名称,订水单据编号,销售开票id,操作员,时间 "
                                                 "from 空桶入库明细表"));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.text(0, "产品名称"), QStringLiteral("桶装水"));
    EXPECT_EQ(back.value(0, "数量").toInt(), 3);
    EXPECT_EQ(back.text(0, "库房名称"), kWarehouse);
    EXPECT_EQ(back.text(0, "订水单据编号"), QStringLiteral("202612110001"));
    EXPECT_EQ(back.value(0, "销售开票id").toLongLong(), water);
    EXPECT_EQ(back.text(0, "时间"), QStringLiteral("2026-12-12 15:30:00"));
    // The empties stock of the warehouse rises by the water line's 3 units, while the dispenser
    // adds none.
    EXPECT_EQ(emptyStock::count(db(), QStringLiteral("桶装水"), kWarehouse), 3);
    EXPECT_EQ(emptyStock::count(db(), QStringLiteral("饮水机"), kWarehouse), 0);

    // The same list again settles nothing more.
    const BatchReceipt::Result again = settle({water, dispenser, iou, paid});
    EXPECT_EQ(again.settled, 0);
    // All four lines are already paid or not cash, so the receipt fails without writing anything.
    EXPECT_EQ(again.skipped, 4);
    EXPECT_FALSE(again.outcome.ok);
    EXPECT_EQ(again.outcome.message, QStringLiteral("所选单据没有可以成批收款的现金单据"));
    // A second click on lines another station has just paid is told so.
    const BatchReceipt::Result twice = settle({water, dispenser});
    // With only lines that this receipt itself paid, the message changes to say they are already
    // paid.
    EXPECT_FALSE(twice.outcome.ok);
    EXPECT_EQ(twice.outcome.message, QStringLiteral("已经收款完毕，不能再收款了"));
    // No second ledger entry and no second batch of empties are booked.
    EXPECT_EQ(count(QStringLiteral("费用登记表")), 2);
    EXPECT_EQ(emptyStock::count(db(), QStringLiteral("桶装水"), kWarehouse), 3);
}

TEST_P(BatchReceiptTest, WithoutAWarehouseNothingIsWritten)
{
    const qint64 id = addOrderLine(db());
    // A null warehouse name makes the receipt refuse before any line is touched.
    const BatchReceipt::Result r = BatchReceipt(db()).settle({id}, QString(), QStringLiteral("张三"), kAt);
    EXPECT_FALSE(r.outcome.ok);
    EXPECT_EQ(r.outcome.message, QStringLiteral("库房名称不能为空！！"));
    EXPECT_FALSE(lineRow(id).value("交款完毕").toBool());
    EXPECT_EQ(count(QStringLiteral("费用登记表")), 0);
}

// The engine refuses the third line's update: the two lines before it, their
// money and their empties are all undone with it.
TEST_P(BatchReceiptTest, AFailureOnALaterLineUndoesTheWholeReceipt)
{
    QList<qint64> ids;
    // Four lines, each with its own document number, all unpaid cash lines that settle would pay.
    for (int i = 0; i < 4; ++i)
        ids << addOrderLine(db(), {{"单据编号", QStringLiteral("20261211000%1").arg(i + 1)}});
    // The id of the third line is built into the trigger's condition.
    const QString failing = QString::number(ids.at(2));
    // SQLite aborts from inside a before-update trigger; PostgreSQL needs a trigger function first
    // and then the trigger that calls it.
    if (db().engine() == Engine::Sqlite) {
        db().run(QStringLiteral("create trigger fail_line before update on 产品销售开票 when new.id = ") + failing
                 + QStringLiteral(" begin select raise(abort, 'injected failure'); end"));
    } else {
        db().run(QStringLiteral("create function fail_line() returns trigger language plpgsql as $f$ begin "
                                "if new.id = ") + failing
                 + QStringLiteral(" then raise exception 'injected failure'; end if; return new; end $f$"));
        db().run(QStringLiteral("create trigger fail_line before update on 产品销售开票 for each row "
                                "execute function fail_line()"));
    }
    // The error reaches the caller, and the checks that follow show that nothing from the first
    // two lines remains.
    EXPECT_THROW(settle(ids), DbError);
    for (qint64 id : ids)
        EXPECT_FALSE(lineRow(id).value("交款完毕").toBool());
    EXPECT_EQ(count(QStringLiteral("费用登记表")), 0);
    EXPECT_EQ(count(QStringLiteral("空桶入库明细表")), 0);
    EXPECT_EQ(emptyStock::count(db(), QStringLiteral("桶装水"), kWarehouse), 0);
}

} // namespace

// The suite is instantiated outside the anonymous namespace, so it runs on both engines.
TS_BOTH_ENGINES(BatchReceiptTest);

} // namespace ts
