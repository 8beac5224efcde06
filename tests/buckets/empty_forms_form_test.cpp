// The empty-bucket windows from the main window's entries: lines booked in
// and out, the stock shown and exported, the two day books, an exchange
// against the customer's rentals, and a sale of empty buckets.

#include "app/Uempty_wiring.h"
#include "app/Umain.h"
#include "buckets/Ukongtong_duihuan.h"
#include "buckets/Ukongtong_kucun.h"
#include "buckets/Ukongtong_ruku.h"
#include "buckets/bucket_desk.h"
#include "customers/customer_picker.h"
#include "customers/customer_spreadsheet.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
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

const QString kPure = QStringLiteral("纯净水");
const QString kMineral = QStringLiteral("矿泉水");
const QString kFirst = QStringLiteral("一号库");
const QString kSecond = QStringLiteral("二号库");

class EmptyFormsTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A fixed now, undone in TearDown, so the day books' dates are known.
        clock::setNow(QDateTime(QDate(2026, 12, 11), QTime(10, 30)));
        addWarehouse(db(), kFirst);
        addWarehouse(db(), kSecond);
        for (const QString& p : {kPure, kMineral})
            addProduct(db(), {{u("产品名称"), p}, {u("产品类型"), u("水")}});
        addProduct(db(), {{u("产品名称"), u("水杯")}, {u("产品类型"), u("其他")}});
        customer = addCustomer(db(), {{u("客户姓名"), u("张三")}, {u("手工编码"), u("0012")}, {u("客户地区"), u("海淀区")}});
        main_ = std::make_unique<Tmain>();
        wireEmptyForms(*main_);
    }
    void TearDown() override
    {
        main_.reset();
        // The exchange's customer pick is static, so it is cleared here or it would carry into the
        // next test.
        TFkongtong_duihuan::setCustomerPick({});
        clock::reset();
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
    static void setLine(QWidget* form, int row, const QString& product, const QString& count)
    {
        // The lines table holds a product combo as cell widget in column 0 and the count as an
        // item in column 1.
        QTableWidget* lines = static_cast<EmptyBucketLines*>(form)->lines();
        static_cast<QComboBox*>(lines->cellWidget(row, 0))->setCurrentText(product);
        lines->item(row, 1)->setText(count);
    }
    // One stock row per product and warehouse; with no row the null converts to 0.
    int stock(const QString& product, const QString& warehouse)
    {
        return db().scalar(u("select 数量 from 空桶库存表 where 产品名称=:p and 库房名称=:w"),
                           {{u("p"), product}, {u("w"), warehouse}})
            .toInt();
    }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }

    qint64 customer = 0;
    std::unique_ptr<Tmain> main_;
};

TEST_P(EmptyFormsTest, BucketsBookedInAndOutShowInStockInTheExportAndInTheDayBooks)
{
    open("空桶入库", [&](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), u("空桶入库"));
        // The first warehouse is preselected.
        EXPECT_EQ(child<QComboBox>(form, u("库房名称"))->currentText(), kFirst);
        QTableWidget* lines = static_cast<EmptyBucketLines*>(form)->lines();
        // Eleven fixed lines to fill.
        ASSERT_EQ(lines->rowCount(), 11);
        EXPECT_EQ(lines->horizontalHeaderItem(0)->text(), u("产品名称（空桶）"));
        // A line without a product books nothing.
        setLine(form, 0, kPure, u("10"));
        setLine(form, 3, QString(), u("7"));
        picture(form, u("Tkongtong_ruku"));
        click(form, "确定");
        EXPECT_EQ(messages.informations.last(), u("空桶入库操作完毕！！"));
        // After a save the lines are emptied.
        EXPECT_TRUE(static_cast<QComboBox*>(lines->cellWidget(0, 0))->currentText().isEmpty());
        EXPECT_TRUE(lines->item(0, 1)->text().isEmpty());

        setLine(form, 0, kPure, u("5"));
        // A second save of 5 makes 10 + 5 = 15 and two detail rows.
        click(form, "确定");
        // A count that is no count refuses the whole save and keeps the lines.
        setLine(form, 0, kPure, u("3"));
        setLine(form, 1, kMineral, u("1e3"));
        click(form, "确定");
        // The refusal names the product whose count was bad; nothing of this save is booked, so
        // stock stays 15.
        EXPECT_TRUE(messages.informations.last().startsWith(kMineral)) << messages.informations.last().toStdString();
        EXPECT_EQ(lines->item(0, 1)->text(), u("3"));
        static_cast<QDialog*>(form)->reject();
    });
    // Two detail rows, one per successful save.
    EXPECT_EQ(stock(kPure, kFirst), 15);
    EXPECT_EQ(count(u("select count(*) from 空桶入库明细表")), 2);

    open("空桶出库", [&](QWidget* form) {
        // Opened again, the lines are empty.
        EXPECT_TRUE(static_cast<EmptyBucketLines*>(form)->lines()->item(0, 1)->text().isEmpty());
        child<QComboBox>(form, u("库房名称"))->setCurrentText(kSecond);
        setLine(form, 0, kMineral, u("3"));
        child<QLineEdit>(form, u("出库备注"))->setText(u("退回厂家"));
        picture(form, u("Tkongtong_chuku"));
        click(form, "确定");
        EXPECT_EQ(messages.informations.last(), u("空桶出库操作完毕！！"));
        static_cast<QDialog*>(form)->reject();
    });
    // More out than in stock leaves the count below zero.
    EXPECT_EQ(stock(kMineral, kSecond), -3);

    // The export goes into the fixture's own directory.
    const QString path = dir_.filePath(u("空桶库存.xlsx"));
    open("库存管理/空桶库存查询", [&](QWidget* form) {
        auto* view = static_cast<Tkongtong_kucun*>(form);
        DataGrid* grid = view->grid();
        // Two stock rows, 纯净水 at 15 in 一号库 and 矿泉水 at -3 in 二号库; the footer sums 15 + -3 = 12.
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->title(u("产品名称")), u("产品名称（空桶）"));
        EXPECT_EQ(grid->footerText(u("库房名称")), u("合计："));
        EXPECT_EQ(grid->footerText(u("数量")), u("12"));
        // Sorting by 数量 puts -3 first.
        grid->clickTitle(u("数量"));
        EXPECT_EQ(grid->value(0, u("数量")).toInt(), -3);
        picture(form, u("Tkongtong_kucun"));
        ASSERT_TRUE(view->exportTo(path));
        EXPECT_EQ(messages.informations.last(), u("导出完毕"));
        static_cast<QDialog*>(form)->reject();
    });
    SheetRows sheet;
    QString error;
    ASSERT_TRUE(readWorksheet(path, &sheet, &error)) << error.toStdString();
    // A header row plus the two stock rows.
    ASSERT_EQ(sheet.size(), 3);
    EXPECT_EQ(sheet.at(0), (QVariantList{u("库房名称"), u("产品名称（空桶）"), u("数量")}));
    // In the order shown, counts and all.
    EXPECT_EQ(sheet.at(1).at(0).toString(), kSecond);
    EXPECT_EQ(sheet.at(1).at(1).toString(), kMineral);
    EXPECT_EQ(sheet.at(1).at(2).toDouble(), -3.0);
    EXPECT_EQ(sheet.at(2).at(2).toDouble(), 15.0);

    open("空桶入库明细表", [&](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), u("空桶入库明细查询"));
        click(form, "查询");
        auto* grid = child<DataGrid>(form, u("空桶入库明细查询"));
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->footerText(u("数量")), u("15"));
        // The operator is the logged-in user.
        EXPECT_EQ(grid->text(0, u("操作员")), u("admin"));
        picture(form, u("TFtong_ruku_mingxi"));
        static_cast<QDialog*>(form)->reject();
    });
    open("空桶出库明细表", [&](QWidget* form) {
        auto* grid = child<DataGrid>(form, u("空桶出库明细表"));
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->text(0, u("出库备注")), u("退回厂家"));
        EXPECT_EQ(grid->text(0, u("库房名称")), kSecond);
        // Tomorrow's day book has nothing of today.
        child<QDateEdit>(form, u("开始日期"))->setDate(QDate(2026, 12, 12));
        child<QDateEdit>(form, u("结束日期"))->setDate(QDate(2026, 12, 12));
        click(form, "查询");
        EXPECT_EQ(grid->rowCount(), 0);
        picture(form, u("TFtong_chuku_mingxi"));
        static_cast<QDialog*>(form)->reject();
    });
}

TEST_P(EmptyFormsTest, AnExchangeTakesTheOldestRentalsFirstAndRefusesMoreThanTheCustomerHasOut)
{
    BucketDesk desk(db(), u("admin"));
    // Two rentals of pure water, 2 for 20 and 3 for 30, so 张三 has 5 out in two rows.
    for (const auto& [n, deposit] : {std::pair{"2", "20"}, {"3", "30"}})
        ASSERT_TRUE(desk.handOver({customer, kPure, kFirst, u(n), u(deposit)}));
    TFkongtong_duihuan::setCustomerPick([this](const QString& mode, QWidget*) {
        CustomerPicker::instance().pick(db(), mode, customer, PickedCustomer::How::DoubleClick);
    });
    // Stock after the handovers, already down by 5.
    const int pureBefore = stock(kPure, kFirst);

    open("空桶对换", [&](QWidget* form) {
        auto* taken = child<QGroupBox>(form, u("客户拿什么桶"));
        auto* given = child<QGroupBox>(form, u("客户要换成什么桶"));
        // Nobody chosen yet: every product can be named, none exchanged.
        EXPECT_EQ(child<QComboBox>(taken, u("商品名称"))->count(), 3);
        click(form, "确定");
        EXPECT_EQ(messages.informations.last(), u("请先选择客户！！"));

        click(form, "查询");  // no code: the customer list picks
        EXPECT_EQ(child<QLineEdit>(form, u("客户姓名"))->text(), u("张三"));
        EXPECT_EQ(child<QLineEdit>(form, u("手工编码"))->text(), u("0012"));
        DataGrid* rentals = static_cast<TFkongtong_duihuan*>(form)->rentals();
        EXPECT_EQ(rentals->rowCount(), 2);
        auto* takenProduct = child<QComboBox>(taken, u("商品名称"));
        // Once 张三 is chosen it lists only what he has rented.
        ASSERT_EQ(takenProduct->count(), 1);
        takenProduct->setCurrentText(kPure);
        child<QComboBox>(given, u("商品名称"))->setCurrentText(kMineral);
        child<QComboBox>(given, u("出库库房"))->setCurrentText(kSecond);
        child<QLineEdit>(given, u("数量"))->setText(u("4"));

        child<QLineEdit>(taken, u("数量"))->setText(u("6"));
        click(form, "确定");
        // Taking back 6 when 5 are out is refused.
        EXPECT_EQ(messages.informations.last(), u("对换数量大于客户手中剩余桶数量"));

        child<QLineEdit>(taken, u("数量"))->setText(u("4"));
        child<QLineEdit>(taken, u("对换押金"))->setText(u("40"));
        picture(form, u("TFkongtong_duihuan"));
        click(form, "确定");
        // 4 back: the older rental's 2 and 2 of the newer, leaving 1; a new mineral rental of 4
        // for 40 replaces them.
        EXPECT_EQ(messages.informations.last(), u("对换完毕"));
        EXPECT_TRUE(child<QLineEdit>(taken, u("数量"))->text().isEmpty());
        EXPECT_TRUE(child<QLineEdit>(taken, u("对换押金"))->text().isEmpty());
        // One pure-water bucket still out, and the new rental.
        ASSERT_EQ(rentals->rowCount(), 2);
        // The rentals grid now shows 1 + 4 = 5 out.
        EXPECT_EQ(rentals->footerText(u("未还数量")), u("5"));

        // A code that finds nobody leaves nobody chosen.
        child<QLineEdit>(form, u("手工编码"))->setText(u("0099"));
        click(form, "查询");
        EXPECT_TRUE(child<QLineEdit>(form, u("客户姓名"))->text().isEmpty());
        EXPECT_EQ(static_cast<TFkongtong_duihuan*>(form)->customerId(), 0);
        EXPECT_EQ(rentals->rowCount(), 0);
        static_cast<QDialog*>(form)->reject();
    });
    const Rows left = db().select(u("select 未还数量 from 出租桶 where 客户编号=:c and 产品名称=:p order by id"),
                                  {{u("c"), customer}, {u("p"), kPure}});
    // The newer pure-water rental, last in id order, keeps 1.
    const int lastOut = left.value(left.size() - 1, u("未还数量")).toInt();
    EXPECT_EQ(lastOut, 1);
    // The 4 taken back return to 一号库, and 4 mineral leave 二号库, which had none.
    EXPECT_EQ(stock(kPure, kFirst), pureBefore + 4);
    EXPECT_EQ(stock(kMineral, kSecond), -4);
    EXPECT_EQ(Money::fromVariant(db().scalar(u("select 收取押金 from 出租桶 where 客户编号=:c and 产品名称=:p"),
                                             {{u("c"), customer}, {u("p"), kMineral}})),
              Money::yuan(40));
    // The exchange deposit is booked once in the fee table.
    EXPECT_EQ(count(u("select count(*) from 费用登记表 where 资金名称='租桶押金' and 金额=40")), 1);
}

TEST_P(EmptyFormsTest, EmptyBucketsAreSoldAsAnOrderLineOfTheirOwn)
{
    // Ten empties in stock before the sale.
    insertRow(db(), u("空桶库存表"), {{u("产品名称"), kPure}, {u("库房名称"), kFirst}, {u("数量"), 10}});
    open("空桶销售", [&](QWidget* form) {
        EXPECT_EQ(child<QComboBox>(form, u("商品名称"))->count(), 2);  // the waters only
        click(form, "保存");
        EXPECT_EQ(messages.informations.last(), u("请先选择客户！！"));

        // Picked from the list, then found again by his code.
        CustomerPicker::instance().pick(db(), u("空桶销售"), customer, PickedCustomer::How::DoubleClick);
        EXPECT_EQ(child<QLineEdit>(form, u("客户姓名"))->text(), u("张三"));
        child<QLineEdit>(form, u("手工编码"))->setText(u("0099"));
        // An unknown code clears the customer, so saving is refused again.
        click(form, "查询");
        EXPECT_TRUE(child<QLineEdit>(form, u("客户姓名"))->text().isEmpty());
        click(form, "保存");
        EXPECT_EQ(messages.informations.last(), u("请先选择客户！！"));
        child<QLineEdit>(form, u("手工编码"))->setText(u("0012"));
        click(form, "查询");
        EXPECT_EQ(child<QLineEdit>(form, u("客户地区"))->text(), u("海淀区"));

        child<QComboBox>(form, u("商品名称"))->setCurrentText(kPure);
        child<QLineEdit>(form, u("单价"))->setText(u("5.5"));
        child<QLineEdit>(form, u("购买数量"))->setText(u("3"));
        // 应付货款 is price times count: 5.5 × 3 = 16.5.
        EXPECT_EQ(child<QLineEdit>(form, u("应付货款"))->text(), u("16.5"));
        child<QLineEdit>(form, u("实付货款"))->setText(u("16"));
        child<QLineEdit>(form, u("销售备注"))->setText(u("旧桶"));
        picture(form, u("TFkongtong_xiaoshou"));
        messages.expectQuestion(u("确实要继续吗？"), false);
        click(form, "保存");
        // Answering no saves no sale line.
        EXPECT_EQ(count(u("select count(*) from 产品销售开票")), 0);
        messages.expectQuestion(u("确实要继续吗？"), true);
        click(form, "保存");
        EXPECT_EQ(messages.informations.last(), u("空桶销售完毕！！"));
        // After a confirmed save the window closes.
        EXPECT_FALSE(form->isVisible());
    });
    // The message caption begins with the company's short name from the login.
    EXPECT_EQ(messages.captions.last(), LoginValues::current().companyShortName + u("rivodaz"));
    const Rows line = db().select(u("select * from 产品销售开票"));
    ASSERT_EQ(line.size(), 1);
    // The sale line names the product with 空桶 added.
    EXPECT_EQ(line.text(0, u("产品名称")), u("纯净水空桶"));
    EXPECT_EQ(line.value(0, u("数量")).toInt(), 3);
    EXPECT_EQ(line.value(0, u("售前库存")).toInt(), 10);
    // Stock before and after the sale: 10 - 3 = 7.
    EXPECT_EQ(line.value(0, u("售后库存")).toInt(), 7);
    EXPECT_EQ(Money::fromVariant(line.value(0, u("实付货款"))), Money::yuan(16));
    EXPECT_EQ(line.text(0, u("发货备注")), u("旧桶"));
    EXPECT_EQ(line.text(0, u("销售类型")), u("空桶销售"));
    EXPECT_EQ(stock(kPure, kFirst), 7);
    // The fee row carries the same 单据编号 as the sale line, tying the payment to it.
    EXPECT_EQ(db().scalar(u("select 单据编号 from 费用登记表 where 资金名称='空桶销售' and 金额=16")).toString(),
              line.text(0, u("单据编号")));

    // Opened again, the window is empty.
    open("空桶销售", [&](QWidget* form) {
        EXPECT_TRUE(child<QLineEdit>(form, u("客户姓名"))->text().isEmpty());
        EXPECT_TRUE(child<QLineEdit>(form, u("购买数量"))->text().isEmpty());
        static_cast<QDialog*>(form)->reject();
    });
}

TS_BOTH_ENGINES(EmptyFormsTest);

} // namespace
} // namespace ts
