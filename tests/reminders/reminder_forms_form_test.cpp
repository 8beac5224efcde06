// The reminder windows from the main window's entries and timers: the
// settings and the repeating check they steer, the overdue list and its
// export, the booking and cleaning reminders (a second tick refreshes the
// open one, a tick during a write waits for it), and a booking released from
// the booking list.

#include "app/Umain.h"
#include "app/Ureminder_wiring.h"
#include "reminders/Uweidingshi_chaoshi_kehu.h"
#include "reminders/Uyuyue_xinxi.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace ts {
namespace {

using namespace ts::test;

// Turns a UTF-8 literal into a QString, so the Chinese entry, widget, table and message names
// below compare as text with what the windows and the database hold.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class ReminderFormsTest : public FormTest {
protected:
    // The main window is built only after the base fixture is set up; if that step skipped or
    // failed fatally, no window is made and TearDown resets an empty pointer.
    void SetUp() override
    {
        FormTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        main_ = std::make_unique<Tmain>();
        // Every test reaches the reminder windows through this wired window's menu entries and
        // timers, so the wiring must happen before any trigger or tick.
        wireReminderForms(*main_);
    }
    void TearDown() override
    {
        // The main window and its timers are destroyed before the base fixture tears down.
        main_.reset();
        FormTest::TearDown();
    }
    // A real left mouse click, so the button's clicked signal runs its handler just as it would
    // for an operator.
    static void click(QWidget* form, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(form, u(button)), Qt::LeftButton);
    }
    static void picture(QWidget* w, const QString& name)
    {
        // With no TONGSHUI_SCREENSHOTS folder set, the helper returns at once and the run takes no
        // pictures.
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        // The 50 ms wait runs the event loop so the window paints before it is grabbed.
        QTest::qWait(50);
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    void trigger(const char* entry)
    {
        QAction* action = main_->action(u(entry));
        // An ASSERT in a helper returns only from the helper, not from the test; a missing entry
        // fails with its name instead of calling through a null pointer.
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
    }
    void tick(const char* timer)
    {
        QTimer* t = main_->timer(QString::fromLatin1(timer));
        ASSERT_NE(t, nullptr) << timer;
        // Emits the timer's timeout directly and synchronously, so the check runs now whether or
        // not the timer is active and without waiting out its interval.
        QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection);
    }
    // Writes the three settings rows without the settings window; as the later tests show, a 0 is
    // how a switched-off reminder is stored. The updates have no where clause, so every row of
    // each table gets the value.
    void setSettings(int overdueDays, int bookingMinutes, int interval, int cleaningDays)
    {
        db().run(u("update 未订水提醒天数 set 超时天数=:d"), {{"d", overdueDays}});
        db().run(u("update 预约设置 set 提前分钟=:m,间隔分钟=:i"), {{"m", bookingMinutes}, {"i", interval}});
        db().run(u("update 饮水机清洗提醒 set 天数=:d"), {{"d", cleaningDays}});
    }

    // Every time comparison counts from this held moment: with 30 minutes ahead, a booking at
    // 14:30 (15 minutes on) is due and one at 09:00 the next day is not.
    HeldClock clock_{QDateTime(QDate(2026, 3, 10), QTime(14, 15, 0))};
    std::unique_ptr<Tmain> main_;
};

TEST_P(ReminderFormsTest, TheSettingsAreSavedAndTheRepeatingCheckFollowsThem)
{
    // Overdue and cleaning reminders off; bookings 30 minutes ahead, checked every 10 minutes.
    setSettings(0, 30, 10, 0);
    QTimer* timer4 = main_->timer(QStringLiteral("Timer4"));
    // Timer4 starts at 10 minutes (10 × 60000 ms) so the test can see a save change it to 5
    // minutes and leave it running.
    timer4->setInterval(10 * 60000);
    timer4->start();
    withModal([&] { trigger("提醒设置"); }, [&](QWidget* form) {
        auto* overdue = child<QGroupBox>(form, u("订水超时提醒"));
        auto* booking = child<QGroupBox>(form, u("预约提醒"));
        auto* cleaning = child<QGroupBox>(form, u("饮水机清洗提醒"));
        EXPECT_FALSE(child<QCheckBox>(overdue, u("登陆提醒"))->isChecked());
        // The overdue days field is hidden while its box is unticked, yet it shows 60 even though
        // 0 is stored.
        EXPECT_FALSE(child<QLineEdit>(overdue, u("超过"))->isVisible());
        EXPECT_EQ(child<QLineEdit>(overdue, u("超过"))->text(), u("60"));
        EXPECT_TRUE(child<QCheckBox>(booking, u("启用提醒"))->isChecked());
        EXPECT_TRUE(child<QLineEdit>(booking, u("间隔"))->isVisible());

        child<QCheckBox>(overdue, u("登陆提醒"))->setChecked(true);
        EXPECT_TRUE(child<QLineEdit>(overdue, u("超过"))->isVisible());
        child<QLineEdit>(overdue, u("超过"))->setText(u("30"));
        child<QCheckBox>(overdue, u("包含从未订水的客户"))->setChecked(true);
        // An interval of 0 with the booking reminder on is refused on save.
        child<QLineEdit>(booking, u("间隔"))->setText(u("0"));
        child<QCheckBox>(cleaning, u("登陆提醒"))->setChecked(true);
        child<QLineEdit>(cleaning, u("提前"))->setText(u("1"));
        click(form, "设置");
        EXPECT_EQ(messages.informations.last(), u("间隔时间不能设置为0分钟！！"));
        // Refused: not even the first group was written.
        EXPECT_EQ(db().scalar(u("select 超时天数 from 未订水提醒天数")).toInt(), 0);

        child<QLineEdit>(booking, u("间隔"))->setText(u("5"));
        picture(form, u("TFtixing_shezhi"));
        click(form, "设置");
        EXPECT_EQ(messages.informations.last(), u("设置完毕！！"));
    });
    // Checked after the modal window has closed: all three groups were written by the second,
    // accepted save.
    EXPECT_EQ(db().scalar(u("select 超时天数 from 未订水提醒天数")).toInt(), 30);
    EXPECT_TRUE(db().scalar(u("select 包含未订水 from 未订水提醒天数")).toBool());
    EXPECT_EQ(db().scalar(u("select 间隔分钟 from 预约设置")).toInt(), 5);
    EXPECT_EQ(db().scalar(u("select 天数 from 饮水机清洗提醒")).toInt(), 1);
    // The saved 5-minute interval reaches the running timer as 5 × 60000 ms.
    EXPECT_EQ(timer4->interval(), 5 * 60000);
    EXPECT_TRUE(timer4->isActive());

    withModal([&] { trigger("提醒设置"); }, [&](QWidget* form) {
        // Unticking the booking reminder stores 0 minutes ahead and stops Timer4.
        child<QCheckBox>(child<QGroupBox>(form, u("预约提醒")), u("启用提醒"))->setChecked(false);
        click(form, "设置");
    });
    EXPECT_EQ(db().scalar(u("select 提前分钟 from 预约设置")).toInt(), 0);
    EXPECT_FALSE(timer4->isActive());
}

TEST_P(ReminderFormsTest, TheOverdueCheckFromTheMenuSaysWhyItShowsNothingElseListsAndExports)
{
    // With the overdue days still unset, the entry opens nothing and only asks for the setting
    // first.
    trigger("超时订水客户提醒");
    EXPECT_EQ(messages.informations.last(), u("请先进行未订水超时设置！！"));
    setSettings(30, 0, 10, 0);
    // A last order on 1 March is 9 days before the held 10 March, well inside 30 days, so nobody
    // is overdue.
    addCustomer(db(), {{u("客户姓名"), u("近来订过")}, {u("最后订水时间"), u("2026-03-01")}});
    trigger("超时订水客户提醒");
    EXPECT_EQ(messages.informations.last(), u("未发现超时未订水客户！！"));

    // 5 January is more than 30 days back, so this customer is listed; the window opens beside the
    // main one, not modally.
    addCustomer(db(), {{u("客户姓名"), u("久未订水")}, {u("手工编码"), u("007")}, {u("最后订水时间"), u("2026-01-05")}});
    trigger("超时订水客户提醒");
    auto* form = FormRegistry::instance().get<TFweidingshi_chaoshi_kehu>();
    ASSERT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->windowTitle(), u("未订水超时客户查看---未订水超过30天以上的客户"));
    ASSERT_EQ(form->grid()->rowCount(), 1);
    EXPECT_EQ(form->grid()->text(0, u("客户姓名")), u("久未订水"));
    EXPECT_EQ(form->grid()->title(u("id")), u("自动编号"));
    picture(form, u("TFweidingshi_chaoshi_kehu"));

    // The export goes into the fixture's folder; only that a non-empty file appears is checked,
    // not its contents.
    const QString path = QDir(dir_.path()).filePath(u("未订水客户资料.xlsx"));
    EXPECT_TRUE(form->exportTo(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
    form->close();
}

TEST_P(ReminderFormsTest, TheBookingReminderShowsDueBookingsAndASecondTickOnlyRefreshesIt)
{
    setSettings(0, 30, 10, 0);
    // 14:30 is inside the 30 minutes after the held 14:15; the next morning's booking is outside.
    addOrderLine(db(), {{u("客户姓名"), u("下午预约")}, {u("是否预约"), true}, {u("预约时间"), u("2026-03-10 14:30:00")}});
    addOrderLine(db(), {{u("客户姓名"), u("明天预约")}, {u("是否预约"), true}, {u("预约时间"), u("2026-03-11 09:00:00")}});
    // Timer3 opens the reminder modally; the checks run while it is up.
    withModal([&] { tick("Timer3"); }, [&](QWidget* form) {
        EXPECT_EQ(form->objectName(), u("TFyuyue_tixing"));
        EXPECT_EQ(form->windowTitle(),
                  u("预约提醒,默认显示预约时间大于现在时间，并且小于30分钟之内的预约数据。"));
        auto* grid = child<DataGrid>(form, u("预约提醒"));
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->text(0, u("客户姓名")), u("下午预约"));
        picture(form, u("TFyuyue_tixing"));
        // 14:40 is also within the window, so a refresh must show two rows.
        addOrderLine(db(), {{u("客户姓名"), u("刚刚预约")}, {u("是否预约"), true},
                            {u("预约时间"), u("2026-03-10 14:40:00")}});
        // A Timer4 tick while the reminder is open refreshes that same window instead of stacking
        // another.
        tick("Timer4");
        // The same window, its rows read again; no second one on top.
        EXPECT_EQ(QApplication::activeModalWidget(), form);
        EXPECT_EQ(grid->rowCount(), 2);
    });
    // Delivered since: the menu's 预约提醒查询 shows the last check without it.
    db().run(u("update 产品销售开票 set 发货完毕=:yes"), {{"yes", true}});
    // Every line is now marked delivered, so the query from the menu lists none.
    withModal([&] { trigger("预约提醒查询"); }, [&](QWidget* form) {
        EXPECT_EQ(child<DataGrid>(form, u("预约提醒"))->rowCount(), 0);
    });
}

TEST_P(ReminderFormsTest, TheCleaningReminderWaitsForAWriteInProgressToEnd)
{
    // Only the cleaning reminder is on, 1 day ahead.
    setSettings(0, 0, 10, 1);
    addCustomer(db(), {{u("客户姓名"), u("今天洗机")}, {u("下次洗机时间"), u("2026-03-10")}, {u("洗机频率"), 30}});
    // An open transaction stands for a write in progress; the Timer5 tick opens no window while it
    // lasts.
    auto tx = std::make_unique<Transaction>(db());
    tick("Timer5");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    tx->commit();
    tx.reset();
    // After the commit, the reminder appears later through the event loop, so a watcher polls
    // every 50 ms for the modal window.
    bool shown = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The shown flag keeps the checks to a single run if the watcher fires again before the
        // window has closed.
        if (!modal || shown)
            return;
        shown = true;
        EXPECT_EQ(modal->objectName(), u("TFyinshuiji_qingxi_tixing"));
        EXPECT_EQ(modal->windowTitle(), u("需要清洗饮水机的客户"));
        auto* grid = child<DataGrid>(modal, u("需要清洗饮水机的客户"));
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->title(u("备用1")), u("备注"));
        picture(modal, u("TFyinshuiji_qingxi_tixing"));
        // Closing the modal window ends its own event loop, so qWaitFor can return.
        modal->close();
    });
    watcher.start(50);
    // Up to 4 seconds for the deferred reminder to appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 4000));
}

TEST_P(ReminderFormsTest, ABookingIsReleasedFromTheListAfterTheQuestionAndADeliveredOneIsRefused)
{
    addWarehouse(db(), u("一号库"));
    // Stock of 10 is what remains after the booking below took its 2 (12 before, 10 after).
    addStock(db(), u("一号库"), u("桶装水"), 10);
    // Totals as if the booking below was the customer's one order: quantity 2, amount 20, one
    // order.
    const qint64 customer = addCustomer(db(), {{u("订水总数量"), 2}, {u("订水总金额"), money("20").toVariant()},
                                               {u("订水总次数"), 1}});
    addOrderLine(db(), {{u("客户编号"), customer}, {u("客户姓名"), u("王五")}, {u("是否预约"), true},
                        {u("时间"), u("2026-03-10 09:00:00")}, {u("预约时间"), u("2026-03-11 09:00:00")},
                        {u("库房名称"), u("一号库")}, {u("售前库存"), 12}, {u("售后库存"), 10}});
    addOrderLine(db(), {{u("单据编号"), u("202603100002")}, {u("客户姓名"), u("已送达")}, {u("是否预约"), true},
                        {u("时间"), u("2026-03-10 10:00:00")}, {u("发货完毕"), true}, {u("已发数量"), 2}});
    // Entered on 9 March; with 日期从 ticked, only the two lines from the held day are listed.
    addOrderLine(db(), {{u("单据编号"), u("202603090001")}, {u("客户姓名"), u("昨天的")}, {u("是否预约"), true},
                        {u("时间"), u("2026-03-09 10:00:00")}});

    trigger("预约信息");
    auto* form = FormRegistry::instance().get<TFyuyue_xinxi>();
    ASSERT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_FALSE(form->grid()->isOpen());
    child<QCheckBox>(form, u("日期从"))->setChecked(true);
    click(form, "查询");
    ASSERT_EQ(form->grid()->rowCount(), 2);
    // The 数量 footer sums the listed lines to 4.
    EXPECT_EQ(form->grid()->footerText(u("数量")), u("4"));
    picture(form, u("TFyuyue_xinxi"));

    form->grid()->setCurrentRow(form->grid()->findRow(u("客户姓名"), u("已送达")));
    // A delivered line is refused before any question is asked.
    click(form, "解除预约");
    EXPECT_EQ(messages.informations.last(), u("此单已经发货完毕，不能解除预约，您可以先进行退货后再进行解除预约"));
    EXPECT_TRUE(messages.questions.isEmpty());

    form->grid()->setCurrentRow(form->grid()->findRow(u("客户姓名"), u("王五")));
    // Answering no to the question leaves both rows in place.
    messages.expectQuestion(u("确实要解除预约吗？"), false);
    click(form, "解除预约");
    EXPECT_EQ(form->grid()->rowCount(), 2);
    messages.expectQuestion(u("确实要解除预约吗？"), true);
    click(form, "解除预约");
    ASSERT_EQ(form->grid()->rowCount(), 1);
    EXPECT_EQ(form->grid()->text(0, u("客户姓名")), u("已送达"));
    // The released line's 2 go back into stock: 10 becomes 12.
    EXPECT_EQ(db().scalar(u("select 数量 from 库存总表")).toInt(), 12);
    // The customer's quantity total of 2 falls to 0.
    EXPECT_EQ(db().scalar(u("select 订水总数量 from 客户资料 where id=:id"), {{"id", customer}}).toInt(), 0);
    // The message caption is the company's short name followed by a fixed suffix.
    EXPECT_EQ(messages.captions.last(), u("rivodaz").prepend(LoginValues::current().companyShortName));
    form->close();
}

TS_BOTH_ENGINES(ReminderFormsTest);

} // namespace
} // namespace ts
