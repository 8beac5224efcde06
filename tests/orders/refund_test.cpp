#include "money/batch_receipt.h"
#include "money/receipts.h"
#include "orders/corrections.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

using test::insertRow;
using test::money;

const QString kDoc = QStringLiteral("202612110001");
const QString kWarehouse = QStringLiteral("一号库");
const QString kWater = QStringLiteral("桶装水");

// Everything a receipt may move besides the order lines: a refund must
// leave each of these exactly as it was before the receipt.
const QStringList kBooks{"空桶入库明细表", "空桶库存表", "欠桶",     "欠桶明细表", "出租桶",
                         "出租桶明细",     "客户水票总表", "水票跟踪", "客户水卡总表", "费用登记表"};

class RefundTest : public test::DbTest {
public:
    using test::DbTest::db;  // for the cases' set-up functions
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        customer_ = test::addDepot(db(), {kWarehouse,
                                          {},
                                          {{"张三", {{"配送提成", "是"}}}},
                                          {QVariantMap{{"客户姓名", "王老五"}, {"积分", money("7").toVariant()}}}})
                        .first();
    }

    // Two delivered lines of one order: 2 buckets at 10 and 3 at 12.5.
    void addOrder(const QString& method)
    {
        for (const auto& [units, due] : {std::pair{2, "20"}, {3, "37.5"}})
            lines_ << test::addOrderLine(db(), {{"单据编号", kDoc},
                                                {"客户编号", customer_},
                                                {"收款方式", method},
                                                {"配送工", "张三"},
                                                {"数量", units},
                                                {"应付货款", money(due).toVariant()},
                                                {"已发数量", units},
                                                {"发货完毕", true}});
    }

    Receipt receiptOf(ReceiptMethod method)
    {
        Receipt r;
        r.document = kDoc;
        r.method = method;
        r.worker = QStringLiteral("张三");
        r.warehouse = kWarehouse;
        r.lines = Receipts(db()).open(kDoc).lines;
        r.operatorName = QStringLiteral("admin");
        return r;
    }

    // The books' rows as text, table by table, in a stable order.
    QStringList books()
    {
        QStringList out;
        for (const QString& table : kBooks) {
            const Rows rows = db().select(QStringLiteral("select * from ") + table);
            QStringList lines;
            for (int i = 0; i < rows.size(); ++i) {
                QStringList cells;
                for (const QString& f : rows.fields())
                    cells << f + QLatin1Char('=') + rows.text(i, f);
                lines << cells.join(QLatin1Char(' '));
            }
            lines.sort();
            out << table + QStringLiteral(": ") + lines.join(QStringLiteral(" | "));
        }
        return out;
    }
    Money points()
    {
        return Money::fromVariant(db().scalar("select 积分 from 客户资料 where id=:id", {{"id", customer_}}));
    }
    QVariantMap line(qint64 id)
    {
        return db()
            .select("select 交款完毕,收款方式,实付货款,实付票数,签单数,回桶数量,回单登记,借桶数,租桶数,欠款,应付货款,"
                    "发货完毕,已发数量 from 产品销售开票 where id=:id",
                    {{"id", id}})
            .map(0);
    }
    // The order's lines as they are settled now, as the refund form lists them.
    QList<qint64> shown()
    {
        const Rows r = corrections::settledLines(db(), kDoc);
        QList<qint64> ids;
        for (int i = 0; i < r.size(); ++i)
            ids << r.value(i, "id").toLongLong();
        return ids;
    }
    Outcome refund() { return corrections::refund(db(), kDoc, shown(), QStringLiteral("admin")); }

    // Each case of a table starts on a database of its own.
    template <class Case>
    void fresh(const Case& c, const QList<Case>& cases)
    {
        if (&c != &cases.first()) {
            TearDown();
            SetUp();
            lines_.clear();
        }
    }

    test::HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(15, 30))};
    qint64 customer_ = 0;
    QList<qint64> lines_;
};

// Whatever way the order was paid and whatever came back with it, the
// refund leaves the books as they were before the receipt, and the lines
// unpaid cash lines that are still delivered.
TEST_P(RefundTest, TheRefundUndoesEverythingTheReceiptWrote)
{
    struct Case {
        const char* name;
        ReceiptMethod method;
        bool tracked = false;
    };
    const QList<Case> cases{
        {"cash with empties, lent and rented buckets", ReceiptMethod::Cash},
        {"tickets with tracked numbers", ReceiptMethod::Tickets, true},
        {"card", ReceiptMethod::Card},
        {"IOU", ReceiptMethod::Iou},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c, cases);
        addOrder(QStringLiteral("现金"));
        insertRow(db(), "客户水卡总表", {{"客户编号", customer_}, {"产品名称", kWater}, {"还剩数量", 9}});
        insertRow(db(), "客户水票总表", {{"客户编号", customer_}, {"产品名称", kWater}, {"还剩数量", 4}});
        for (const char* n : {"A1", "A2"})
            insertRow(db(), "水票跟踪", {{"水票号码", n}, {"购买人编号", customer_}});
        insertRow(db(), "空桶库存表", {{"产品名称", kWater}, {"库房名称", kWarehouse}, {"数量", 6}});
        const QStringList before = books();

        Receipt r = receiptOf(c.method);
        // One line brings 2 empties back; the other lends 1 bucket and
        // rents 1 out against a deposit.
        r.lines[0].emptyBack = 2;
        r.lines[1].lent = 1;
        r.lines[1].rented = 1;
        r.lines[1].deposit = money("30.5");
        if (c.tracked) {
            r.trackTickets = true;
            r.ticketNumbers = {"A1", "A2"};
        }
        const Outcome paid = Receipts(db()).receive(r);
        ASSERT_TRUE(paid) << paid.message.toStdString();
        ASSERT_NE(books(), before);
        EXPECT_EQ(points(), money("64.5"));

        const Outcome o = refund();
        ASSERT_TRUE(o) << o.message.toStdString();
        EXPECT_EQ(o.notices.count(QStringLiteral("单项退款登记完毕，空桶也自动出库了！！")), 2);
        EXPECT_EQ(books(), before);
        EXPECT_EQ(points(), money("7"));
        for (qint64 id : lines_) {
            const QVariantMap l = line(id);
            EXPECT_FALSE(l.value("交款完毕").toBool());
            EXPECT_EQ(l.value("收款方式").toString(), QStringLiteral("现金"));
            EXPECT_EQ(l.value("回单登记").toString(), QStringLiteral("否"));
            for (const char* zero : {"实付票数", "签单数", "回桶数量", "借桶数", "租桶数"})
                EXPECT_EQ(l.value(zero).toInt(), 0) << zero;
            EXPECT_TRUE(Money::fromVariant(l.value("实付货款")).isZero());
            EXPECT_EQ(Money::fromVariant(l.value("欠款")), Money::fromVariant(l.value("应付货款")));
            EXPECT_TRUE(l.value("发货完毕").toBool());
        }
        // Refunded, the order can be paid again.
        EXPECT_TRUE(Receipts(db()).receive(receiptOf(c.method)));
    }
}

// A batch receipt gives no points, so its refund takes none; money booked
// on a day already checked out stays on that day and is reversed today.
TEST_P(RefundTest, PointsAndMoneyComeBackAsTheyWentIn)
{
    addOrder(QStringLiteral("现金"));
    BatchReceipt(db()).settle(lines_, kWarehouse, QStringLiteral("admin"), QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    insertRow(db(), "结帐总表", {{"日期", QStringLiteral("2026-12-10")}, {"总收入", money("57.5").toVariant()}});

    const Outcome o = refund();
    ASSERT_TRUE(o) << o.message.toStdString();
    EXPECT_EQ(points(), money("7"));
    EXPECT_EQ(db().scalar("select count(*) from 空桶入库明细表").toInt(), 0);
    const Rows money = db().select("select 金额,时间,开票id from 费用登记表 order by 编号");
    ASSERT_EQ(money.size(), 4);  // the two receipts kept, two reversals of today
    Money sum;
    for (int i = 0; i < money.size(); ++i)
        sum += Money::fromVariant(money.value(i, "金额"));
    EXPECT_TRUE(sum.isZero());
    EXPECT_TRUE(money.text(0, "时间").startsWith("2026-12-10"));
    EXPECT_TRUE(money.text(3, "时间").startsWith("2026-12-11"));
    EXPECT_EQ(Money::fromVariant(money.value(3, "金额")), test::money("-37.5"));

    // Paid again today and refunded again: today's rows go, and the
    // checked-out day is not reversed a second time.
    ASSERT_TRUE(Receipts(db()).receive(receiptOf(ReceiptMethod::Cash)));
    ASSERT_TRUE(refund());
    EXPECT_EQ(db().scalar("select count(*) from 费用登记表").toInt(), 4);
    EXPECT_TRUE(Money::fromVariant(db().scalar("select sum(金额) from 费用登记表")).isZero());
}

TEST_P(RefundTest, RefusedRefundsWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void(RefundTest&)> setUp;
        QString refusal;
        bool staleList = false;
    };
    const auto settle = [](RefundTest& t) { ASSERT_TRUE(Receipts(t.db()).receive(t.receiptOf(ReceiptMethod::Cash))); };
    const QList<Case> cases{
        {"nothing settled", [](RefundTest&) {}, "此单还未交款！！"},
        {"prepaid",
         [](RefundTest& t) { t.db().run("update 产品销售开票 set 收款方式='预付款',交款完毕=:yes", {{"yes", true}}); },
         "预付款定单请直接删除订单"},
        {"an IOU repaid",
         [&](RefundTest& t) {
             settle(t);
             t.db().run("update 产品销售开票 set 收款方式='签单还款'");
         },
         "此单是签单后还款或还票结清的，请先在还款或还票查询中删除那次还款，再退款！！"},
        {"a lent bucket came back",
         [](RefundTest& t) {
             Receipt r = t.receiptOf(ReceiptMethod::Cash);
             r.lines[0].lent = 2;
             ASSERT_TRUE(Receipts(t.db()).receive(r));
             t.db().run("update 欠桶 set 未还数量=1");
         },
         "此单借出或出租的桶已经有归还记录，请先删除归还记录再退款！！"},
        {"lines settled since the form opened", settle, "此单的收款情况已经被其他操作员改变，请重新打开退款窗口！！", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c, cases);
        addOrder(QStringLiteral("现金"));
        QList<qint64> list = shown();
        c.setUp(*this);
        if (!c.staleList)
            list = shown();
        const QStringList before = books();
        const Rows linesBefore = db().select("select * from 产品销售开票 order by id");
        const Money pointsBefore = points();

        const Outcome o = corrections::refund(db(), kDoc, list, QStringLiteral("admin"));
        EXPECT_FALSE(o);
        EXPECT_EQ(o.message, c.refusal);
        EXPECT_EQ(books(), before);
        EXPECT_EQ(db().select("select * from 产品销售开票 order by id").data(), linesBefore.data());
        EXPECT_EQ(points(), pointsBefore);
    }
}

// An empty-bucket sale is refunded whole: the line goes, its buckets go back
// into the warehouse it sold them from and its money row goes; a sale of
// another kind stays for its own way back.
TEST_P(RefundTest, AnEmptyBucketSaleGoesAndOtherSalesStay)
{
    const auto sale = [&](const char* product, const char* kind, const char* due) {
        return test::addOrderLine(db(), {{"单据编号", kDoc},
                                         {"客户编号", customer_},
                                         {"产品名称", product},
                                         {"销售类型", kind},
                                         {"数量", 4},
                                         {"应付货款", money(due).toVariant()},
                                         {"交款完毕", true},
                                         {"发货完毕", true},
                                         {"库房名称", kWarehouse}});
    };
    const qint64 buckets = sale("桶装水空桶", "空桶销售", "40");
    const qint64 dispenser = sale("饮水机", "饮水机销售", "300");
    insertRow(db(), "空桶库存表", {{"产品名称", kWater}, {"库房名称", kWarehouse}, {"数量", 6}});
    insertRow(db(), "费用登记表", {{"资金名称", "空桶销售"}, {"金额", money("40").toVariant()}, {"单据编号", kDoc},
                                   {"开票id", buckets}, {"时间", "2026-12-11"}, {"资金类型", "收入"},
                                   {"录入类型", "业务生成"}});
    insertRow(db(), "费用登记表", {{"资金名称", "饮水机销售"}, {"金额", money("300").toVariant()},
                                   {"单据编号", kDoc}, {"开票id", dispenser}, {"时间", "2026-12-11"},
                                   {"资金类型", "收入"}, {"录入类型", "业务生成"}});

    const Outcome o = refund();
    ASSERT_TRUE(o) << o.message.toStdString();
    EXPECT_TRUE(db().select("select id from 产品销售开票 where id=:id", {{"id", buckets}}).isEmpty());
    EXPECT_TRUE(line(dispenser).value("交款完毕").toBool());
    EXPECT_EQ(db().scalar("select 数量 from 空桶库存表 where 产品名称=:p", {{"p", kWater}}).toInt(), 10);
    EXPECT_EQ(db().select("select 资金名称 from 费用登记表").texts("资金名称"), QStringList{"饮水机销售"});
    EXPECT_EQ(points(), money("7"));
}

TS_BOTH_ENGINES(RefundTest);

} // namespace
} // namespace ts
