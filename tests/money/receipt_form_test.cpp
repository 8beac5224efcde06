/*
 * Drives the receipt form Tshoukuan and the main window's board through widgets found by object
 * name, then checks what a click leaves in the database. SetUp files one depot: warehouse 一号库 with
 * 桶装水 and 矿泉水, worker 张三 with commission, customer 王老五, and two order lines (3 of water due 30, a
 * dispenser due 150), so the form opens on 180. The clock is held at 2026-12-11 16:00. The form
 * tests call prepare() with the document and a mode, then show the form and wait for it to be
 * exposed before reading widgets. messages.informations collects the information dialogs that were
 * raised.
 */
#include "app/Umain.h"
#include "app/Umain_board.h"
#include "app/Umoney_wiring.h"
#include "money/Ushoukuan.h"
#include "orders/Ufahuo.h"
#include "widgets/data_grid.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace ts {
namespace {

using namespace ts::test;

const QString kDoc = QStringLiteral("202612110001");

class ReceiptFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The first id addDepot returns is the customer the order lines are filed for.
        customer_ = addDepot(db(), {QStringLiteral("一号库"),
                                    {{"桶装水"}, {"矿泉水"}},
                                    {{"张三", {{"配送提成", "是"}}}},
                                    {QVariantMap{{"客户姓名", "王老五"}, {"联系地址", "城东路1号"}}}})
                        .first();
        // water_ keeps the water line's id for the checks on 回桶名称 and 实付票数.
        water_ = addOrderLine(db(), {{"客户编号", customer_}, {"数量", 3}, {"应付货款", money("30").toVariant()}});
        addOrderLine(db(), {{"客户编号", customer_}, {"产品名称", "饮水机"}, {"产品类型", "饮水机"}, {"数量", 1},
                            {"应付货款", money("150").toVariant()}});
    }
    // Saves a screenshot only when TONGSHUI_SCREENSHOTS names a folder; otherwise it does nothing.
    static void look(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (!folder.isEmpty())
            w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(16, 0))};
    qint64 customer_ = 0;
    qint64 water_ = 0;
};

TEST_P(ReceiptFormTest, TakesTheCashWithTheEmptiesTyped)
{
    Tshoukuan form;
    form.prepare(kDoc, QStringLiteral("收款"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    look(&form, QStringLiteral("Tshoukuan_order"));

    // 180 = 30 for the water line + 150 for the dispenser.
    EXPECT_EQ(child<QLineEdit>(form, "应收货款")->text(), "180");
    EXPECT_EQ(child<QLineEdit>(form, "客户姓名")->text(), "王老五");
    EXPECT_TRUE(child<QRadioButton>(form, "现金")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(form, "预付款回单")->isVisibleTo(&form));
    EXPECT_FALSE(child<QGroupBox>(form, "水票跟踪快速通道")->isVisibleTo(&form));
    EXPECT_EQ(child<QComboBox>(form, "库房名称")->currentText(), "一号库");
    // The proposed empties equal the water line's quantity of 3; the dispenser line gets 0.
    EXPECT_EQ(child<QSpinBox>(form, "空桶入库0")->value(), 3);
    EXPECT_EQ(child<QSpinBox>(form, "空桶入库1")->value(), 0);

    // Typing 2 instead of the proposed 3 shows that the form stores what is typed.
    child<QSpinBox>(form, "空桶入库0")->setValue(2);
    // The returned buckets' product is picked from the list, not typed.
    auto* back = child<QComboBox>(form, "回桶名称0");
    EXPECT_FALSE(back->isEditable());
    EXPECT_EQ(back->currentText(), "桶装水");
    const QString other = QStringLiteral("矿泉水");
    ASSERT_GE(back->findText(other), 0);
    back->setCurrentText(other);
    child<QComboBox>(form, "送水工")->setCurrentText("张三");
    QTest::mouseClick(child<QPushButton>(form, "收款"), Qt::LeftButton);
    // An empty list means the receipt went through without a dialog; the join shows any dialog
    // that did come.
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join("|").toStdString();
    EXPECT_FALSE(form.isVisible());
    // Both lines are paid, and the ledger holds the full 180 as one 送水收款 amount.
    EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 交款完毕=:yes", {{"yes", true}}).toInt(), 2);
    EXPECT_EQ(Money::fromVariant(db().scalar("select 金额 from 费用登记表 where 资金名称='送水收款'")), money("180"));
    // The buckets that came back are booked as what they are.
    EXPECT_EQ(db().scalar("select 数量 from 空桶库存表 where 产品名称=:p", {{"p", other}}).toInt(), 2);
    EXPECT_EQ(db().scalar("select 回桶名称 from 产品销售开票 where id=:id", {{"id", water_}}).toString(), other);
}

TEST_P(ReceiptFormTest, TicketsWithTrackedNumbersAndARefusal)
{
    // Only A1 is known to 水票跟踪, so B7 is refused when 收款 is pressed.
    insertRow(db(), "水票跟踪", {{"水票号码", "A1"}});
    Tshoukuan form;
    form.prepare(kDoc, QStringLiteral("收票"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(child<QRadioButton>(form, "水票")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(form, "水票跟踪快速通道")->isVisible());
    child<QCheckBox>(form, "水票跟踪")->setChecked(true);
    auto* number = child<QLineEdit>(form, "水票号码");
    for (const char* n : {"A1", "B7"}) {
        number->setText(n);
        QTest::mouseClick(child<QPushButton>(form, "添加"), Qt::LeftButton);
    }
    look(&form, QStringLiteral("Tshoukuan_tickets"));
    QTest::mouseClick(child<QPushButton>(form, "收款"), Qt::LeftButton);
    // The whole receipt is refused on B7: the form stays open and no line is paid.
    EXPECT_EQ(messages.informations, QStringList{"水票编号：B7没有销售过或者销售后使用过"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 交款完毕=:yes", {{"yes", true}}).toInt(), 0);

    // The bad number taken off the list, the receipt goes through.
    auto* list = child<QListWidget>(form, "水票号码列表");
    // Row 1 is B7, the second number added.
    list->setCurrentRow(1);
    QTest::mouseClick(child<QPushButton>(form, "删除"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(form, "收款"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(db().scalar("select 单据编号 from 水票跟踪 where 水票号码='A1'").toString(), kDoc);
    // A1 now carries the document, and the water line's 实付票数 equals its quantity of 3.
    EXPECT_EQ(db().scalar("select 实付票数 from 产品销售开票 where id=:id", {{"id", water_}}).toInt(), 3);
}

TEST_P(ReceiptFormTest, APrepaidSlipOffersOnlyItsOwnMethod)
{
    // Every line becomes prepaid and already paid, with the slip not yet registered, as the 预付回单
    // mode expects.
    db().run("update 产品销售开票 set 收款方式='预付款',交款完毕=:yes,回单登记='否'", {{"yes", true}});
    Tshoukuan form;
    form.prepare(kDoc, QStringLiteral("预付回单"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const char* hidden : {"现金", "水票", "签单", "使用水卡"})
        EXPECT_FALSE(child<QRadioButton>(form, hidden)->isVisibleTo(&form)) << hidden;
    EXPECT_TRUE(child<QRadioButton>(form, "预付款回单")->isChecked());
    QTest::mouseClick(child<QPushButton>(form, "收款"), Qt::LeftButton);
    // Both lines' 回单登记 turn to 是.
    EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 回单登记='是'").toInt(), 2);
}

// The board's entries open the forms on the selected order once wired.
TEST_P(ReceiptFormTest, TheBoardOpensBothFormsOnTheSelectedOrder)
{
    // wireMoneyForms connects the toolbar actions to the forms, and row 0 of the board grid picks
    // the order they open on.
    Tmain w(LoginValues::current());
    wireMoneyForms(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.board()->grid()->setCurrentRow(0);

    bool cardChosen = false;
    // withModal triggers the action and hands the modal form to the check while it is open: 卡付款
    // must open the receipt form with the card chosen and 180 due.
    withModal([&] { w.action("toolbar/卡付款")->trigger(); },
              [&](QWidget* form) {
                  EXPECT_EQ(form->objectName(), "Tshoukuan");
                  cardChosen = child<QRadioButton>(form, "使用水卡")->isChecked();
                  EXPECT_EQ(child<QLineEdit>(form, "应收货款")->text(), "180");
              });
    EXPECT_TRUE(cardChosen);

    QString customer;
    // 发货 opens Tfahuo on the same order, which is recognised here by its customer name.
    withModal([&] { w.action("toolbar/发货")->trigger(); },
              [&](QWidget* form) {
                  EXPECT_EQ(form->objectName(), "Tfahuo");
                  customer = child<QLineEdit>(form, "客户姓名")->text();
              });
    EXPECT_EQ(customer, "王老五");
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join("|").toStdString();
}

TS_BOTH_ENGINES(ReceiptFormTest);

} // namespace
} // namespace ts
