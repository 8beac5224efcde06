/*
 * Drives the customer forms through their widgets, found by object name, and checks what they show
 * and what reaches the database. Tkehu_add covers refusals, the Return-key focus order, editing
 * with its rename and points rule, ticket sales and ticket numbers, and the special-price page
 * that waits for a saved customer. Tkehu_list covers the found-count label, searching, deleting
 * after a question, handing a pick to CustomerPicker, and columns and buttons driven by settings
 * and rights. It also covers an order confirmed while an import runs. Message boxes go through the
 * fixture's messages recorder, which the tests read and queue answers on.
 */
#include "customers/Ukehu_add.h"
#include "customers/Ukehu_list.h"
#include "books/order_events.h"
#include "customers/customer_picker.h"
#include "customers/customer_spreadsheet.h"
#include "orders/order_basket.h"
#include "orders/order_entry.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/test_db.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace ts {
namespace {

using namespace ts::test;

class CustomerFormsTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // A failed or skipped base setup may leave no database, so nothing is added then.
        if (HasFatalFailure() || IsSkipped())
            return;
        // One region with one sub-area and one customer type, so the combo boxes below have
        // entries to select.
        addRegion(db(), QStringLiteral("海淀区"), {QStringLiteral("中关村")});
        addCustomerType(db(), QStringLiteral("家庭"));
    }
};

TEST_P(CustomerFormsTest, AddingACustomerThroughTheForm)
{
    Tkehu_add form;
    form.show();
    // Saving with every box empty is refused with the name message only, the first check that
    // fails.
    QTest::mouseClick(child<QPushButton>(&form, "确定"), Qt::LeftButton);
    EXPECT_EQ(messages.informations, QStringList{"请填写客户姓名！！"});

    // Chinese text is typed through an input method, not key by key.
    child<QLineEdit>(&form, "客户姓名")->setText("王芳");
    child<QLineEdit>(&form, "地址")->setText("花园路1号");
    QTest::keyClicks(child<QLineEdit>(&form, "电话"), "13911112222");
    child<QComboBox>(&form, "客户类型")->setCurrentText("家庭");
    child<QComboBox>(&form, "一级")->setCurrentText("海淀区");
    child<QComboBox>(&form, "二级")->setCurrentText("中关村");
    QTest::keyClicks(child<QLineEdit>(&form, "饮水机清洗频率"), "30");
    QTest::mouseClick(child<QPushButton>(&form, "确定"), Qt::LeftButton);
    // Still just the earlier refusal: a successful save adds no information message.
    EXPECT_EQ(messages.informations.size(), 1);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_NE(form.savedId(), 0);
    QSqlQuery q = db().exec("select 客户姓名,联系地址,联系电话,客户地区,小区域,客户类型,洗机频率,订水总次数 from 客户资料 "
                            "where id=:id",
                            {{"id", form.savedId()}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("王芳"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("花园路1号"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("13911112222"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("海淀区"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("中关村"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("家庭"));
    EXPECT_EQ(q.value(6).toInt(), 30);
    // A new customer starts with no orders counted.
    EXPECT_EQ(q.value(7).toInt(), 0);
}

TEST_P(CustomerFormsTest, EnterWalksTheInputsInOrder)
{
    Tkehu_add form;
    form.show();
    QApplication::setActiveWindow(&form);
    QStringList visited;
    QWidget* w = child<QComboBox>(&form, "客户类型");
    w->setFocus();
    // Twelve presses visit thirteen widgets. The list below ends at 确定, so the chain stops on the
    // button rather than wrapping.
    for (int i = 0; i < 12; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    visited << QApplication::focusWidget()->objectName();
    EXPECT_EQ(visited, (QStringList{"客户类型", "客户姓名", "地址", "电话", "一级", "二级", "身份证号", "生日", "备注",
                                    "饮水机清洗频率", "业务员", "送水提成", "确定"}));
}

TEST_P(CustomerFormsTest, EditingRenamesAndSellsNoTickets)
{
    const qint64 id = db().insert("insert into 客户资料 (客户姓名,联系电话,联系地址,客户地区,积分) "
                                  "values ('王芳','139','花园路1号','海淀区',5)",
                                  {});
    db().exec("insert into 欠桶 (客户编号,客户姓名) values (:id,'王芳')", {{"id", id}});
    // Points only an operator with the right may change.
    LoginValues::current().rights[1][14] = QLatin1Char('0');
    Tkehu_add form(id);
    form.show();
    auto* pages = form.findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    // Editing shows two pages; the ticket-sale page is left out for an existing customer.
    EXPECT_EQ(pages->count(), 2);
    EXPECT_TRUE(child<QLineEdit>(&form, "积分")->isReadOnly());
    child<QLineEdit>(&form, "客户姓名")->setText("王芳芳");
    QTest::mouseClick(child<QPushButton>(&form, "确定并录入新的客户"), Qt::LeftButton);
    EXPECT_TRUE(messages.informations.isEmpty());
    // The rename also reaches the 欠桶 row that carries the customer's name.
    EXPECT_EQ(db().scalar("select 客户姓名 from 欠桶").toString(), QStringLiteral("王芳芳"));
    // With the right cleared, 积分 is read-only and keeps the stored 5.
    EXPECT_EQ(Money::fromVariant(db().scalar("select 积分 from 客户资料 where id=:id", {{"id", id}})), Money::yuan(5));
    // The next customer is a new one, who may buy tickets.
    EXPECT_EQ(pages->count(), 3);
    EXPECT_TRUE(child<QLineEdit>(&form, "客户姓名")->text().isEmpty());
}

TEST_P(CustomerFormsTest, SpecialPricesWaitForASavedCustomer)
{
    Tkehu_add form;
    form.show();
    auto* pages = form.findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    pages->setCurrentIndex(1);
    // Leaving the first page before a save is refused, and the tab goes back to index 0.
    EXPECT_EQ(messages.informations, QStringList{"请先保存客户资料才能进行特价设置！！"});
    EXPECT_EQ(pages->currentIndex(), 0);
}

// A list longer than a page opens on its first page; the number found
// follows when the count comes, and a new search's count replaces it.
TEST_P(CustomerFormsTest, TheListTellsHowManyWereFoundWhenTheCountComes)
{
    // Writes 250 customers whose names alternate, so the 偶数 search below finds exactly half of
    // them, 125.
    db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < 250) "
                             "insert into 客户资料 (客户姓名,联系电话,联系地址) "
                             "select case when i % 2 = 0 then '偶数' else '奇数' end, '1' || i, '地址' from n"));
    Tkehu_list list;
    QSignalSpy counted(list.grid(), &DataGrid::counted);
    list.show();
    auto* found = child<QLabel>(&list, "查询结果");
    // Counting may already be done when show() returns. If it is not, the label stays empty until
    // the counted signal arrives.
    if (!list.grid()->isCounted()) {
        EXPECT_EQ(found->text(), QString());
        ASSERT_TRUE(counted.wait(10000));
    }
    EXPECT_EQ(found->text(), QStringLiteral("查询结果：共有250条记录符合查询条件"));
    // The list opens on its first row.
    EXPECT_EQ(list.grid()->currentRow(), 0);

    child<QLineEdit>(&list, "客户姓名")->setText(QStringLiteral("偶数"));
    QTest::mouseClick(child<QPushButton>(&list, "查询"), Qt::LeftButton);
    // A new search starts a new count, and the label changes only when that count arrives.
    if (!list.grid()->isCounted()) {
        ASSERT_TRUE(counted.wait(10000));
    }
    EXPECT_EQ(found->text(), QStringLiteral("查询结果：共有125条记录符合查询条件"));
}

TEST_P(CustomerFormsTest, ListHandsThePickedCustomerToTheCaller)
{
    addCustomer(db(), {{"客户姓名", "甲"}, {"联系电话", "1"}, {"联系地址", "地址1"}});
    const qint64 id = addCustomer(db(), {{"客户姓名", "乙"}, {"联系电话", "2"}, {"联系地址", "地址2"}});
    QList<PickedCustomer> received;
    // Registers a receiver under the mode name that setPickMode uses below.
    CustomerPicker::instance().receive("饮水机借用", [&](const PickedCustomer& c) { received << c; });

    Tkehu_list list;
    list.show();
    EXPECT_EQ(child<QLabel>(&list, "查询结果")->text(), QStringLiteral("查询结果：共有2条记录符合查询条件"));
    DataGrid* grid = list.grid();
    // Row 1 is 乙, whose id the receiver must get.
    grid->setCurrentRow(1);

    // Plain management: neither typing nor a double click picks.
    QTest::keyClick(grid->view(), Qt::Key_Return);
    emit grid->rowDoubleClicked(1);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(list.isVisible());

    // In pick mode, Return hands the current row to the receiver and hides the list.
    list.setPickMode("饮水机借用");
    QTest::keyClick(grid->view(), Qt::Key_Return);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].id(), id);
    EXPECT_EQ(received[0].text("联系地址"), QStringLiteral("地址2"));
    EXPECT_FALSE(list.isVisible());
    // The receiver captures the local received list, so it must not stay registered on the
    // singleton after this test.
    CustomerPicker::instance().forget("饮水机借用");
}

TEST_P(CustomerFormsTest, ListSearchesAndDeletesAfterTheQuestion)
{
    LoginValues::current().companyShortName = QStringLiteral("澄源");
    addCustomer(db(), {{"客户姓名", "王芳"}, {"联系电话", "13911112222"}, {"联系地址", "地址1"}});
    addCustomer(db(), {{"客户姓名", "李强"}, {"联系电话", "01062223333"}, {"联系地址", "地址2"}});
    Tkehu_list list;
    list.show();
    // Enter in a search box searches like 查询.
    QTest::keyClicks(child<QLineEdit>(&list, "联系电话"), "2223");
    QTest::keyClick(child<QLineEdit>(&list, "联系电话"), Qt::Key_Return);
    // The phone substring 2223 matches only 李强's number.
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->text(0, "客户姓名"), QStringLiteral("李强"));

    const QString question = QStringLiteral("如果删除该客户，该客户对应的所有信息将全部丢失，确实删除该客户吗？");
    // Two answers queued in order: the first delete is declined, the second accepted.
    messages.expectQuestion(question, false);
    messages.expectQuestion(question, true);
    QTest::mouseClick(child<QPushButton>(&list, "删除"), Qt::LeftButton);
    // The question box's caption begins with the company short name set above.
    EXPECT_EQ(messages.captions, QStringList{"澄源rivodaz"});
    EXPECT_EQ(db().scalar("select count(*) from 客户资料").toInt(), 2);
    QTest::mouseClick(child<QPushButton>(&list, "删除"), Qt::LeftButton);
    EXPECT_EQ(db().scalar("select count(*) from 客户资料").toInt(), 1);
    // The deleted row was the only match, so the filtered grid is now empty.
    EXPECT_EQ(list.grid()->rowCount(), 0);
    // The question comes first, as at a full list.
    messages.expectQuestion(question, true);
    QTest::mouseClick(child<QPushButton>(&list, "删除"), Qt::LeftButton);
    // After the answer, a delete with no row left reports that nothing was found.
    EXPECT_EQ(messages.informations, QStringList{"没有找到任何数据！！"});
}

TEST_P(CustomerFormsTest, SaveAndNextStartsAnEmptyCustomerWithHisTicketsSold)
{
    db().exec("insert into 水票库存表 (商品名称,数量) values ('纯净水',50)");
    addProduct(db(), {{"产品名称", "纯净水"}, {"水票优惠单价", 8.5}});
    Tkehu_add form;
    form.show();
    child<QLineEdit>(&form, "客户姓名")->setText("王芳");
    child<QLineEdit>(&form, "地址")->setText("花园路1号");
    QTest::keyClicks(child<QLineEdit>(&form, "电话"), "139");
    child<QComboBox>(&form, "一级")->setCurrentText("海淀区");
    child<QCheckBox>(&form, "水票销售")->setChecked(true);
    child<QComboBox>(&form, "商品名称")->setCurrentText("纯净水");
    // Choosing the product fills 单价 from its 水票优惠单价.
    EXPECT_EQ(child<QLineEdit>(&form, "单价")->text(), QStringLiteral("8.5"));
    QTest::keyClicks(child<QLineEdit>(&form, "购买数量"), "10");
    QTest::keyClicks(child<QLineEdit>(&form, "实付货款"), "80");
    child<QCheckBox>(&form, "水票跟踪")->setChecked(true);
    // From 5 to 3 is an empty range, so 添加 adds no numbers and the tracking check refuses the
    // save.
    QTest::keyClicks(child<QLineEdit>(&form, "从"), "5");
    QTest::keyClicks(child<QLineEdit>(&form, "到"), "3");
    QTest::mouseClick(child<QPushButton>(&form, "添加"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&form, "确定并录入新的客户"), Qt::LeftButton);
    EXPECT_EQ(messages.informations, QStringList{"您选择了水票跟踪，但没有进行水票跟踪登记，操作被取消！！"});
    child<QCheckBox>(&form, "水票跟踪")->setChecked(false);
    QTest::mouseClick(child<QPushButton>(&form, "确定并录入新的客户"), Qt::LeftButton);
    // Only the earlier refusal. A successful save reports in the 保存结果 label instead of a message
    // box.
    EXPECT_EQ(messages.informations.size(), 1);
    EXPECT_EQ(db().scalar("select 还剩数量 from 客户水票总表 where 客户编号=:id", {{"id", form.savedId()}}).toInt(), 10);
    // Stock of 50 less the 10 tickets sold leaves 40.
    EXPECT_EQ(db().scalar("select 数量 from 水票库存表").toInt(), 40);
    // Save-and-next keeps the form open, clears it and unticks the sale.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(child<QLabel>(&form, "保存结果")->text(), QStringLiteral("已保存客户“王芳”，请录入新的客户"));
    EXPECT_TRUE(child<QLineEdit>(&form, "客户姓名")->text().isEmpty());
    EXPECT_FALSE(child<QCheckBox>(&form, "水票销售")->isChecked());
}

TEST_P(CustomerFormsTest, VidiHidesColumnsAndRightsGuardTheSpreadsheetButtons)
{
    LoginValues::current().specialRequirement = QStringLiteral("vidi");
    // The first rights row with one '0' turns off all four spreadsheet controls checked below.
    LoginValues::current().rights[0] = QStringLiteral("1111111011");
    Tkehu_list list;
    list.show();
    for (const char* field : {"积分", "客户单位", "备用1", "洗机频率", "最后洗机时间"})
        EXPECT_FALSE(list.grid()->isColumnShown(QString::fromUtf8(field))) << field;
    EXPECT_TRUE(list.grid()->isColumnShown("联系电话"));
    EXPECT_FALSE(child<QPushButton>(&list, "excel文件成批导入")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&list, "导出至excel文件")->isEnabled());
    EXPECT_FALSE(child<QAction>(&list, "从excel导入")->isEnabled());
    EXPECT_FALSE(child<QAction>(&list, "导出到excel文件")->isEnabled());
    // Settings and rights are changed while the list is hidden; showing it again must apply them
    // afresh.
    list.hide();
    LoginValues::current().specialRequirement = QStringLiteral("0");
    LoginValues::current().rights[0] = QString(31, QLatin1Char('1'));
    list.show();
    EXPECT_TRUE(list.grid()->isColumnShown("积分"));
    EXPECT_TRUE(child<QPushButton>(&list, "导出至excel文件")->isEnabled());
    EXPECT_TRUE(child<QAction>(&list, "从excel导入")->isEnabled());
}

TEST_P(CustomerFormsTest, TicketNumbersAreBoundedAndTheListCanBeEmptied)
{
    Tkehu_add form;
    form.show();
    auto* pages = form.findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    pages->setCurrentIndex(2);
    child<QCheckBox>(&form, "水票销售")->setChecked(true);
    child<QCheckBox>(&form, "水票跟踪")->setChecked(true);
    auto* numbers = child<QListWidget>(&form, "水票号码");
    child<QLineEdit>(&form, "从")->setText("1");
    // A range of a million numbers is over the 1000 limit, so nothing is added.
    child<QLineEdit>(&form, "到")->setText("1000000");
    QTest::mouseClick(child<QPushButton>(&form, "添加"), Qt::LeftButton);
    EXPECT_EQ(messages.informations, QStringList{"一次最多添加1000个水票号码，请分几次添加！！"});
    EXPECT_EQ(numbers->count(), 0);

    child<QLineEdit>(&form, "到")->setText("5");
    QTest::mouseClick(child<QPushButton>(&form, "添加"), Qt::LeftButton);
    ASSERT_EQ(numbers->count(), 5);
    // Index 1 holds number 2, which the check below expects to be gone.
    numbers->item(1)->setSelected(true);
    // The special-price page has a 删除 of its own.
    QTest::mouseClick(child<QPushButton>(numbers->parentWidget(), "删除"), Qt::LeftButton);
    EXPECT_EQ(numbers->count(), 4);
    EXPECT_TRUE(numbers->findItems("2", Qt::MatchExactly).isEmpty());
    // 清空 removes every number left.
    QTest::mouseClick(child<QPushButton>(&form, "清空"), Qt::LeftButton);
    EXPECT_EQ(numbers->count(), 0);
}

TEST_P(CustomerFormsTest, AButtonWhoseWindowIsNotThereYetIsOff)
{
    Tkehu_list list;
    list.show();
    // 客户追踪 stays disabled while 新建 is enabled.
    EXPECT_FALSE(child<QPushButton>(&list, "客户追踪")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&list, "新建")->isEnabled());
}

// A telephone that rings while a file is being imported gets its order
// taken, and that order belongs to nobody's import: it is saved and
// announced at once, and stays whether the import is then cancelled or
// finished.
TEST_P(CustomerFormsTest, AnOrderTakenWhileAnImportReadsStaysWhateverTheImportDoes)
{
    addWarehouse(db(), QStringLiteral("一号库"));
    addProduct(db(), {{QStringLiteral("产品名称"), QStringLiteral("桶装水")},
                      {QStringLiteral("单价"), money("10").toVariant()},
                      {QStringLiteral("产品类型"), QStringLiteral("水")}});
    addStock(db(), QStringLiteral("一号库"), QStringLiteral("桶装水"), 100);
    addWorker(db(), QStringLiteral("李四"));
    const qint64 caller = addCustomer(db(), {{QStringLiteral("客户姓名"), QStringLiteral("赵一")}});
    LoginValues login = LoginValues::current();
    login.operatorName = QStringLiteral("admin");
    login.commissionMethod = QStringLiteral("产品");

    // Three customers with an address each, written as 13 columns under the template header.
    QList<QVariantList> rows;
    for (const char* name : {"甲", "乙", "丙"})
        rows << QVariantList{QString::fromUtf8(name), "13800000000", "海淀区", "中关村",
                             QString::fromUtf8(name) + QStringLiteral("的地址"), "", "", "家庭", "", "", "", "", ""};
    const QString path = dir_.filePath(QStringLiteral("import.xlsx"));
    ASSERT_TRUE(CustomerSpreadsheet::exportRows(path, CustomerSpreadsheet::templateHeader(), rows).ok);

    struct Case {
        bool cancel;
        const char* message;
        int imported;
    };
    // The import either is cancelled from within the timer or runs to the end. Either way the
    // order taken during it must stay.
    for (const Case& c : {Case{true, "导入已取消，没有导入任何数据", 0}, Case{false, "导入完毕，共导入3个客户", 3}}) {
        SCOPED_TRACE(c.message);
        messages.informations.clear();
        // Counted before each case, since the finished case adds its three customers to whatever
        // earlier cases left.
        const int customersBefore = db().scalar("select count(*) from 客户资料").toInt();
        Tkehu_list list;
        list.show();
        int announced = 0;
        // Counts every ordersChanged the order book sends while the import runs.
        const auto connection =
            QObject::connect(&OrderEvents::instance(), &OrderEvents::ordersChanged, [&] { ++announced; });
        QString number;
        int announcedAtConfirm = -1;
        // Fires from the event loop that the import's progress runs.
        QTimer::singleShot(0, [&] {
            OrderDraft d;
            d.basketKey = OrderBasket::newKey();
            d.customerId = caller;
            d.name = QStringLiteral("赵一");
            d.phone = QStringLiteral("13912345678");
            d.address = QStringLiteral("花园路1号");
            d.warehouse = QStringLiteral("一号库");
            d.worker = QStringLiteral("李四");
            // Uses a copy of the current login with an operator and a commission method, built
            // before the loop.
            OrderEntry entry(appDb(), login);
            OrderBasket basket(appDb(), d.basketKey);
            Money rate;
            EXPECT_TRUE(entry.addProduct(basket, QStringLiteral("桶装水"), caller, {}, d.paymentMethod, &rate));
            const Confirmation confirmed = entry.confirm(d);
            EXPECT_TRUE(confirmed.outcome) << confirmed.outcome.message.toStdString();
            number = confirmed.documentNumber;
            // Taken right after confirm, so a value of 1 shows the order was announced when it was
            // saved.
            announcedAtConfirm = announced;
            // Cancelling here stops the import at its first progress step.
            if (c.cancel)
                list.findChild<QProgressDialog*>()->cancel();
        });
        list.importFrom(path);
        // The lambda captures this iteration's locals, so it is disconnected before they go out of
        // scope.
        QObject::disconnect(connection);

        ASSERT_FALSE(number.isEmpty());
        EXPECT_EQ(announcedAtConfirm, 1);  // told when it was saved, not when the import ended
        EXPECT_EQ(announced, 1);
        // The order's sale row exists once, cancelled import or not.
        EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 单据编号=:n", {{"n", number}}).toInt(), 1);
        EXPECT_EQ(db().scalar("select count(*) from 客户资料").toInt(), customersBefore + c.imported);
        EXPECT_EQ(messages.informations, QStringList{QString::fromUtf8(c.message)});
    }
}

// Instantiates the suite for each database engine.
TS_BOTH_ENGINES(CustomerFormsTest);

} // namespace
} // namespace ts
