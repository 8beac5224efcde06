// The return of goods from the board's pop-up: the order's delivered lines
// listed with the selected line's customer, 确定 turning them back to
// undelivered, and the board refusing a line that was never delivered.
#include "app/Umain.h"
#include "app/Umain_board.h"
#include "app/Uorder_wiring.h"
#include "orders/Ufdingdan_xiugai.h"
#include "orders/Utuidan.h"
#include "orders/order_entry.h"
#include "orders/order_basket.h"
#include "session/login_values.h"
#include "orders/Utuihuo.h"
#include "orders/Utuikuan.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/data_grid.h"

#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ts {
namespace {

using namespace ts::test;

// Turns a UTF-8 literal into a QString so Chinese field names and texts compare with widget text
// and database values.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class CorrectionFormsTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each test gets a fresh main window with the order forms wired to its board.
        main_ = std::make_unique<Tmain>();
        wireOrderForms(*main_);
    }
    void TearDown() override
    {
        // The main window goes before the base fixture tears down.
        main_.reset();
        FormTest::TearDown();
    }
    // Inserts one line for a fixed customer, area and worker. A delivered line also gets the
    // delivered quantity equal to units, the 发货完毕 flag and a delivery time. Returns the new line's
    // id.
    qint64 line(const QString& doc, bool delivered, int units)
    {
        QVariantMap c{{u("单据编号"), doc}, {u("产品名称"), u("桶装水")}, {u("数量"), units},
                      {u("客户姓名"), u("张三")}, {u("区域"), u("东城区")}, {u("配送工"), u("王师傅")}};
        if (delivered) {
            c.insert(u("已发数量"), units);
            c.insert(u("发货完毕"), true);
            c.insert(u("发货时间"), QStringLiteral("2026-12-11 09:00:00"));
        }
        return addOrderLine(db(), c);
    }
    // Counts a document's delivered lines, the figure the return test watches fall to zero.
    int delivered(const QString& doc)
    {
        return db().scalar(u("select count(*) from 产品销售开票 where 单据编号=:d and 发货完毕=:y"),
                           {{"d", doc}, {"y", true}})
            .toInt();
    }
    void select(const QString& doc)
    {
        // The board is refreshed first because the lines were inserted straight into the database;
        // the board operations act on the row selected here.
        main_->refreshBoard();
        DataGrid* board = main_->board()->grid();
        board->setCurrentRow(board->findRow(u("单据编号"), doc));
    }

    std::unique_ptr<Tmain> main_;
    HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(9, 30))};
};

TEST_P(CorrectionFormsTest, ReturnedGoodsFromTheBoardMakeTheOrderUndeliveredAgain)
{
    const QString doc = u("202612110001");
    // Two delivered lines of one document and one undelivered line of another, so the return form
    // must list only the selected document's lines.
    line(doc, true, 2);
    line(doc, true, 3);
    line(u("202612110002"), false, 1);

    select(doc);
    withModal([&] { main_->board()->operate(u("退货")); }, [&](QWidget* w) {
        auto* form = qobject_cast<Ttuihuo*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(child<QLineEdit>(form, u("客户姓名"))->text(), u("张三"));
        EXPECT_EQ(child<QLineEdit>(form, u("所在地区"))->text(), u("东城区"));
        // Both delivered lines are listed; row 1 is the three-unit line whose figures are checked
        // next.
        ASSERT_EQ(form->grid()->rowCount(), 2);
        form->grid()->setCurrentRow(1);
        EXPECT_EQ(child<QLineEdit>(form, u("应发数量"))->text(), u("3"));
        EXPECT_EQ(child<QLineEdit>(form, u("已发数量"))->text(), u("3"));
        EXPECT_EQ(child<QLineEdit>(form, u("配送工"))->text(), u("王师傅"));
        // A screenshot is saved only when the folder variable is set.
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (!folder.isEmpty())
            form->grab().save(QDir(folder).filePath(u("Ttuihuo.png")));
        QTest::mouseClick(child<QPushButton>(form, u("确定")), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(messages.informations, QStringList{u("退货登记完毕！！")});
    // Every line of the document is undelivered again, not just the one selected in the form.
    EXPECT_EQ(delivered(doc), 0);

    // Nothing delivered now: the board refuses before any window opens.
    messages.clear();
    select(doc);
    // No withModal here: the board answers with a message and opens no window.
    main_->board()->operate(u("退货"));
    EXPECT_EQ(messages.informations, QStringList{u("此单还没有发货，所以不能退货！！")});
}

TEST_P(CorrectionFormsTest, AnOrderIsCancelledFromTheBoardAfterTheQuestion)
{
    const QString doc = u("202612110003");
    line(doc, false, 2);
    line(doc, false, 1);

    select(doc);
    withModal([&] { main_->board()->operate(u("删除订货单")); }, [&](QWidget* w) {
        auto* form = qobject_cast<Ttuidan*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(child<QLineEdit>(form, u("客户姓名"))->text(), u("张三"));
        EXPECT_EQ(child<QLineEdit>(form, u("所在地区"))->text(), u("东城区"));
        ASSERT_EQ(form->grid()->rowCount(), 2);
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (!folder.isEmpty())
            form->grab().save(QDir(folder).filePath(u("Ttuidan.png")));
        // The first answer, no, keeps the form open and the order intact; the second, yes, deletes
        // it and closes the form.
        messages.expectQuestion(u("确实要删除此订货单吗？"), false);
        QTest::mouseClick(child<QPushButton>(form, u("退单")), Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
        messages.expectQuestion(u("确实要删除此订货单吗？"), true);
        QTest::mouseClick(child<QPushButton>(form, u("退单")), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    // Every line of the document is gone.
    EXPECT_EQ(db().scalar(u("select count(*) from 产品销售开票 where 单据编号=:d"), {{"d", doc}}).toInt(), 0);
}

TEST_P(CorrectionFormsTest, ASettledOrderIsRefundedFromTheBoard)
{
    const QString doc = u("202612110004");
    const qint64 customer = addCustomer(db(), {{u("客户姓名"), u("李四")}});
    // Two settled lines of 10 each, each earning 10 points; the income row below records their 20
    // together.
    for (int units : {2, 1})
        addOrderLine(db(), {{u("单据编号"), doc},
                            {u("客户编号"), customer},
                            {u("数量"), units},
                            {u("应付货款"), money(u("10")).toVariant()},
                            {u("实付货款"), money(u("10")).toVariant()},
                            {u("所得积分"), money(u("10")).toVariant()},
                            {u("交款完毕"), true},
                            {u("发货完毕"), true}});
    insertRow(db(), u("费用登记表"), {{u("资金名称"), u("送水收款")}, {u("金额"), money(u("20")).toVariant()},
                                      {u("单据编号"), doc}, {u("时间"), u("2026-12-11")}, {u("资金类型"), u("收入")},
                                      {u("录入类型"), u("业务生成")}});

    select(doc);
    withModal([&] { main_->board()->operate(u("退款")); }, [&](QWidget* w) {
        auto* form = qobject_cast<Ttuikuan*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(child<QLineEdit>(form, u("客户姓名"))->text(), u("李四"));
        EXPECT_EQ(child<QLineEdit>(form, u("单据编号"))->text(), doc);
        EXPECT_EQ(child<QLineEdit>(form, u("支付方式"))->text(), u("现金"));
        EXPECT_EQ(form->grid()->rowCount(), 2);
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (!folder.isEmpty())
            form->grab().save(QDir(folder).filePath(u("Ttuikuan.png")));
        QTest::mouseClick(child<QPushButton>(form, u("退款")), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    // One message per refunded line, two lines.
    EXPECT_EQ(messages.informations, QStringList(2, u("单项退款登记完毕，空桶也自动出库了！！")));
    EXPECT_EQ(db().scalar(u("select count(*) from 产品销售开票 where 交款完毕=:y"), {{"y", true}}).toInt(), 0);
    EXPECT_EQ(db().scalar(u("select count(*) from 费用登记表")).toInt(), 0);
    // The customer was added without points, while the lines record 10 each; refunding both
    // subtracts 20, leaving -20.
    EXPECT_EQ(Money::fromVariant(db().scalar(u("select 积分 from 客户资料 where id=:id"), {{"id", customer}})),
              money(u("-20")));

    // Unsettled now: the board refuses before any window opens.
    messages.clear();
    select(doc);
    main_->board()->operate(u("退款"));
    EXPECT_EQ(messages.informations, QStringList{u("此单还未交款！！")});
}

TEST_P(CorrectionFormsTest, ADoubleClickedOrderIsEditedUnderItsOwnNumber)
{
    // One depot with 20 in stock of a product priced 12; first() gives the new customer's id.
    const qint64 customer = addDepot(db(), {u("一号库"),
                                            {{u("桶装水"), u("12"), {}, 20}},
                                            {{u("张三")}},
                                            {QVariantMap{{u("客户姓名"), u("王芳")}, {u("联系地址"), u("花园路1号")}}}})
                                .first();
    // The order is placed through OrderEntry and OrderBasket, so the line has a real document
    // number and the stock and the customer's totals are moved.
    OrderDraft d;
    d.basketKey = OrderBasket::newKey();
    d.customerId = customer;
    d.name = u("王芳");
    d.address = u("花园路1号");
    d.warehouse = u("一号库");
    d.worker = u("张三");
    OrderEntry entry(db(), LoginValues::current());
    OrderBasket basket(db(), d.basketKey);
    Money rate;
    // addProduct fills rate with the product's price, which setQuantity then uses for two units.
    ASSERT_TRUE(entry.addProduct(basket, u("桶装水"), customer, {}, d.paymentMethod, &rate));
    ASSERT_TRUE(basket.setQuantity(basket.lines().first().line, u("2"), {d.paymentMethod, {}, rate}));
    const Confirmation c = entry.confirm(d);
    ASSERT_TRUE(c.outcome) << c.outcome.message.toStdString();
    const QString doc = c.documentNumber;

    select(doc);
    DataGrid* board = main_->board()->grid();
    // Emitting the signal opens the edit form without simulating mouse clicks.
    withModal([&] { emit board->rowDoubleClicked(board->currentRow()); }, [&](QWidget* w) {
        auto* form = qobject_cast<Tfdingdan_xiugai*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), u("修改订水信息"));
        EXPECT_EQ(child<QLabel>(form, u("订单编号"))->text(), u("订单编号：") + doc);
        EXPECT_EQ(child<QLabel>(form, u("客户编号"))->text(), QString::number(customer));
        EXPECT_EQ(child<QComboBox>(form, u("客户姓名"))->currentText(), u("王芳"));
        EXPECT_EQ(child<QComboBox>(form, u("配送员"))->currentText(), u("张三"));
        EXPECT_EQ(child<QComboBox>(form, u("收款方式"))->currentText(), u("现金"));
        EXPECT_FALSE(child<QPushButton>(form, u("水票销售"))->isVisible());
        auto* lines = child<QTableWidget>(form, u("已选商品"));
        ASSERT_EQ(lines->rowCount(), 1);
        EXPECT_EQ(lines->item(0, 1)->text(), u("2"));
        // Changing the quantity from 2 to 3 recomputes the amount column to 3 × 12 = 36.
        lines->item(0, 1)->setText(u("3"));
        EXPECT_EQ(lines->item(0, 3)->text(), u("36"));
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (!folder.isEmpty())
            form->grab().save(QDir(folder).filePath(u("Tfdingdan_xiugai.png")));
        QTest::mouseClick(child<QPushButton>(form, u("订水")), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    // Editing a placed order turns it back to undelivered, and the operator is told so.
    EXPECT_EQ(messages.informations, QStringList{u("由于修改订单，该订单重新变回未发货状态")});
    const Rows after = db().select(u("select 单据编号,数量,应付货款 from 产品销售开票"));
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.text(0, u("单据编号")), doc);
    EXPECT_EQ(after.value(0, u("数量")).toInt(), 3);
    // 20 − 3 = 17: the edit put back the first 2 units and took the new 3.
    EXPECT_EQ(db().scalar(u("select 数量 from 库存总表")).toInt(), 17);
    // The customer's total is the new quantity, 3, not the old and new added together.
    EXPECT_EQ(db().scalar(u("select 订水总数量 from 客户资料 where id=:id"), {{"id", customer}}).toInt(), 3);
}

TS_BOTH_ENGINES(CorrectionFormsTest);

} // namespace
} // namespace ts
