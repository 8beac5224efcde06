// The checkout and month-end windows from the main window's menu and
// toolbar: figures shown, stored, asked before replacing, looked at and
// deleted; a month worked out, stored, looked at and exported.

#include "app/Umain.h"
#include "app/Uclosing_wiring.h"
#include "money/Ujiezhang.h"
#include "money/Ujiezhang_chaxun.h"
#include "money/Uyuejie.h"
#include "money/Uyuejie_chaxun.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ts {
namespace {

using namespace ts::test;

// Widget names, column names and expected texts are written as UTF-8 literals; fromUtf8 turns them
// into QString so that lookups by their Chinese names match.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Seeds one day and the day before it. On 2026-12-11 there is an income of 100 and an expense of
// -30; on 2026-12-10 there is an income of 40. It also adds a product with 20 in stock and an
// order line with 2 delivered. The tests below take their expected figures from these rows.
class ClosingFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Without a database from the base setup there is nothing to seed, so seeding stops here.
        if (!db_)
            return;
        entry("送水收款", true, "100", "2026-12-11 10:00:00");
        entry("送水收款", true, "40", "2026-12-10 10:00:00");
        entry("房租支出", false, "-30", "2026-12-11");
        addProduct(db(), {{u("产品名称"), u("桶装水")}});
        addStock(db(), u("一号库"), u("桶装水"), 20);
        addOrderLine(db(), {{u("已发数量"), 2}});
    }
    // Writes one ledger row into 费用登记表. The income flag picks 收入 or 支出 as the type, and callers
    // pass expenses as negative amounts, so 总支出 shows -30 and not 30.
    void entry(const char* name, bool income, const char* amount, const char* at)
    {
        insertRow(db(), u("费用登记表"),
                  {{u("资金名称"), u(name)},
                   {u("金额"), money(u(amount)).toVariant()},
                   {u("经手人"), u("admin")},
                   {u("时间"), u(at)},
                   {u("资金类型"), income ? u("收入") : u("支出")},
                   {u("录入类型"), u("业务生成")}});
    }
    // Each figure is a QLabel whose object name is its column, so a figure is read by the column
    // it shows.
    static QString figure(QWidget* form, const char* column) { return child<QLabel>(form, u(column))->text(); }
    static void click(QWidget* form, const char* button)
    {
        // Clicks go through QTest, so the button reacts as it would to a user's click.
        QTest::mouseClick(child<QPushButton>(form, u(button)), Qt::LeftButton);
    }
    // With TONGSHUI_SCREENSHOTS=<folder> the window as the test left it.
    static void picture(QWidget* w, const QString& name)
    {
        // With the variable unset or empty no file is written.
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (!folder.isEmpty())
            w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    // Counts rows in 结帐总表, the stored checkout dates.
    int checkouts() { return db().scalar(u("select count(*) from 结帐总表")).toInt(); }

    // Holds the clock at 2026-12-11 16:00, so windows that default to today open on the seeded day
    // and on month 2026/12.
    HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(16, 0))};
};

TEST_P(ClosingFormTest, TheCheckoutShowsTheDayStoresItAndAsksBeforeReplacing)
{
    Tmain main;
    // Connects the closing windows to main's actions before any action is triggered.
    wireClosingForms(main);

    // The first lambda opens the modal window; the second checks and drives it while it is open.
    withModal([&] { main.action(u("toolbar/当日结帐"))->trigger(); }, [&](QWidget* form) {
        EXPECT_EQ(form->objectName(), u("TFjiezhang"));
        EXPECT_EQ(child<QDateEdit>(form, u("结帐日期"))->date(), QDate(2026, 12, 11));
        // Only the income of 12-11 counts: 100, not 140, because the 40 is dated the day before.
        EXPECT_EQ(figure(form, "总收入"), u("100"));
        EXPECT_EQ(figure(form, "总支出"), u("-30"));
        // The balance is income plus the negative expense: 100 + (-30) = 70.
        EXPECT_EQ(figure(form, "收支余额"), u("70"));
        // 房租支出 has no figure of its own, so it is counted under 其他支出.
        EXPECT_EQ(figure(form, "其他支出"), u("-30"));
        // The 2 comes from the 已发数量 of the fixture's order line.
        EXPECT_EQ(figure(form, "今日送水"), u("2"));
        // Another date, its own figures.
        child<QDateEdit>(form, u("结帐日期"))->setDate(QDate(2026, 12, 10));
        // Changing the date recomputes: that day has only the 40 and no deliveries.
        EXPECT_EQ(figure(form, "总收入"), u("40"));
        EXPECT_EQ(figure(form, "今日送水"), u("0"));
        // Set back to 12-11 so that the stored checkout is for the seeded day.
        child<QDateEdit>(form, u("结帐日期"))->setDate(QDate(2026, 12, 11));
        picture(form, u("今日结帐"));
        click(form, "结帐");
        // A successful store closes the window.
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(messages.informations, QStringList{u("结帐完毕！")});
    // One stored date, with one row in 结帐明细表 for the single stock row of 20.
    EXPECT_EQ(checkouts(), 1);
    EXPECT_EQ(db().scalar(u("select count(*) from 结帐明细表")).toInt(), 1);
    // Cleared so the second round's messages are checked on their own.
    messages.clear();

    // Again from the menu: Cancel keeps the stored one, OK replaces it.
    entry("水票销售", true, "50", "2026-12-11 17:00:00");
    // This time the window is opened from the menu. It reads the ledger anew, so the 50 entered at
    // 17:00 shows even though the clock stands at 16:00.
    withModal([&] { main.action(u("今日结帐"))->trigger(); }, [&](QWidget* form) {
        EXPECT_EQ(figure(form, "水票销售"), u("50"));
        // The queued answer false stands for Cancel: the click keeps the window open and stores
        // nothing.
        messages.expectQuestion(u("今日结帐数据已经存在，是否覆盖？"), false);
        click(form, "结帐");
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(messages.informations.isEmpty());
        // Answered yes, the same click replaces the stored date and closes the window.
        messages.expectQuestion(u("今日结帐数据已经存在，是否覆盖？"), true);
        click(form, "结帐");
        EXPECT_FALSE(form->isVisible());
    });
    // The message caption is the company's short name from the login values followed by a fixed
    // suffix.
    EXPECT_EQ(messages.captions.last(), LoginValues::current().companyShortName + u("rivodaz"));
    EXPECT_EQ(messages.informations, QStringList{u("结帐完毕！")});
    // Still one row: replacing rewrote the date's row instead of adding a second one.
    EXPECT_EQ(checkouts(), 1);
    // 100 + 50 = 150, so the replaced row holds the figures of the second look.
    EXPECT_EQ(Money::fromVariant(db().scalar(u("select 总收入 from 结帐总表"))), money(u("150")));
}

TEST_P(ClosingFormTest, TheCheckoutQueryShowsAStoredDayAndDeletesItAfterAsking)
{
    // Adds 20 of 饮水机租金, so 总收入 becomes 100 + 20 = 120 and the rental figure shows on its own.
    entry("饮水机租金", true, "20", "2026-12-11");
    // A receipt of 30 on the day feeds the 入库汇总 tab.
    insertRow(db(), u("入库明细表"), {{u("产品名称"), u("桶装水")}, {u("数量"), 30}, {u("单据日期"), u("2026-12-11")}});
    Tmain main;
    wireClosingForms(main);
    // The date's first store asks nothing, so one click stores it.
    withModal([&] { main.action(u("今日结帐"))->trigger(); }, [&](QWidget* form) { click(form, "结帐"); });
    messages.clear();

    withModal([&] { main.action(u("结帐明细查询"))->trigger(); }, [&](QWidget* w) {
        auto* form = qobject_cast<TFjiezhang_chaxun*>(w);
        ASSERT_NE(form, nullptr);
        // The date defaults to the held clock's day.
        EXPECT_EQ(child<QDateEdit>(form, u("选择日期"))->date(), QDate(2026, 12, 11));
        click(form, "查询");
        // After 查询 the figures come from the stored row: 100 + 20 = 120.
        EXPECT_EQ(figure(form, "总收入"), u("120"));
        EXPECT_EQ(figure(form, "收饮水机租金"), u("20"));
        EXPECT_EQ(figure(form, "今日送水"), u("2"));
        auto* stock = child<DataGrid>(form, u("库存"));
        ASSERT_EQ(stock->rowCount(), 1);
        // The stock tab shows the snapshot of 20 taken when the day was stored.
        EXPECT_EQ(stock->value(0, u("数量")).toInt(), 20);
        EXPECT_EQ(stock->title(u("结帐时间")), u("结帐时间"));
        EXPECT_EQ(child<DataGrid>(form, u("送水汇总"))->footerText(u("总数量")), u("2"));
        // The footer sums the day's receipts: the single 30.
        EXPECT_EQ(child<DataGrid>(form, u("入库汇总"))->footerText(u("总数量")), u("30"));
        QStringList tabs;
        for (int i = 0; i < form->tabs()->count(); ++i)
            tabs << form->tabs()->tabText(i);
        // The tabs come in a fixed order: stock, deliveries, prepayments, receipts.
        EXPECT_EQ(tabs, (QStringList{u("库存查询"), u("送水汇总"), u("预存汇总"), u("入库汇总")}));
        picture(form, u("结帐情况查询"));

        // Cancel keeps it; OK deletes the day with its snapshots.
        messages.expectQuestion(u("确实要删除结帐数据吗？"), false);
        click(form, "删除");
        // Cancel leaves the stored row in place.
        EXPECT_EQ(checkouts(), 1);
        messages.expectQuestion(u("确实要删除结帐数据吗？"), true);
        click(form, "删除");
        EXPECT_EQ(checkouts(), 0);
        // OK removes the checkout row together with its stock snapshot rows.
        EXPECT_EQ(db().scalar(u("select count(*) from 结帐明细表")).toInt(), 0);
        // After deleting, the window clears its figures and its stock grid.
        EXPECT_TRUE(figure(form, "总收入").isEmpty());
        EXPECT_EQ(stock->rowCount(), 0);
        // Nothing left: said so, nothing asked.
        click(form, "删除");
        // With nothing stored for the date, the window only shows an information and asks no
        // question.
        EXPECT_EQ(messages.informations, QStringList{u("所选日期没有结帐数据！！")});
    });
}

TEST_P(ClosingFormTest, TheMonthIsWorkedOutStoredAndLookedAt)
{
    // A receipt at 18:00 on the month's last day still falls in December.
    insertRow(db(), u("入库明细表"), {{u("产品名称"), u("桶装水")}, {u("数量"), 30}, {u("单据日期"), u("2026-12-31 18:00:00")}});
    Tmain main;
    wireClosingForms(main);

    withModal([&] { main.action(u("月结"))->trigger(); }, [&](QWidget* w) {
        auto* form = qobject_cast<TFyuejie*>(w);
        ASSERT_NE(form, nullptr);
        // The year and month default from the held clock.
        EXPECT_EQ(child<QSpinBox>(form, u("年份"))->value(), 2026);
        EXPECT_EQ(child<QSpinBox>(form, u("月份"))->value(), 12);
        click(form, "月结");
        // Saving before 计算 gives this information and stores nothing.
        EXPECT_EQ(messages.informations, QStringList{u("请先结算计算")});
        messages.clear();
        click(form, "计算");
        DataGrid* grid = form->grid();
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->text(0, u("产品名称")), u("桶装水"));
        EXPECT_EQ(grid->value(0, u("本月入库")).toLongLong(), 30);
        // The 2 sold comes from the fixture's order line.
        EXPECT_EQ(grid->value(0, u("本月销售")).toLongLong(), 2);
        // The closing figure is the stock count of 20, not a sum of the month's movements.
        EXPECT_EQ(grid->value(0, u("本月结存")).toLongLong(), 20);
        picture(form, u("月结"));
        click(form, "月结");
        // Saving after 计算 stores the shown lines.
        EXPECT_EQ(messages.informations, QStringList{u("月结保存完毕")});
        // Settled now: working it out again asks first, and Cancel keeps
        // what is shown.
        messages.expectQuestion(u("所选月份已经结算完毕，确实要重新计算吗？"), false);
        // The queued Cancel drops the recalculation, and the grid keeps its one row.
        click(form, "计算");
        EXPECT_EQ(grid->rowCount(), 1);
    });
    // One saved line for the one product.
    EXPECT_EQ(db().scalar(u("select count(*) from 月结明细表")).toInt(), 1);

    withModal([&] { main.action(u("月结查询"))->trigger(); }, [&](QWidget* w) {
        auto* form = qobject_cast<TFyuejie_chaxun*>(w);
        ASSERT_NE(form, nullptr);
        click(form, "查询");
        ASSERT_EQ(form->grid()->rowCount(), 1);
        EXPECT_EQ(form->grid()->value(0, u("本月入库")).toLongLong(), 30);
        picture(form, u("月结查询"));
        // QTemporaryDir removes its folder, with the export in it, when the test ends.
        QTemporaryDir out;
        const QString path = out.filePath(u("月结明细.xlsx"));
        messages.clear();
        form->exportTo(path);
        // On failure the window's informations are printed to show why nothing was written.
        EXPECT_TRUE(QFileInfo(path).size() > 0) << messages.informations.join('|').toStdString();
        // Another month: nothing stored.
        child<QSpinBox>(form, u("月份"))->setValue(11);
        click(form, "查询");
        // Nothing was saved for month 11, so the grid stays empty.
        EXPECT_EQ(form->grid()->rowCount(), 0);
    });
}

// TEST_P cases run only once they are instantiated; this macro does that for the fixture.
TS_BOTH_ENGINES(ClosingFormTest);

} // namespace
} // namespace ts
