/*
 * Drives the main window's order board through its widgets against a test database and a held
 * clock, with messages captured rather than shown. Each test builds order lines with the fixture's
 * helper, constructs and shows a Tmain for the current login, then checks the grid, the figures,
 * the buttons and what the operator would be told. Operations and forms are stubbed by registering
 * callbacks on the window, so the tests record what would open instead of opening it.
 */
#include "app/Umain.h"
#include "app/Umain_board.h"
#include "session/app_context.h"
#include "orders/order_basket.h"
#include "orders/order_entry.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace ts {
namespace {

using namespace ts::test;

class BoardFormTest : public FormTest {
protected:
    // Adds one order line under the given document number plus any other columns, and returns the
    // id the builder gives back.
    qint64 line(const QString& document, QVariantMap columns = {})
    {
        columns.insert(QStringLiteral("单据编号"), document);
        return test::addOrderLine(db(), columns);
    }
    LoginValues& login() { return LoginValues::current(); }

    // Lines take today from this clock; a line dated the day before falls outside the board's day.
    HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(8, 0))};
};

TEST_P(BoardFormTest, TheBoardShowsTodayAndFollowsEveryCommittedOrder)
{
    line("202612110001", {{"发货完毕", true}, {"已发数量", 2}});
    line("", {{"客户姓名", "无单号"}});
    line("202612100001", {{"购物日期", "2026-12-10"}});
    Tmain w(login());
    w.show();
    DataGrid* grid = w.board()->grid();
    // Of the three lines, only the numbered line of today reaches the grid.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->title("时间"), "订水时间");
    EXPECT_EQ(grid->footerText("数量"), "2");
    EXPECT_EQ(grid->footerText("单据编号"), "合计：");
    // The figures count every line of the day, as the board's own sums do not.
    EXPECT_EQ(w.board()->figure("今日订水"), "4  桶");
    EXPECT_EQ(w.board()->figure("未送桶数"), "2  桶");
    // Clicking the figure's label only informs the operator; the captured messages show exactly
    // what was said.
    QTest::mouseClick(child<QLabel>(w, "今日订水"), Qt::LeftButton);
    EXPECT_EQ(messages.informations, QStringList{"此数量不包含预约明日送水桶数！！"});

    // An order taken in any window appears without anyone asking.
    addWarehouse(db(), "一号库");
    addProduct(db(), {{"产品名称", "矿泉水"}, {"单价", Money::yuan(2).toVariant()}});
    addStock(db(), "一号库", "矿泉水", 10);
    OrderDraft d;
    d.basketKey = OrderBasket::newKey();
    d.name = "新客";
    d.address = "东街1号";
    d.warehouse = "一号库";
    OrderBasket basket(db(), d.basketKey);
    Money rate;
    OrderEntry entry(db(), login());
    ASSERT_TRUE(entry.addProduct(basket, "矿泉水", 0, {}, d.paymentMethod, &rate));
    ASSERT_TRUE(entry.confirm(d).outcome);
    // Read again once the confirmation has returned, never inside it.
    EXPECT_EQ(grid->rowCount(), 1);
    // The row count is still 1 right after confirm returns, and reaches 2 only once events are
    // processed, so the board refreshes after the confirmation and not during it.
    QTRY_COMPARE(grid->rowCount(), 2);
    // The operator stays on the line he was on; the new order comes below.
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(w.board()->figure("未送桶数"), "2  桶");  // 矿泉水 has no type 水 here
}

TEST_P(BoardFormTest, ColoursFollowTheStateWhenShown)
{
    line("202612110001");
    line("202612110002", {{"收款方式", "预付款"}, {"交款完毕", true}, {"发货完毕", true}, {"回单登记", "否"}});
    // The colour setting is stored as off before the window is built, so the box starts unchecked.
    db().run("update 颜色显示 set 需要颜色=:f", {{"f", false}});
    Tmain w(login());
    w.show();
    DataGrid* grid = w.board()->grid();
    auto* box = child<QCheckBox>(w, "需要颜色显示");
    ASSERT_FALSE(box->isChecked());
    QModelIndex first = grid->view()->model()->index(0, 0);
    EXPECT_FALSE(first.data(Qt::BackgroundRole).value<QColor>().isValid());
    // Clicking the box both writes the setting back and recolours the rows at once.
    box->click();
    EXPECT_TRUE(db().scalar("select 需要颜色 from 颜色显示").toBool());
    first = grid->view()->model()->index(0, 0);
    EXPECT_EQ(first.data(Qt::BackgroundRole).value<QColor>(), QColor(166, 202, 240));
    EXPECT_EQ(grid->view()->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 255));
}

TEST_P(BoardFormTest, OperationsCheckTheLineThenOpenTheirForm)
{
    line("202612110001", {{"发货完毕", true}, {"已发数量", 2}});
    line("202612110002", {{"收款方式", "预付款"}, {"交款完毕", true}});
    Tmain w(login());
    w.show();
    QAction* deliver = w.action("toolbar/发货");
    // The action stays disabled until line forms are registered for it.
    EXPECT_FALSE(deliver->isEnabled());

    QStringList opened;
    auto opener = [&](QWidget*, const QVariantMap& line, const QString& entry) {
        opened << entry + ":" + line.value("单据编号").toString();
    };
    w.registerLineForm("Tfahuo", opener);
    w.registerLineForm("Ttuidan", opener);
    EXPECT_TRUE(deliver->isEnabled());
    DataGrid* grid = w.board()->grid();

    grid->setCurrentRow(0);
    // Row 0 is already delivered, so only a message comes and no form is opened.
    deliver->trigger();
    EXPECT_EQ(messages.informations, QStringList{"已经发货完毕了"});
    grid->setCurrentRow(1);
    deliver->trigger();
    EXPECT_EQ(opened, QStringList{"发货:202612110002"});

    // 退款 of a prepaid order goes to its deletion after saying so.
    messages.clear();
    opened.clear();
    w.registerLineForm("Ttuikuan", opener);
    w.board()->operate("退款");
    EXPECT_EQ(messages.informations, QStringList{"预付款定单请直接删除订单"});
    EXPECT_EQ(opened, QStringList{"删除订货单:202612110002"});
}

TEST_P(BoardFormTest, TheFilterPanelOpensWithinTheScreen)
{
    Tmain w(login());
    w.show();
    auto* toggle = child<QPushButton>(w, "显示查询条件");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(child<QWidget>(w, "查询条件")->isVisible());
    EXPECT_EQ(toggle->text(), "隐藏查询条件");
    // The least size the layout allows with the panel open must still fit a 1024 by 768 screen.
    const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
    EXPECT_LE(least.width(), 1024);
    EXPECT_LE(least.height(), 768 - 40);  // the title bar and the task bar
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(child<QWidget>(w, "查询条件")->isVisible());
    EXPECT_EQ(toggle->text(), "显示查询条件");
}

TEST_P(BoardFormTest, APrintOfOneOrderWantsAnOrder)
{
    Tmain w(login());
    w.show();
    QTest::mouseClick(child<QPushButton>(w, "单张打印"), Qt::LeftButton);
    // With no order lines there is no current order, so only the message appears.
    EXPECT_EQ(messages.informations, QStringList{"请先选择订水单据！！"});
}

TEST_P(BoardFormTest, ARecordingPlaysFromTheLineOrItsCall)
{
    line("202612110001", {{"录音文件", "录音文件\\k1.wav"}});
    line("202612110002");
    line("202612110003");
    insertRow(db(), "来电历史记录表", {{"订单编号", "202612110002"}, {"录音文件", "录音文件\\k2.wav"}}, "编号");
    Tmain w(login());
    w.show();
    auto* play = child<QPushButton>(w, "录音重放");
    EXPECT_FALSE(play->isEnabled());
    QStringList played;
    // Until a player is set, the replay button stays disabled.
    w.board()->setPlayer([&](const QString& file) { played << file; }, [] {});
    ASSERT_TRUE(play->isEnabled());
    for (int row = 0; row < 3; ++row) {
        w.board()->grid()->setCurrentRow(row);
        QTest::mouseClick(play, Qt::LeftButton);
    }
    const QDir dir(programDir());
    EXPECT_EQ(played, (QStringList{dir.filePath("录音文件/k1.wav"), dir.filePath("录音文件/k2.wav")}));
    EXPECT_EQ(messages.informations,
              (QStringList{"订单里没有录音录音文件，历史来电里找到了录音文件", "该通话没有被录音"}));
}

TEST_P(BoardFormTest, TheCallLogButtonIsTheMenuEntry)
{
    Tmain w(login());
    w.show();
    auto* calls = child<QPushButton>(w, "历史来电记录");
    EXPECT_FALSE(calls->isEnabled());
    int opened = 0;
    // The button follows whether a form is registered under this name.
    w.registerForm("Tlaidian_jilu", [&](QWidget*) { ++opened; });
    ASSERT_TRUE(calls->isEnabled());
    QTest::mouseClick(calls, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    LoginValues barred = login();
    // Applying changed rights for entry 6 disables the button again.
    barred.rights[6] = "1111111111011";
    w.applyRights(barred);
    EXPECT_FALSE(calls->isEnabled());
}

TEST_P(BoardFormTest, TimersStartAsTheSettingsSayAndRunTheirWork)
{
    struct Case {
        int ahead;
        const char* smsUser;
        bool booking;
        bool sms;
    };
    // The first case has no minutes ahead and no SMS user, the second has both, so Timer3 and
    // Timer4 follow the booking setting and Timer_duanxin follows the SMS account.
    for (const Case c : {Case{0, "", false, false}, Case{10, "station", true, true}}) {
        SCOPED_TRACE(c.ahead);
        db().run("delete from 预约设置");
        db().run("delete from 短信帐户");
        insertRow(db(), "预约设置", {{"提前分钟", c.ahead}, {"间隔分钟", 5}});
        insertRow(db(), "短信帐户", {{"用户名", c.smsUser}});
        Tmain w(login());
        int overdue = 0;
        w.setTimerWork("Timer2", [&] { ++overdue; });
        w.show();
        EXPECT_TRUE(w.timer("Timer2")->isActive());
        EXPECT_TRUE(w.timer("Timer5")->isActive());
        EXPECT_EQ(w.timer("Timer3")->isActive(), c.booking);
        EXPECT_EQ(w.timer("Timer4")->isActive(), c.booking);
        EXPECT_EQ(w.timer("Timer_duanxin")->isActive(), c.sms);
        if (c.booking) {
            // An interval of 5 minutes becomes 5 × 60000 = 300000 ms.
            EXPECT_EQ(w.timer("Timer4")->interval(), 5 * 60000);
        }
        // Timer2 runs its work once within 5 seconds and is then no longer active.
        EXPECT_TRUE(QTest::qWaitFor([&] { return overdue == 1; }, 5000));
        EXPECT_FALSE(w.timer("Timer2")->isActive());
    }
}

TEST_P(BoardFormTest, BatchDeliveryMarksTheUndeliveredLinesOfTheDay)
{
    line("202612110001", {{"配送工", "张三"}});
    line("202612110002", {{"配送工", "李四"}});
    line("202612100001", {{"购物日期", "2026-12-10"}});
    Tmain w(login());
    w.show();
    QTest::mouseClick(child<QPushButton>(w, "成批发货"), Qt::LeftButton);
    // Only today's two undelivered lines are marked; the earlier day's line is left as it was.
    EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 发货完毕=:t", {{"t", true}}).toInt(), 2);
    EXPECT_EQ(db().scalar("select sum(已发数量) from 产品销售开票").toInt(), 4);
    EXPECT_EQ(w.board()->figure("今日送水"), "4  桶");
}

TEST_P(BoardFormTest, ARefreshKeepsTheCurrentLineAndAFilterSaysWhatItHides)
{
    const qint64 first = line("202612110001");
    line("202612110002", {{"交款完毕", true}, {"发货完毕", true}});
    line("202612110003");
    Tmain w(login());
    w.show();
    DataGrid* grid = w.board()->grid();
    ASSERT_EQ(grid->rowCount(), 3);
    QWidget* note = child<QWidget>(w, "筛选条件");
    EXPECT_FALSE(note->isVisible());

    // The current line is chosen by its id, so the check after the refresh does not depend on
    // which row it ends up in.
    grid->setCurrentRow(grid->findRow("id", first));
    line("202612110004");
    w.board()->refresh();
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->value(grid->currentRow(), "id").toLongLong(), first);

    // A filter that leaves one line says so, with the way back.
    child<QRadioButton>(w, "已发货已收款")->setChecked(true);
    w.board()->search();
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(child<QLabel>(w, "筛选说明")->text(), "当前只显示：已发货已收款");
    // The note's button clears the filter, selects 全部 again and hides the note.
    QTest::mouseClick(child<QPushButton>(note, "显示今日全部订单"), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(child<QRadioButton>(w, "全部")->isChecked());
}

TS_BOTH_ENGINES(BoardFormTest);

} // namespace
} // namespace ts
