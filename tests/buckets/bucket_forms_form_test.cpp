// The bucket windows from the main window's entries, the board's pop-up and
// the customer list: a rental handed over and partly taken back, the lists'
// deletions asked first, a loan lent, returned in part and turned into a
// rental, and the loan returns listed.

#include "app/Ubucket_wiring.h"
#include "app/Umain.h"
#include "app/Umain_board.h"
#include "buckets/Uhuantong_chaxun.h"
#include "buckets/Uqiantong_guihuan.h"
#include "buckets/Utong_chuzu.h"
#include "buckets/Utong_chuzu_chaxun.h"
#include "buckets/Utong_guihuan_chaxun.h"
#include "buckets/bucket_desk.h"
#include "customers/Ukehu_list.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ts {
namespace {

using namespace ts::test;

// Turns a UTF-8 literal into a QString, so the Chinese table, column, widget and message names in
// this file reach Qt and the SQL layer as written.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The one product and the one warehouse the fixture creates; empties() sums stock for exactly this
// pair.
const QString kWater = QStringLiteral("桶装水");
const QString kStore = QStringLiteral("一号库");

class BucketFormsTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // If the base setup skipped the test or failed fatally, nothing more is built, because the
        // steps below write through db().
        if (IsSkipped() || HasFatalFailure())
            return;
        addWarehouse(db(), kStore);
        addProduct(db(), {{u("产品名称"), kWater}, {u("产品类型"), u("水")}});
        // Only this customer's id is kept; he has the phone, area and 手工编码 A01 that the tests
        // later search on.
        customer = addCustomer(db(), {{u("客户姓名"), u("张三")},
                                      {u("联系电话"), u("13800000001")},
                                      {u("客户地区"), u("东城区")},
                                      {u("手工编码"), u("A01")}});
        // A second customer with no buckets, so the loan-return query can show that filtering by
        // 李四 finds nothing.
        addCustomer(db(), {{u("客户姓名"), u("李四")}, {u("联系电话"), u("13800000002")}});
        main_ = std::make_unique<Tmain>();
        // Hooks the bucket windows onto the main window's entries; open() finds them by entry
        // text.
        wireBucketForms(*main_);
    }
    void TearDown() override
    {
        // The main window goes first, the reverse of SetUp's order, so its windows are gone before
        // the base fixture tears down.
        main_.reset();
        FormTest::TearDown();
    }
    static void click(QWidget* form, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(form, u(button)), Qt::LeftButton);
    }
    static QLineEdit* box(QWidget* form, const char* group, const char* name)
    {
        // Looks the field up inside a named group box first, because one field name can sit in two
        // groups, as 客户姓名 does in 查找客户 and 客户信息.
        return child<QLineEdit>(child<QGroupBox>(form, u(group)), u(name));
    }
    // With TONGSHUI_SCREENSHOTS=<folder> the window as the test left it.
    static void picture(QWidget* w, const QString& name)
    {
        // With the variable unset nothing is written, so ordinary runs leave no files; the 50 ms
        // wait lets pending events run before the grab.
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QTest::qWait(50);
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    void open(const char* entry, const std::function<void(QWidget*)>& inside)
    {
        QAction* action = main_->action(u(entry));
        // An ASSERT inside a helper returns only from open(), so a missing entry fails the test
        // without running inside.
        ASSERT_NE(action, nullptr) << entry;
        withModal([&] { action->trigger(); }, inside);
    }
    int empties()
    {
        // Handing buckets over subtracts from this stock, so with no stock booked in, 3 buckets
        // out reads -3; coalesce gives 0 when no row exists.
        return db().scalar(u("select coalesce(sum(数量),0) from 空桶库存表 where 产品名称=:p and 库房名称=:w"),
                           {{u("p"), kWater}, {u("w"), kStore}})
            .toInt();
    }
    int count(const char* sql) { return db().scalar(u(sql)).toInt(); }
    // 未还数量 and 收取押金 of the customer's one open rental.
    std::pair<int, Money> rental()
    {
        const Rows r = db().select(u("select 未还数量,收取押金 from 出租桶 where 客户编号=:c"), {{u("c"), customer}});
        EXPECT_EQ(r.size(), 1);
        // With no row the result is {-1, empty Money}, which fails any expected pair; with more
        // than one row the first is used after the size check has failed.
        return r.isEmpty() ? std::pair{-1, Money()} : std::pair{r.value(0, 0).toInt(), Money::fromVariant(r.value(0, 1))};
    }

    // Holds the clock still for the whole fixture, so the board's 今日 lists see a fixed day.
    HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(9, 30))};
    // Id of 张三, filled in by SetUp; 0 before that.
    qint64 customer = 0;
    std::unique_ptr<Tmain> main_;
};

TEST_P(BucketFormsTest, ARentalIsHandedOverTakenBackInPartAndTheListsDeleteOnlyWhatMayGo)
{
    open("空桶出租", [&](QWidget* form) {
        // Opened from the main entry the handover starts with no customer.
        EXPECT_TRUE(box(form, "客户信息", "客户姓名")->text().isEmpty());
        box(form, "查找客户", "客户姓名")->setText(u("张三"));
        click(form, "查找");
        EXPECT_EQ(box(form, "客户信息", "联系电话")->text(), u("13800000001"));
        // The name search fills the customer block and sets the window's customer id to 张三's.
        EXPECT_EQ(static_cast<Ttong_chuzu*>(form)->customerId(), customer);
        child<QComboBox>(form, u("产品名称"))->setCurrentText(kWater);
        child<QLineEdit>(form, u("桶数"))->setText(u("3"));
        click(form, "确定");
        // A handover without a deposit stops at this prompt and books nothing.
        EXPECT_EQ(messages.informations.last(), u("请输入押金"));
        child<QLineEdit>(form, u("收取押金"))->setText(u("30"));
        picture(form, u("Ttong_chuzu"));
        // Cancel: no further handover, the window closes.
        messages.expectQuestion(BucketDesk::handOverQuestion(), false);
        click(form, "确定");
        EXPECT_FALSE(form->isVisible());
    });
    // One rental: 3 buckets out against 30 deposit, and the empty stock falls from 0 to -3.
    EXPECT_EQ(rental(), std::pair(3, money(u("30"))));
    EXPECT_EQ(empties(), -3);

    // The board's pop-up opens the return with the selected line's customer.
    addOrderLine(db(), {{u("客户编号"), customer}, {u("客户姓名"), u("张三")}});
    main_->refreshBoard();
    main_->board()->grid()->setCurrentRow(0);
    withModal([&] { main_->board()->operate(u("空桶回收")); }, [&](QWidget* form) {
        auto* grid = child<DataGrid>(form, u("租出去的桶详细情况"));
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(box(form, "回收信息", "未还桶数")->text(), u("3"));
        EXPECT_EQ(box(form, "回收信息", "已收取押金")->text(), u("30"));
        box(form, "回收信息", "收取租金")->setText(u("5"));
        // 返回押金 is filled as deposit less rent: 30 - 5 = 25.
        EXPECT_EQ(box(form, "回收信息", "返回押金")->text(), u("25"));
        box(form, "回收信息", "返回押金")->setText(u("10"));
        // With the refund set by hand, what stays is 30 - 10 - 5 = 15.
        EXPECT_EQ(box(form, "回收信息", "还剩押金")->text(), u("15"));
        box(form, "回收信息", "本次收桶")->setText(u("4"));
        click(form, "确定");
        // Returning 4 of 3 buckets out is refused.
        EXPECT_EQ(messages.informations.last(), u("回收桶数量大于租桶数量！！"));
        box(form, "回收信息", "本次收桶")->setText(u("2"));
        picture(form, u("Ttong_huishou"));
        messages.expectQuestion(BucketDesk::returnQuestion(), true);
        click(form, "确定");
        EXPECT_EQ(messages.informations.last(), u("返还押金完毕！！"));
        EXPECT_EQ(box(form, "回收信息", "未还桶数")->text(), u("1"));
        // After the confirmed return the window re-reads the rental: 3 - 2 = 1 out, and the count
        // box goes back to 0.
        EXPECT_EQ(box(form, "回收信息", "本次收桶")->text(), u("0"));
    });
    EXPECT_EQ(rental(), std::pair(1, money(u("15"))));
    // The 2 buckets returned go back into stock: -3 + 2 = -1.
    EXPECT_EQ(empties(), -1);

    open("出租桶情况查询", [&](QWidget* form) {
        // 删除 stays disabled until a search fills the grid.
        EXPECT_FALSE(child<QPushButton>(form, u("删除"))->isEnabled());
        click(form, "查找");
        // The default view shows the rental as it now stands, with 15 deposit left.
        EXPECT_EQ(child<DataGrid>(form, u("出租桶"))->footerText(u("收取押金")), u("15"));
        child<QRadioButton>(form, u("租借桶流水帐"))->setChecked(true);
        click(form, "查找");
        auto* grid = child<DataGrid>(form, u("出租桶"));
        ASSERT_EQ(grid->rowCount(), 1);
        // The journal view shows the handover as booked, with its full 30.
        EXPECT_EQ(grid->footerText(u("收取押金")), u("30"));
        messages.expectQuestion(BucketDesk::removeRentalQuestion(), true);
        click(form, "删除");
        // Even when confirmed, a rental that has a return behind it is not deleted.
        EXPECT_EQ(messages.informations.last(), u("该出租桶记录已经有回收记录，不能删除，否则会出现数据错误！！"));
        picture(form, u("Ttong_chuzu_chaxun"));
    });

    open("出租桶回收情况查询", [&](QWidget* form) {
        click(form, "查找");
        auto* grid = child<DataGrid>(form, u("回收桶"));
        ASSERT_EQ(grid->rowCount(), 1);
        messages.expectQuestion(BucketDesk::removeReturnQuestion(), false);
        click(form, "删除");
        // Answering no to the question leaves the return in place.
        EXPECT_EQ(grid->rowCount(), 1);
        picture(form, u("Ttong_guihuan_chaxun"));
        messages.expectQuestion(BucketDesk::removeReturnQuestion(), true);
        click(form, "删除");
        EXPECT_EQ(messages.informations.last(), u("删除完毕"));
        EXPECT_EQ(grid->rowCount(), 0);
    });
    // Deleting the return undoes it: 3 buckets out, 30 deposit, stock back to -3.
    EXPECT_EQ(rental(), std::pair(3, money(u("30"))));
    EXPECT_EQ(empties(), -3);

    // Untouched again, the rental goes whole and its buckets back to stock;
    // the board's "..." beside 今日租桶 lists it until then.
    withModal([&] { child<QPushButton>(main_->board(), u("今日租桶..."))->click(); }, [&](QWidget* form) {
        auto* rentals = qobject_cast<Ttong_chuzu_chaxun*>(form);
        ASSERT_TRUE(rentals);
        ASSERT_EQ(rentals->grid()->rowCount(), 1);
        messages.expectQuestion(BucketDesk::removeRentalQuestion(), true);
        // removeCurrent asks the same question as the list's 删除 button.
        rentals->removeCurrent();
        EXPECT_EQ(messages.informations.last(), u("删除完毕"));
    });
    // The rental, any fee row it left and its effect on stock are all gone.
    EXPECT_EQ(count("select count(*) from 出租桶"), 0);
    EXPECT_EQ(count("select count(*) from 费用登记表"), 0);
    EXPECT_EQ(empties(), 0);
}

TEST_P(BucketFormsTest, ALoanIsLentFromTheCustomerListReturnedInPartAndTurnedIntoARental)
{
    // The customer list's pop-up opens the handover with its customer.
    Tkehu_list list;
    list.search();
    // findRow returns a negative index when the id is absent, so the row is asserted before it is
    // selected.
    ASSERT_GE(list.grid()->findRow(u("id"), customer), 0);
    list.grid()->setCurrentRow(list.grid()->findRow(u("id"), customer));
    withModal([&] { child<QAction>(&list, u("空桶出租"))->trigger(); }, [&](QWidget* form) {
        EXPECT_EQ(box(form, "客户信息", "客户姓名")->text(), u("张三"));
        child<QComboBox>(form, u("产品名称"))->setCurrentText(kWater);
        child<QLineEdit>(form, u("桶数"))->setText(u("5"));
        // A zero deposit books a loan into 欠桶明细表 rather than a rental, as the counts after the
        // window show.
        child<QLineEdit>(form, u("收取押金"))->setText(u("0"));
        messages.expectQuestion(BucketDesk::handOverQuestion(), true);
        click(form, "确定");
        // Confirming another handover keeps the window open but clears the customer; reject() then
        // closes it.
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(box(form, "客户信息", "客户姓名")->text().isEmpty());
        static_cast<QDialog*>(form)->reject();
    });
    EXPECT_EQ(count("select count(*) from 欠桶明细表"), 1);
    EXPECT_EQ(count("select count(*) from 费用登记表"), 0);
    // One loan line, no fee row, and 5 buckets out of stock.
    EXPECT_EQ(empties(), -5);

    open("借桶归还", [&](QWidget* form) {
        EXPECT_FALSE(child<QPushButton>(form, u("归还"))->isHidden());
        // Ticking the checkbox makes the search go by 手工编码.
        child<QCheckBox>(form, u("手工编码"))->setChecked(true);
        child<QLineEdit>(form, u("手工编码"))->setText(u("A01"));
        click(form, "查找");
        auto* grid = child<DataGrid>(form, u("欠桶"));
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(box(form, "归还操作", "未还桶数")->text(), u("5"));
        box(form, "归还操作", "本次还桶")->setText(u("6"));
        click(form, "归还");
        // Returning 6 of 5 lent is refused.
        EXPECT_EQ(messages.informations.last(), u("本次还桶数量大于借桶数量！！"));
        box(form, "归还操作", "本次还桶")->setText(u("2"));
        picture(form, u("TFqiantong_guihuan"));
        messages.expectQuestion(BucketDesk::loanReturnQuestion(), true);
        click(form, "归还");
        // The grid is refreshed in place: 5 - 2 = 3 still lent, and the count box is cleared.
        EXPECT_EQ(grid->value(0, u("未还数量")).toInt(), 3);
        EXPECT_TRUE(box(form, "归还操作", "本次还桶")->text().isEmpty());
    });
    // Stock rises by the 2 returned: -5 + 2 = -3.
    EXPECT_EQ(empties(), -3);

    // The query entry hides 归还 and the return entry shows it, so neither opening carries the
    // other's state.
    open("借桶情况查询", [&](QWidget* form) { EXPECT_TRUE(child<QPushButton>(form, u("归还"))->isHidden()); });
    open("借桶归还", [&](QWidget* form) { EXPECT_FALSE(child<QPushButton>(form, u("归还"))->isHidden()); });
    // The board's 今日借桶 list is the query alone, already run for today.
    withModal([&] { child<QPushButton>(main_->board(), u("今日借桶..."))->click(); }, [&](QWidget* form) {
        EXPECT_TRUE(child<QPushButton>(form, u("归还"))->isHidden());
        // Today's loan is listed without pressing 查找.
        EXPECT_EQ(child<DataGrid>(form, u("欠桶"))->rowCount(), 1);
    });

    open("借桶转租", [&](QWidget* form) {
        // The customer filter starts off, so 查找 lists every open loan.
        EXPECT_FALSE(child<QCheckBox>(form, u("客户编号"))->isChecked());
        click(form, "查找");
        auto* grid = child<DataGrid>(form, u("欠桶"));
        ASSERT_EQ(grid->rowCount(), 1);
        // 桶数 is filled with the 3 buckets the loan still has out.
        EXPECT_EQ(box(form, "欠转租借操作", "桶数")->text(), u("3"));
        messages.expectQuestion(BucketDesk::convertQuestion(), true);
        click(form, "收取押金");
        EXPECT_EQ(messages.informations.last(), u("请填写收取押金金额！！"));
        box(form, "欠转租借操作", "收取押金")->setText(u("50"));
        picture(form, u("Ttong_qiantong"));
        messages.expectQuestion(BucketDesk::convertQuestion(), true);
        click(form, "收取押金");
        // Once the loan becomes a rental it leaves the grid and the deposit box is cleared.
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_TRUE(box(form, "欠转租借操作", "收取押金")->text().isEmpty());
    });
    EXPECT_EQ(count("select count(*) from 欠桶"), 0);
    // The loan is gone and one rental remains, with 3 out and 50 deposit.
    EXPECT_EQ(rental(), std::pair(3, money(u("50"))));
    EXPECT_EQ(empties(), -3);  // the buckets were with the customer already

    open("还桶情况查询", [&](QWidget* form) {
        child<QCheckBox>(form, u("客户名称"))->setChecked(true);
        child<QLineEdit>(form, u("客户名称"))->setText(u("李四"));
        click(form, "查找");
        auto* grid = child<DataGrid>(form, u("还桶"));
        // 李四 has no loan returns, so the filter finds nothing.
        EXPECT_EQ(grid->rowCount(), 0);
        child<QLineEdit>(form, u("客户名称"))->setText(u("张三"));
        click(form, "查找");
        ASSERT_EQ(grid->rowCount(), 1);
        // 张三's one return is listed with its 2 buckets and the warehouse they went back to.
        EXPECT_EQ(grid->value(0, u("桶数")).toInt(), 2);
        EXPECT_EQ(grid->value(0, u("库房名称")).toString(), kStore);
        picture(form, u("TFhuantong_chaxun"));
    });
}

TS_BOTH_ENGINES(BucketFormsTest);

} // namespace
} // namespace ts
