/*
 * Drives the staff windows through Qt Test as an operator would: it shows a list or report form,
 * clicks its buttons and types into child widgets found by object name. Modal editors are handled
 * through withModal, whose second lambda receives the dialog that the first lambda's action opens.
 * Results are checked in the grids and also straight in the test database through db(). No message
 * box is shown: the fixture's messages object records their texts and captions and hands out
 * queued answers to questions. Each TEST_P runs once for every parameter that TS_BOTH_ENGINES
 * instantiates.
 */
#include "app/Umain.h"
#include "orders/Uchengpi_xiugai_ticheng.h"
#include "orders/Upeisongyuan_add.h"
#include "orders/Upeisongyuan_list.h"
#include "app/Ustaff_wiring.h"
#include "orders/Uticheng_mingxi.h"
#include "orders/Uyewuyuan_guanli.h"
#include "orders/Uyewuyuan_ticheng.h"
#include "orders/workers.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/test_db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace ts {
namespace {

using namespace ts::test;

class StaffFormTest : public FormTest {};

// Walks the add editor by keyboard. Return moves focus from the name field to the phone field,
// then to the vehicle field, then to the confirm button. Only Return on that button saves the
// worker and closes the editor.
TEST_P(StaffFormTest, AWorkerIsAddedThroughTheListWithTheEnterKey)
{
    Tpeisongyuan_list list;
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The list starts empty, so the single row checked after the editor closes can only be the one
    // just added.
    EXPECT_EQ(list.grid()->rowCount(), 0);

    withModal([&] { QTest::mouseClick(list.findChild<QPushButton*>("新建"), Qt::LeftButton); },
              [&](QWidget* editor) {
                  EXPECT_EQ(editor->windowTitle(), "配送员管理");
                  ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
                  auto* name = editor->findChild<QLineEdit*>("员工姓名");
                  auto* phone = editor->findChild<QLineEdit*>("联系电话");
                  auto* vehicle = editor->findChild<QLineEdit*>("所用车辆");
                  auto* commission = editor->findChild<QComboBox*>("配送提成");
                  ASSERT_TRUE(name && phone && vehicle && commission);
                  // The commission choice has exactly two entries. Picking index 1 makes the
                  // grid's commission column show that entry's text afterwards.
                  EXPECT_EQ(commission->count(), 2);
                  EXPECT_EQ(commission->itemText(0), "否");
                  EXPECT_EQ(commission->itemText(1), "是");
                  commission->setCurrentIndex(1);
                  name->setFocus();
                  // Test key events carry ASCII only; Chinese arrives as an input method would put it.
                  name->insert("张三");
                  QTest::keyClick(name, Qt::Key_Return);
                  EXPECT_EQ(editor->focusWidget(), phone);
                  QTest::keyClicks(phone, "13800000001");
                  QTest::keyClick(phone, Qt::Key_Return);
                  EXPECT_EQ(editor->focusWidget(), vehicle);
                  vehicle->insert("三轮车");
                  QTest::keyClick(vehicle, Qt::Key_Return);
                  auto* ok = editor->findChild<QPushButton*>("确定");
                  EXPECT_EQ(editor->focusWidget(), ok);
                  // Nothing is saved by walking through the inputs.
                  EXPECT_EQ(db().scalar("select count(*) from 员工列表").toInt(), 0);
                  QTest::keyClick(ok, Qt::Key_Return);
                  EXPECT_FALSE(editor->isVisible());
              });

    EXPECT_TRUE(messages.informations.isEmpty());
    // After a successful save the list reloads without any information message, and each typed
    // value lands in its own grid column.
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->text(0, "姓名"), "张三");
    EXPECT_EQ(list.grid()->text(0, "电话"), "13800000001");
    EXPECT_EQ(list.grid()->text(0, "所用车辆"), "三轮车");
    EXPECT_EQ(list.grid()->text(0, "配送提成"), "是");

    // The same name again is refused and the editor stays open for a fix.
    withModal([&] { QTest::mouseClick(list.findChild<QPushButton*>("新建"), Qt::LeftButton); },
              [&](QWidget* editor) {
                  // Only the name is typed, and it matches the existing row. The refusal comes as
                  // an information message, and the editor stays visible until cancel closes it so
                  // that withModal can return.
                  editor->findChild<QLineEdit*>("员工姓名")->insert("张三");
                  QTest::mouseClick(editor->findChild<QPushButton*>("确定"), Qt::LeftButton);
                  EXPECT_TRUE(editor->isVisible());
                  QTest::mouseClick(editor->findChild<QPushButton*>("取消"), Qt::LeftButton);
              });
    EXPECT_EQ(messages.informations, QStringList{"已有重复的配送员姓名！！"});
    EXPECT_EQ(list.grid()->rowCount(), 1);
}

TEST_P(StaffFormTest, DeletingAsksFirstAndCancelKeepsTheRow)
{
    // One worker is in the table before the list opens, so row 0 is the row the delete button acts
    // on.
    addWorker(db(), "李四", {{"配送提成", "否"}});
    // A vendor's title, as the start-up sets it, so the caption cannot be
    // told apart from the short-company-name captions of other lists by luck.
    const QString title = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("清泉rivodaz2010");
    // Answers are queued in order. The first question is answered no, so the first click keeps the
    // row. The second is answered yes, so the second click deletes it.
    messages.expectQuestion("确实要删除吗？", false);
    messages.expectQuestion("确实要删除吗？", true);
    Tpeisongyuan_list list;
    list.show();
    list.grid()->setCurrentRow(0);
    auto* remove = list.findChild<QPushButton*>("删除");
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(list.grid()->rowCount(), 1);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(list.grid()->rowCount(), 0);
    EXPECT_EQ(messages.questions, (QStringList{"确实要删除吗？", "确实要删除吗？"}));
    // Both questions carry the application name set above as their caption.
    EXPECT_EQ(messages.captions, QStringList(2, "清泉rivodaz2010"));
    // Only EXPECT checks run between the rename and this restore, so the original name is put back
    // even when one of them fails.
    QCoreApplication::setApplicationName(title);
    EXPECT_EQ(db().scalar("select count(*) from 员工列表").toInt(), 0);
}

TEST_P(StaffFormTest, ADatabaseFailureIsShownNotThrown)
{
    // With the table gone, the list's load, the editor's save and the reload after the editor
    // closes all fail with a database error.
    db().exec("drop table 员工列表");
    Tpeisongyuan_list list;
    list.show();
    // The failed load leaves an empty grid instead of throwing out of the constructor or show.
    EXPECT_EQ(list.grid()->rowCount(), 0);
    // The operator reads the program's words; the engine's go to the log.
    ASSERT_EQ(messages.errors, QStringList{databaseErrorText()});
    withModal([&] { QTest::mouseClick(list.findChild<QPushButton*>("新建"), Qt::LeftButton); },
              [&](QWidget* editor) {
                  editor->findChild<QLineEdit*>("员工姓名")->insert("张三");
                  QTest::mouseClick(editor->findChild<QPushButton*>("确定"), Qt::LeftButton);
                  // The failed save leaves the editor open with what was typed.
                  EXPECT_TRUE(editor->isVisible());
              });
    // Load, save, and the reload after the editor closed each report theirs.
    EXPECT_EQ(messages.errors, QStringList(3, databaseErrorText()));
    EXPECT_TRUE(messages.informations.isEmpty());
}

TEST_P(StaffFormTest, SalespersonIsRenamedThroughItsEditor)
{
    // One salesperson exists, so row 0 is selected before the change button opens the editor
    // prefilled with that name.
    addSalesperson(db(), "周");
    TFyewuyuan_guanli list;
    list.show();
    list.grid()->setCurrentRow(0);
    withModal([&] { QTest::mouseClick(list.findChild<QPushButton*>("修改"), Qt::LeftButton); },
              [&](QWidget* editor) {
                  EXPECT_EQ(editor->windowTitle(), "业务员信息添加");
                  auto* name = editor->findChild<QLineEdit*>("业务员姓名");
                  EXPECT_EQ(name->text(), "周");
                  name->setText("周一");
                  QTest::mouseClick(editor->findChild<QPushButton*>("确定"), Qt::LeftButton);
              });
    // Renaming keeps a single row whose name column shows the new name, and no information message
    // is raised.
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->text(0, "姓名"), "周一");
    EXPECT_TRUE(messages.informations.isEmpty());
}

TEST_P(StaffFormTest, BatchChangeBySubDistrict)
{
    // The region lists only its first sub-district. The second customer sits in a sub-district the
    // region does not list, so only the first customer matches the chosen pair.
    addRegion(db(), "东区", {"东一"});
    addCustomer(db(), {{"客户姓名", "甲"}, {"客户地区", "东区"}, {"小区域", "东一"}, {"提成", 0}});
    addCustomer(db(), {{"客户姓名", "乙"}, {"客户地区", "东区"}, {"小区域", "东二"}, {"提成", 0}});
    TFchengpi_xiugai_ticheng form;
    form.show();
    auto* group = form.findChild<QGroupBox*>("按客户区域");
    ASSERT_TRUE(group);
    auto* district = group->findChild<QComboBox*>("一级区域");
    auto* sub = group->findChild<QComboBox*>("二级区域");
    auto* rate = group->findChild<QLineEdit*>("送水提成");
    // The rate field starts at "0", and the sub-district combo stays empty until a district is
    // chosen.
    EXPECT_EQ(rate->text(), "0");
    EXPECT_EQ(sub->count(), 0);
    district->setCurrentText("东区");
    // After the district is set, the chosen sub-district is expected at index 1, so one entry
    // comes before it in the combo.
    EXPECT_EQ(sub->findText("东一"), 1);
    sub->setCurrentText("东一");
    rate->setText("1.5");
    QTest::mouseClick(group->findChild<QPushButton*>("修改"), Qt::LeftButton);
    EXPECT_EQ(messages.informations, QStringList{"设置完毕"});
    // The typed 1.5 is expected as Money::fromUnits(15000) for the matching customer, while the
    // other customer's rate stays zero.
    EXPECT_EQ(Money::fromVariant(db().scalar("select 提成 from 客户资料 where 客户姓名='甲'")), Money::fromUnits(15000));
    EXPECT_TRUE(Money::fromVariant(db().scalar("select 提成 from 客户资料 where 客户姓名='乙'")).isZero());
}

TEST_P(StaffFormTest, ReportsShowTheirLinesAndSums)
{
    // Adds two unsettled lines, one on each of two days, for the worker and a customer whose
    // salesperson is set. Each line has 2 units and a 0.15 commission.
    const qint64 c = addCustomer(db(), {{"客户姓名", "甲"}, {"业务员", "周"}});
    for (const char* day : {"2026-12-01", "2026-12-02"})
        db().exec("insert into 产品销售开票 (单据编号,购物日期,产品名称,数量,配送工,客户编号,客户姓名,提成,交款完毕) "
                  "values ('1',:day,'桶装水',2,'张三',:c,'甲',0.15,:settled)",
                  {{"day", day}, {"c", c}, {"settled", false}});

    Tticheng_mingxi detail;
    detail.showWorker("张三", QDate(2026, 12, 1), QDate(2026, 12, 2));
    detail.show();
    EXPECT_EQ(detail.findChild<QLabel*>("配送员")->text(), "张三");
    EXPECT_EQ(detail.grid()->rowCount(), 2);
    // The detail covers both days, so the footer sums both commissions: 0.15 + 0.15 = 0.3.
    EXPECT_EQ(detail.grid()->footerText("提成"), "0.3");

    TFyewuyuan_ticheng report;
    report.show();
    // Without a date filter the totals hold one salesperson row, with a purchased quantity of 2 +
    // 2 = 4.
    ASSERT_EQ(report.totals()->rowCount(), 1);
    EXPECT_EQ(report.totals()->footerText("客户购买数量"), "4");
    // Filtering from the second day onward leaves only the second line, so the quantity drops to
    // 2.
    report.findChild<QCheckBox*>("按时间")->setChecked(true);
    report.findChild<QDateEdit*>("起始日期")->setDate(QDate(2026, 12, 2));
    report.findChild<QDateEdit*>("到")->setDate(QDate(2026, 12, 31));
    QTest::mouseClick(report.findChild<QPushButton*>("查询"), Qt::LeftButton);
    EXPECT_EQ(report.totals()->footerText("客户购买数量"), "2");
    // Selecting the salesperson's totals row fills the lines grid with that salesperson's lines
    // inside the filter.
    report.totals()->setCurrentRow(0);
    ASSERT_EQ(report.lines()->rowCount(), 1);
    EXPECT_EQ(report.lines()->text(0, "购物日期"), "2026-12-02");
}

TEST_P(StaffFormTest, MenuEntriesOpenTheStaffWindows)
{
    // Every rights string is made only of '1' characters. With these, the three staff menu entries
    // are expected to exist and be enabled after wireStaffForms.
    LoginValues login;
    login.rights = QStringList(9, QString(31, QLatin1Char('1')));
    Tmain main(login);
    wireStaffForms(main);
    for (const char* entry : {"配送员工管理", "业务员管理", "业务员业绩情况"}) {
        QAction* a = main.action(QString::fromUtf8(entry));
        ASSERT_TRUE(a) << entry;
        EXPECT_TRUE(a->isEnabled()) << entry;
    }
    // Wiring also registers each staff form's class name in FormRegistry.
    for (const char* name : {"Tpeisongyuan_list", "Tpeisongyuan_add", "Tticheng_mingxi", "TFyewuyuan_ticheng",
                             "TFchengpi_xiugai_ticheng", "TFyewuyuan_guanli", "TFyewuyuan_add"})
        EXPECT_TRUE(FormRegistry::instance().has(QString::fromUtf8(name))) << name;
    // Triggering the menu entry opens the worker list modally, and the list is recognised by its
    // object name.
    withModal([&] { main.action("配送员工管理")->trigger(); },
              [&](QWidget* w) { EXPECT_EQ(w->objectName(), "Tpeisongyuan_list"); });
}

// Instantiates every TEST_P above once per parameter the macro supplies.
TS_BOTH_ENGINES(StaffFormTest);

} // namespace
} // namespace ts
