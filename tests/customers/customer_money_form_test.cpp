// The advance payment behind the customer list's "预交货款", the points
// redemption with its customer found by manual code, and the two journals
// with the redemption's deletion.

#include "app/Ucustomer_money_wiring.h"
#include "app/Umain.h"
#include "customers/Ujifen_duihuan.h"
#include "customers/Ukehu_list.h"
#include "customers/Ujifen_duihuan_chaxun.h"
#include "customers/Uyufukuan_liushuizhang.h"
#include "customers/Uyushou_huokuan.h"
#include "customers/customer_list.h"
#include "session/app_context.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ts {
namespace {

using namespace ts::test;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class CustomerMoneyFormTest : public FormTest {
protected:
    // Returns early when the base fixture skipped or failed, so nothing is added without a
    // database. The product 毛巾 is what the redemption picks from its combo box, and A01 with 60
    // points is the customer it looks up. Tmain is wired after it is built so that main_->action
    // finds the journal and redemption actions.
    void SetUp() override
    {
        FormTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addProduct(db(), {{u("产品名称"), u("毛巾")}});
        customer = addCustomer(db(), {{u("客户姓名"), u("张三")}, {u("手工编码"), u("A01")}, {u("积分"), money(u("60")).toVariant()}});
        main_ = std::make_unique<Tmain>();
        wireCustomerMoneyForms(*main_);
    }
    void TearDown() override
    {
        // Releases the main window before the base fixture tears down, the reverse of the order in
        // SetUp.
        main_.reset();
        FormTest::TearDown();
    }
    // Finds the button by its text and clicks it with the left mouse button.
    static void click(QWidget* form, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(form, u(button)), Qt::LeftButton);
    }
    // With TONGSHUI_SCREENSHOTS=<folder> the window as the test left it.
    static void picture(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        // The window is shown and given 50 ms before the grab so that it is laid out. Without the
        // folder the early return means a normal run never shows it.
        w->show();
        QTest::qWait(50);
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    // Reads one column of the fixture's customer by id. The name is spliced into the SQL, so it is
    // only ever one of the fixed names below.
    Money column(const char* name)
    {
        return Money::fromVariant(db().scalar(u("select ") + u(name) + u(" from 客户资料 where id=:id"), {{u("id"), customer}}));
    }

    // Set in SetUp and bound as the id in column().
    qint64 customer = 0;
    std::unique_ptr<Tmain> main_;
};

TEST_P(CustomerMoneyFormTest, APaymentFromTheCustomerListIsAskedAndBooked)
{
    auto* form = FormRegistry::instance().get<TFyushou_huokuan>();
    ASSERT_NE(form, nullptr);
    // prepare fills the form from the customer list's record. The checks that follow expect 本次交纳
    // to start at 0 and the name label to show 张三.
    form->prepare(CustomerList(appDb()).customer(customer));
    EXPECT_EQ(child<QLineEdit>(form, u("本次交纳"))->text(), u("0"));
    EXPECT_EQ(child<QLabel>(form, u("客户姓名"))->text(), u("张三"));
    // The answer is queued before the call. The information message shows that 0 is turned down by
    // its amount check.
    messages.expectQuestion(u("确实要充值吗？"), true);
    form->pay();  // 0 is refused
    EXPECT_EQ(messages.informations.value(0), u("本次交纳的金额必须大于0"));
    child<QLineEdit>(form, u("本次交纳"))->setText(u("100"));
    // Answering no leaves 预付款剩余 equal to a default Money, as it was before any payment.
    messages.expectQuestion(u("确实要充值吗？"), false);
    click(form, "确定");
    EXPECT_EQ(column("预付款剩余"), Money());
    messages.expectQuestion(u("确实要充值吗？"), true);
    click(form, "确定");
    EXPECT_EQ(messages.informations.last(), u("充值完毕"));
    EXPECT_EQ(column("预付款剩余"), money(u("100")));
    picture(form, u("TFyushou_huokuan"));

    // The first lambda opens the journal from the main window's action and the second runs against
    // the dialog. reject closes it. The single row expected is the one confirmed payment, because
    // the refused and the declined attempts booked nothing.
    withModal([&] { main_->action(u("预付款流水查询"))->trigger(); }, [&](QWidget* journal) {
        click(journal, "查询");
        EXPECT_EQ(child<DataGrid>(journal, u("预付款流水帐"))->rowCount(), 1);
        picture(journal, u("TFyufukuan_liushuizhang"));
        static_cast<QDialog*>(journal)->reject();
    });
}

TEST_P(CustomerMoneyFormTest, ARedemptionFindsItsCustomerByCodeAndItsDeletionGivesThePointsBack)
{
    // The unknown code Z99 gives the new-customer message. A01 then loads 张三 with his 60 points.
    // 70 is more than 60 and is refused as 积分不足. 50 is accepted.
    withModal([&] { main_->action(u("积分兑换"))->trigger(); }, [&](QWidget* form) {
        child<QLineEdit>(form, u("手工编码"))->setText(u("Z99"));
        click(form, "查询");
        EXPECT_EQ(messages.informations.last(), u("没有找到该客户信息，自动识别为新客户，如果您认为是老客户，请重新选择"));
        child<QLineEdit>(form, u("手工编码"))->setText(u("A01"));
        click(form, "查询");
        EXPECT_EQ(child<QLineEdit>(form, u("当前积分"))->text(), u("60"));
        child<QComboBox>(form, u("兑换商品"))->setCurrentText(u("毛巾"));
        child<QLineEdit>(form, u("等价积分"))->setText(u("70"));
        click(form, "兑换");
        EXPECT_EQ(messages.informations.last(), u("积分不足"));
        child<QLineEdit>(form, u("等价积分"))->setText(u("50"));
        picture(form, u("TFjifen_duihuan"));
        click(form, "兑换");
        EXPECT_EQ(messages.informations.last(), u("录入完毕"));
    });
    // 60 points less the 50 redeemed leaves 10.
    EXPECT_EQ(column("积分"), money(u("10")));

    withModal([&] { main_->action(u("积分兑换查询"))->trigger(); }, [&](QWidget* query) {
        click(query, "查询");
        auto* grid = child<DataGrid>(query, u("积分兑换记录"));
        ASSERT_EQ(grid->rowCount(), 1);
        picture(query, u("TFjifen_duihuan_chaxun"));
        // Selects the only row so that 删除 acts on it. After the confirmed deletion the grid is
        // empty and the 50 points are back, 10 + 50 = 60.
        grid->setCurrentRow(0);
        messages.expectQuestion(u("确实要删除该兑换记录吗？"), true);
        click(query, "删除");
        EXPECT_EQ(messages.informations.last(), u("删除完毕，客户积分恢复完毕"));
        EXPECT_EQ(grid->rowCount(), 0);
        static_cast<QDialog*>(query)->reject();
    });
    EXPECT_EQ(column("积分"), money(u("60")));
}

// Instantiates the TEST_P cases of this fixture. googletest runs no parameterised test that has no
// instantiation.
TS_BOTH_ENGINES(CustomerMoneyFormTest);

} // namespace
} // namespace ts
