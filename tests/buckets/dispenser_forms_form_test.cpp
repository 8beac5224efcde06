// The dispenser windows from the main window's entries: a loan with its
// customer picked, a partial return asked and booked, the journal's deletion
// refused once something came back, a cleaning, and the two journals.

#include "app/Udispenser_wiring.h"
#include "app/Umain.h"
#include "buckets/Uyinshuiji_guihuan.h"
#include "buckets/Uyinshuiji_jieyong.h"
#include "customers/Uyinshuiji_qingxi.h"
#include "customers/customer_list.h"
#include "customers/customer_picker.h"
#include "prepaid/Uprepaid_customer.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ts {
namespace {

using namespace ts::test;

// Turns a UTF-8 literal into a QString, so the Chinese names used here reach Qt and SQL as
// written.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

const QString kDispenser = QStringLiteral("立式饮水机");

class DispenserFormsTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // If the base setup skipped the test or failed fatally, nothing more is built, because the
        // steps below write through db().
        if (IsSkipped() || HasFatalFailure())
            return;
        addWarehouse(db(), u("一号库"));
        addProduct(db(), {{u("产品名称"), kDispenser}, {u("产品类型"), u("饮水机")}});
        // Five dispensers in stock; stock() reads this count back after each loan and return.
        addStock(db(), u("一号库"), kDispenser, 5);
        // The worker becomes the choice in the cleaning window's 送水员 box.
        addWorker(db(), u("李师傅"));
        // 张三 carries a cleaning frequency, which the cleaning test relies on when it checks
        // 下次洗机时间.
        customer = addCustomer(db(), {{u("客户姓名"), u("张三")}, {u("洗机频率"), 30}});
        PrepaidCustomerHooks hooks;
        // Whatever the mode, picking a customer selects 张三 as if double-clicked, so 查询 fills the
        // form without a picker window.
        hooks.pick = [this](const QString& mode, QWidget*) {
            CustomerPicker::instance().pick(db(), mode, customer, PickedCustomer::How::DoubleClick);
        };
        setPrepaidCustomerHooks(hooks);
        main_ = std::make_unique<Tmain>();
        wireDispenserForms(*main_);
    }
    void TearDown() override
    {
        main_.reset();
        // The hooks are cleared because their pick captures this fixture, which ends here.
        setPrepaidCustomerHooks({});
        FormTest::TearDown();
    }
    static void click(QWidget* form, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(form, u(button)), Qt::LeftButton);
    }
    static void picture(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QTest::qWait(50);
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    void open(const char* entry, const std::function<void(QWidget*)>& inside)
    {
        QAction* action = main_->action(u(entry));
        ASSERT_NE(action, nullptr) << entry;
        withModal([&] { action->trigger(); }, inside);
    }
    // The dispenser's count in 库存总表, 5 before any loan.
    int stock() { return db().scalar(u("select 数量 from 库存总表 where 产品名称=:p"), {{u("p"), kDispenser}}).toInt(); }

    qint64 customer = 0;
    std::unique_ptr<Tmain> main_;
};

TEST_P(DispenserFormsTest, ALoanIsLentReturnedInPartAndItsJournalRowKept)
{
    open("饮水机租借", [&](QWidget* form) {
        child<QComboBox>(form, u("饮水机名称"))->setCurrentText(kDispenser);
        child<QLineEdit>(form, u("租借数量"))->setText(u("2"));
        child<QLineEdit>(form, u("押金收取"))->setText(u("200"));
        // 查询 runs the pick hook and fills in 张三.
        click(form, "查询");
        EXPECT_EQ(child<QLineEdit>(form, u("客户姓名"))->text(), u("张三"));
        picture(form, u("Tyinshuiji_jieyong"));
        click(form, "确定");
        EXPECT_EQ(messages.informations.last(), u("饮水机租借录入完毕！！"));
        // After saving, the form is cleared for the next loan.
        EXPECT_TRUE(child<QLineEdit>(form, u("客户姓名"))->text().isEmpty());
        static_cast<QDialog*>(form)->reject();
    });
    // Two lent: 5 - 2 = 3.
    EXPECT_EQ(stock(), 3);

    open("饮水机归还", [&](QWidget* form) {
        child<QCheckBox>(form, u("客户编号"))->setChecked(true);
        // The search here goes by customer id.
        child<QLineEdit>(form, u("客户编号"))->setText(QString::number(customer));
        click(form, "查询已租借出的饮水机");
        auto* grid = child<DataGrid>(form, u("已租借出的饮水机"));
        ASSERT_EQ(grid->rowCount(), 1);
        grid->setCurrentRow(0);
        child<QLineEdit>(form, u("本次归还数量"))->setText(u("1"));
        // Entering a count of 1 fills 收取租金 for this loan with 100.
        EXPECT_EQ(child<QLineEdit>(form, u("收取租金"))->text(), u("100"));
        picture(form, u("Tyinshuiji_guihuan"));
        messages.expectQuestion(u("确实要进行归还操作吗？"), true);
        click(form, "归还");
        EXPECT_EQ(messages.informations.last(), u("饮水机归还完毕"));
        // The grid re-reads the loan: 2 - 1 = 1 still out, and stock rises to 4.
        EXPECT_EQ(grid->value(0, u("未还数量")).toInt(), 1);
        static_cast<QDialog*>(form)->reject();
    });
    EXPECT_EQ(stock(), 4);

    open("饮水机租借流水帐", [&](QWidget* form) {
        click(form, "查询");
        auto* grid = child<DataGrid>(form, u("饮水机租借明细表"));
        ASSERT_EQ(grid->rowCount(), 1);
        grid->setCurrentRow(0);
        // Deletion takes two steps, 删除记录 then 确定; a loan with a return is refused and keeps its
        // row.
        click(form, "删除记录");
        picture(form, u("TFyinshuiji_zujie_liushuizhang"));
        click(form, "确定");
        EXPECT_EQ(messages.informations.last(), u("该饮水机租借已经有归还记录，不能删除！！"));
        EXPECT_EQ(grid->rowCount(), 1);
        static_cast<QDialog*>(form)->reject();
    });
    open("饮水机归还流水帐", [&](QWidget* form) {
        click(form, "查询");
        // The partial return shows as one row in the return journal.
        EXPECT_EQ(child<DataGrid>(form, u("饮水机归还明细表"))->rowCount(), 1);
        static_cast<QDialog*>(form)->reject();
    });
}

TEST_P(DispenserFormsTest, ACleaningIsRecordedForThePickedCustomer)
{
    open("饮水机清洗", [&](QWidget* form) {
        auto* cleaning = static_cast<TFyinshuiji_qingxi*>(form);
        // The customer is filled straight from CustomerList, without the picker.
        cleaning->fillCustomer(CustomerList(appDb()).customer(customer));
        child<QLineEdit>(form, u("清洗台数"))->setText(u("1"));
        child<QLineEdit>(form, u("收取费用"))->setText(u("20"));
        child<QLineEdit>(form, u("提成"))->setText(u("5"));
        // 李师傅 is the worker added in SetUp.
        child<QComboBox>(form, u("送水员"))->setCurrentText(u("李师傅"));
        picture(form, u("TFyinshuiji_qingxi"));
        click(form, "确定");
        EXPECT_EQ(messages.informations.last(), u("饮水机清洗记录录入完毕！！"));
        // After saving, the form is cleared for the next entry.
        EXPECT_TRUE(child<QLineEdit>(form, u("清洗台数"))->text().isEmpty());
        static_cast<QDialog*>(form)->reject();
    });
    // Saving a cleaning sets the customer's next cleaning time, which started empty.
    EXPECT_FALSE(db().scalar(u("select 下次洗机时间 from 客户资料 where id=:id"), {{u("id"), customer}}).isNull());
    open("饮水机清洗流水记录", [&](QWidget* form) {
        click(form, "查询");
        // The one cleaning shows in its journal.
        EXPECT_EQ(child<DataGrid>(form, u("饮水机清洗记录表"))->rowCount(), 1);
        picture(form, u("TFyinshuiji_qingxi_chaxun"));
        static_cast<QDialog*>(form)->reject();
    });
}

TS_BOTH_ENGINES(DispenserFormsTest);

} // namespace
} // namespace ts
