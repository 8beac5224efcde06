// The batch receipt from the board, and an IOU found in the query and repaid.

#include "app/Umain.h"
#include "app/Umain_board.h"
#include "app/Uwiring.h"
#include "money/Uchengpi_shoukuan.h"
#include "money/Uhuankuan_chaxun.h"
#include "money/Uhuankuan_huanpiao.h"
#include "app/Uiou_wiring.h"
#include "money/Uqiandan_chaxun.h"
#include "money/batch_receipt.h"
#include "money/iou.h"
#include "orders/Uxiaoshou.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace ts {
namespace {

using namespace ts::test;

// Each test starts with one warehouse and the clock held on 2026-12-11.
class IouFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        if (!db_)
            return;
        // This one warehouse is the batch receipt's default for empty buckets.
        addWarehouse(db(), QStringLiteral("一号库"));
    }
    // With TONGSHUI_SCREENSHOTS=<folder> the window as the test left it.
    static void picture(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (!folder.isEmpty())
            w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    // Reads an order line's 收款方式 by its id.
    QString method(qint64 id)
    {
        return db().scalar(QStringLiteral("select 收款方式 from 产品销售开票 where id=:id"), {{"id", id}}).toString();
    }
    // Reads an order line's 交款完毕 by its id.
    bool paid(qint64 id)
    {
        return db().scalar(QStringLiteral("select 交款完毕 from 产品销售开票 where id=:id"), {{"id", id}}).toBool();
    }

    // The IOU query's start date is counted back from this held day.
    HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(16, 0))};
};

TEST_P(IouFormTest, TheBoardsBatchReceiptSettlesTheShownCashLines)
{
    // No 收款方式 is given; the batch receipt settles this line as cash.
    const qint64 cash = addOrderLine(db(), {{"单据编号", "202612110001"}, {"客户姓名", "甲"}});
    // An IOU line: listed, but not settled by the batch receipt.
    const qint64 iou = addOrderLine(db(), {{"单据编号", "202612110002"}, {"客户姓名", "乙"}, {"收款方式", "签单"}});
    // Already paid, so it is not listed at all.
    addOrderLine(db(), {{"单据编号", "202612110003"}, {"交款完毕", true}});
    Tmain main;
    wireIouForms(main);
    main.show();
    auto* button = child<QPushButton>(main.board(), "成批收款");
    ASSERT_TRUE(button->isEnabled());
    withModal([&] { button->click(); },
              [&](QWidget* w) {
                  auto* form = qobject_cast<TFchengpi_shoukuan*>(w);
                  ASSERT_NE(form, nullptr);
                  QTreeWidget* list = form->list();
                  // Only the two unpaid lines appear.
                  ASSERT_EQ(list->topLevelItemCount(), 2);
                  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("202612110001"));
                  EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("20"));
                  EXPECT_EQ(child<QComboBox>(form, "空桶放入库房")->currentText(), QStringLiteral("一号库"));
                  QTest::mouseClick(child<QPushButton>(form, "全部选中"), Qt::LeftButton);
                  // checkedIds gives the ids in list order.
                  EXPECT_EQ(form->checkedIds(), (QList<qint64>{cash, iou}));
                  picture(form, QStringLiteral("TFchengpi_shoukuan"));
                  QTest::mouseClick(child<QPushButton>(form, "收款"), Qt::LeftButton);
                  EXPECT_FALSE(form->isVisible());
              });
    // An introduction, then a note that one line was skipped as not cash, then the closing
    // message.
    EXPECT_EQ(messages.informations,
              (QStringList{BatchReceipt::introText(), "有1行已经收过款或者不是现金付款，没有收款", "收款完毕"}));
    EXPECT_TRUE(paid(cash));
    EXPECT_FALSE(paid(iou));
    // The IOU keeps 签单 as its method.
    EXPECT_EQ(method(iou), QStringLiteral("签单"));
    // The board lists what is still unpaid.
    EXPECT_EQ(main.board()->grid()->rowCount(), 1);
}

TEST_P(IouFormTest, TheOrderFormShowsTheCustomersIous)
{
    const qint64 c = addCustomer(db(), {{"客户姓名", "王五"}});
    // A second customer whose name starts with 王五 as well, to show that IOUs are chosen by id and
    // not by name.
    const qint64 other = addCustomer(db(), {{"客户姓名", "王五六"}});
    const QVariantMap iou{{"客户编号", c}, {"客户姓名", "王五"}, {"收款方式", "签单"}, {"签单数", 2}};
    addOrderLine(db(), iou);
    // Two IOUs of 2 each for the same customer.
    addOrderLine(db(), iou);
    addOrderLine(db(), {{"客户编号", other}, {"客户姓名", "王五六"}, {"收款方式", "签单"}, {"签单数", 1}});
    Tmain main;
    wireForms(main);
    auto* form = FormRegistry::instance().get<Txiaoshou>();
    // prepare(c) loads the customer, and with it the IOU detail button.
    form->prepare(c);
    form->show();
    auto* detail = child<QPushButton>(form, "签单查看详细");
    ASSERT_TRUE(detail->isVisible());
    ASSERT_TRUE(detail->isEnabled());
    withModal([&] { detail->click(); },
              [&](QWidget* w) {
                  auto* query = qobject_cast<Tqiandan_chaxun*>(w);
                  ASSERT_NE(query, nullptr);
                  // By the customer's id: the other 王五… is not among them.
                  EXPECT_EQ(query->list()->topLevelItemCount(), 2);
                  // 2 + 2 = 4; the other customer's 1 is not counted.
                  EXPECT_EQ(child<QLabel>(query, "签单桶数合计")->text(), QStringLiteral("4"));
                  // The from-date is 1825 days before the held day.
                  EXPECT_EQ(child<QDateEdit>(query, "时间从")->date(), QDate(2026, 12, 11).addDays(-1825));
              });
    // Closes the order form.
    form->reject();
}

TEST_P(IouFormTest, AnIouFoundInTheQueryIsRepaidInMoney)
{
    const qint64 c = addCustomer(db(), {{"客户姓名", "王五"}});
    // Even with 交款完毕 set, a 签单 line is still listed as an IOU. Each line owes 18.5.
    const QVariantMap columns{{"客户编号", c}, {"客户姓名", "王五"}, {"收款方式", "签单"}, {"交款完毕", true},
                              {"签单数", 2}, {"应付货款", money("18.5").toVariant()}};
    const qint64 first = addOrderLine(db(), columns);
    const qint64 second = addOrderLine(db(), columns);
    // Registered so that the query's button can open the repayment window.
    FormRegistry::instance().add<TFhuankuan_huanpiao>();
    Tqiandan_chaxun query;
    query.show();
    // Filters by the name fragment "王" and a from-date of 12-01.
    child<QLineEdit>(query, "客户名称")->setText(QStringLiteral("王"));
    child<QDateEdit>(query, "时间从")->setDate(QDate(2026, 12, 1));
    QTest::mouseClick(child<QPushButton>(query, "查询"), Qt::LeftButton);
    ASSERT_EQ(query.list()->topLevelItemCount(), 2);
    EXPECT_EQ(child<QLabel>(query, "签单桶数合计")->text(), QStringLiteral("4"));
    // 18.5 × 2 = 37.
    EXPECT_EQ(child<QLabel>(query, "应收货款合计")->text(), QStringLiteral("37"));
    picture(&query, QStringLiteral("Tqiandan_chaxun"));

    QTest::mouseClick(child<QPushButton>(query, "还款或还票"), Qt::LeftButton);
    // With nothing checked the button only shows an information.
    EXPECT_EQ(messages.informations, QStringList{Ious::nothingCheckedText()});
    messages.clear();

    query.list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    query.list()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    withModal([&] { QTest::mouseClick(child<QPushButton>(query, "还款或还票"), Qt::LeftButton); },
              [&](QWidget* w) {
                  auto* form = qobject_cast<TFhuankuan_huanpiao*>(w);
                  ASSERT_NE(form, nullptr);
                  // Both checked lines are carried into the window.
                  EXPECT_EQ(form->lines()->rowCount(), 2);
                  // No method chosen: nothing asked, nothing written.
                  QTest::mouseClick(child<QPushButton>(form, "确定"), Qt::LeftButton);
                  EXPECT_EQ(messages.informations, QStringList{Ious::noMethodText()});
                  child<QRadioButton>(form, "还款")->setChecked(true);
                  // Choosing 还款 fills the totals: 4 buckets and 37 in money.
                  ASSERT_EQ(form->totals()->rowCount(), 1);
                  EXPECT_EQ(form->totals()->value(0, "数量").toInt(), 4);
                  EXPECT_EQ(Money::fromVariant(form->totals()->value(0, "金额")), money("37"));
                  picture(form, QStringLiteral("TFhuankuan_huanpiao"));
                  // The queued yes confirms the repayment, and the window closes.
                  messages.expectQuestion(QStringLiteral("确实要还款或者还票操作吗？"), true);
                  QTest::mouseClick(child<QPushButton>(form, "确定"), Qt::LeftButton);
                  EXPECT_FALSE(form->isVisible());
              });
    // Exactly one caption, from the single question.
    EXPECT_EQ(messages.captions, QStringList{"澄源rivodaz"});
    // Repaid in money, both lines become 签单还款.
    EXPECT_EQ(method(first), QStringLiteral("签单还款"));
    EXPECT_EQ(method(second), QStringLiteral("签单还款"));
    // The repayment row holds the whole 37.
    EXPECT_EQ(Money::fromVariant(db().scalar("select 金额 from 签单还款明细表")), money("37"));
    // The query ran again: the IOUs are settled.
    EXPECT_EQ(query.list()->topLevelItemCount(), 0);

    // The board's "..." beside 今日还款 lists the day's repayments, every customer's.
    Tmain main;
    wireIouForms(main);
    // Opens the board's list of the day's repayments.
    withModal([&] { QTest::mouseClick(child<QPushButton>(main.board(), "今日还款..."), Qt::LeftButton); },
              [&](QWidget* w) {
                  auto* history = qobject_cast<TFhuankuan_chaxun*>(w);
                  ASSERT_NE(history, nullptr);
                  // The grid shows as many rows as 签单还款明细表 holds.
                  EXPECT_EQ(history->grid()->rowCount(), db().scalar("select count(*) from 签单还款明细表").toInt());
                  EXPECT_GT(history->grid()->rowCount(), 0);
              });
}

TEST_P(IouFormTest, TicketsHandedInByRangeRepayAnIou)
{
    const qint64 c = addCustomer(db(), {{"客户姓名", "赵六"}});
    // An IOU of 数量 3 for 赵六.
    const qint64 line = addOrderLine(db(), {{"客户编号", c}, {"客户姓名", "赵六"}, {"收款方式", "签单"}, {"数量", 3}});
    // The customer holds 10 tickets.
    insertRow(db(), "客户水票总表", {{"客户编号", c}, {"客户名称", "赵六"}, {"产品名称", "桶装水"}, {"还剩数量", 10}});
    // Three tracked tickets bought by 赵六.
    for (const char* n : {"S08", "S09", "S10"})
        insertRow(db(), "水票跟踪", {{"水票号码", n}, {"购买人", "赵六"}});
    TFhuankuan_huanpiao form;
    form.setLines({line});
    form.show();
    child<QRadioButton>(form, "还票")->setChecked(true);
    child<QCheckBox>(form, "水票跟踪")->setChecked(true);
    // S is the prefix put before each number of the range.
    child<QLineEdit>(form, "前缀")->setText("S");
    QTest::mouseClick(child<QPushButton>(form, "添加"), Qt::LeftButton);
    // 添加 with no start or end number only gives this information.
    EXPECT_EQ(messages.informations, QStringList{"请填写起始号码和结束号码"});
    child<QLineEdit>(form, "从")->setText("08");
    child<QLineEdit>(form, "到")->setText("10");
    QTest::mouseClick(child<QPushButton>(form, "添加"), Qt::LeftButton);
    // Each number from 08 to 10 gets the prefix, keeping the two digits as typed.
    EXPECT_EQ(form.numbers(), (QStringList{"S08", "S09", "S10"}));
    picture(&form, QStringLiteral("TFhuankuan_huanpiao_tickets"));
    messages.expectQuestion(QStringLiteral("确实要还款或者还票操作吗？"), true);
    QTest::mouseClick(child<QPushButton>(form, "确定"), Qt::LeftButton);
    EXPECT_EQ(method(line), QStringLiteral("签单还票"));
    // 10 - 3 = 7 tickets left.
    EXPECT_EQ(db().scalar("select 还剩数量 from 客户水票总表").toInt(), 7);
    // The three handed-in tickets get a 消费时间 and count as used.
    EXPECT_EQ(db().scalar("select count(*) from 水票跟踪 where 消费时间 is not null").toInt(), 3);
}

} // namespace

// Instantiates the TEST_P cases of IouFormTest.
TS_BOTH_ENGINES(IouFormTest);

} // namespace ts
