/*
 * Drives the order form Txiaoshou with Qt's test tools against a test database. Each test opens
 * the form through prepare and show, then fills in or clicks its named child widgets. It then
 * checks three things: the widgets, the information messages gathered in messages, and the rows
 * written to the sales, basket, stock, customer and call tables. SetUp seeds one depot with two
 * products and a worker, plus a region and a customer type. addLine puts a product in the basket
 * as a mouse would, focused reports where the keyboard is, and the held clock fixes the day that
 * order numbers and bookings count from.
 */
#include "app/Umain.h"
#include "app/Uwiring.h"
#include "customers/Ukehu_list.h"
#include "orders/Uxiaoshou.h"
#include "session/login_values.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/test_db.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace ts {
namespace {

using namespace ts::test;

const QDateTime kNow(QDate(2026, 12, 11), QTime(9, 30, 15));

class OrderFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // If the base setup failed or skipped the test, nothing below may touch the database it
        // would have prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The login values are process-wide, so they are set before any form is opened and reads
        // them.
        LoginValues& login = LoginValues::current();
        login.commissionMethod = QStringLiteral("产品");
        login.stockWarning = QStringLiteral("提示");
        // The two products' figures are used by the first test: three of the first product at 12
        // and 0.5 give 36 and 1.5, and its stock of 50 drops to 47. The depot's one worker is what
        // the 配送员 box offers.
        addDepot(db(), {QStringLiteral("一号库"),
                        {{"桶装水", "12", "0.5", 50}, {"矿泉水", "8", "0.2", 20}},
                        {{"张三", {{"电话", "13700000000"}}}}});
        // The region, its sub-area and the customer type give the form's drop-downs entries that
        // the tests select by text.
        addRegion(db(), QStringLiteral("海淀区"), {QStringLiteral("中关村")});
        addCustomerType(db(), QStringLiteral("家庭"));
        // The searches pick from the customer list.
        FormRegistry::instance().add<Tkehu_list>();
    }
    // customerId loads a known customer at once, and phone fills the telephone field for a logged
    // call. A failed exposure assertion returns only from this helper, not from the calling test.
    void open(Txiaoshou& form, qint64 customerId = 0, const QString& phone = {})
    {
        form.prepare(customerId, phone);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Key clicks sent to child widgets only reach them while the form is the active window.
        QApplication::setActiveWindow(&form);
    }

    // A double click on the product's row, as the operator picks it: the
    // press and release before the second press that Qt reads as double.
    void addLine(Txiaoshou& form, int productRow)
    {
        // The rows of 待选商品 follow the depot's product order, so row 0 is the first seeded product
        // and row 1 the second.
        QTableView* view = child<DataGrid>(form, "待选商品")->view();
        const QRect cell = view->visualRect(view->model()->index(productRow, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The input that has the focus, by name; the text part of an editable
    // drop-down counts as the drop-down.
    static QString focused()
    {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            return {};
        // Example: with the caret in 客户姓名's text part, the focus widget is the combo's line edit,
        // and this returns "客户姓名".
        if (auto* box = qobject_cast<QComboBox*>(w->parentWidget()); box && box->lineEdit() == w)
            return box->objectName();
        return w->objectName();
    }

    // The first column of the first row, as an int; used for count(*) queries.
    int count(const QString& sql) { return db().scalar(sql).toInt(); }

    // Every expected order number and booked day in these tests is counted from kNow, which stays
    // fixed for the whole test.
    HeldClock clock_{kNow};
};

TEST_P(OrderFormTest, AKnownCustomerFoundByTelephoneOrdersTwoProducts)
{
    const qint64 id = addCustomer(db(), {{"客户姓名", "王芳"},
                                         {"联系电话", "13911112222"},
                                         {"联系地址", "花园路1号"},
                                         {"客户地区", "海淀区"},
                                         {"小区域", "中关村"},
                                         {"客户类型", "家庭"}});
    // One owed-bucket row with 2 unreturned is what the form must show as the owed count, painted
    // as a warning.
    insertRow(db(), QStringLiteral("欠桶"), {{"客户编号", id}, {"未还数量", 2}});
    // The owed-bucket list opens for the customer on the form. (The action
    // stays registered for the rest of the process: it keeps what it saw
    // alive with it.)
    const auto listed = std::make_shared<qint64>(0);
    Txiaoshou::setCustomerAction(QStringLiteral("欠桶查看详细"),
                                 [listed](qint64 customer, const QString&, QWidget*) { *listed = customer; });

    Txiaoshou form;
    // Opened with a caller's number: the call is logged and later marked.
    open(form, 0, QStringLiteral("13911112222"));
    EXPECT_EQ(child<QLabel>(form, "客户编号")->text(), "无");
    EXPECT_TRUE(child<QRadioButton>(form, "新客户")->isChecked());
    EXPECT_FALSE(child<QDateEdit>(form, "预约日期")->isVisible());
    // Return in the telephone field searches by number, finds the single match and loads it as an
    // existing customer.
    QTest::keyClick(child<QLineEdit>(form, "电话号码"), Qt::Key_Return);

    EXPECT_EQ(child<QLabel>(form, "客户编号")->text(), QString::number(id));
    EXPECT_TRUE(child<QRadioButton>(form, "老客户")->isChecked());
    EXPECT_FALSE(child<QPushButton>(form, "只保存新客户资料")->isVisible());
    EXPECT_EQ(child<QComboBox>(form, "客户姓名")->currentText(), "王芳");
    EXPECT_EQ(child<QComboBox>(form, "二级区域")->currentText(), "中关村");
    EXPECT_EQ(child<QLineEdit>(form, "联系地址")->text(), "花园路1号");
    auto* owed = child<QLineEdit>(form, "该用户欠桶数");
    EXPECT_EQ(owed->text(), "2");
    // An owed count above zero is painted in this red, with its detail button shown. The 签单 field
    // of a customer without one stays white and its button hidden.
    EXPECT_EQ(owed->palette().color(QPalette::Base), QColor(255, 111, 111));
    EXPECT_TRUE(child<QPushButton>(form, "欠桶查看详细")->isVisible());
    ASSERT_TRUE(child<QPushButton>(form, "欠桶查看详细")->isEnabled());
    QTest::mouseClick(child<QPushButton>(form, "欠桶查看详细"), Qt::LeftButton);
    EXPECT_EQ(*listed, id);
    EXPECT_FALSE(child<QPushButton>(form, "签单查看详细")->isVisible());
    EXPECT_EQ(child<QLineEdit>(form, "签单情况")->palette().color(QPalette::Base), QColor(Qt::white));

    addLine(form, 0);
    addLine(form, 1);
    auto* basket = child<QTableWidget>(form, "已选商品");
    ASSERT_EQ(basket->rowCount(), 2);
    // Editing the quantity recomputes the line: 3 × 12 gives 36 in column 3 and 3 × 0.5 gives 1.5
    // in column 4.
    basket->item(0, 1)->setText("3");
    EXPECT_EQ(basket->item(0, 3)->text(), "36");
    EXPECT_EQ(basket->item(0, 4)->text(), "1.5");
    child<QComboBox>(form, "配送员")->setCurrentText("张三");

    // The text box must show exactly what was copied: name, telephone and address, then each
    // basket product with its quantity in brackets. The second product shows 1, the quantity a
    // line is added with.
    QTest::mouseClick(child<QPushButton>(form, "显示短信内容并复制到剪贴板"), Qt::LeftButton);
    ASSERT_EQ(messages.informations.size(), 1);
    EXPECT_EQ(messages.informations[0], QApplication::clipboard()->text());
    EXPECT_TRUE(messages.informations[0].startsWith("王芳/13911112222/花园路1号[桶装水:3矿泉水:1]"));
    // Cleared so that the check after ordering sees only messages raised by the order itself.
    messages.clear();

    // A successful order raises no message, hides the form and leaves 订水 as its result.
    QTest::mouseClick(child<QPushButton>(form, "订水"), Qt::LeftButton);
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join('\n').toStdString();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.orderResult(), "订水");

    // Ordered by id, so the rows come back in the order the lines were added to the basket.
    const Rows lines = db().select("select 单据编号,产品名称,数量,应付货款,配送工,客户编号,库房名称 from 产品销售开票 order by id");
    ASSERT_EQ(lines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Both lines share one order number: kNow's day as digits followed by the first sequence
        // number 0001.
        EXPECT_EQ(lines.text(i, "单据编号"), "202612110001");
        EXPECT_EQ(lines.value(i, "客户编号").toLongLong(), id);
        EXPECT_EQ(lines.text(i, "配送工"), "张三");
        EXPECT_EQ(lines.text(i, "库房名称"), "一号库");
    }
    EXPECT_EQ(lines.text(0, "产品名称"), "桶装水");
    EXPECT_EQ(lines.value(0, "数量").toInt(), 3);
    EXPECT_EQ(Money::fromVariant(lines.value(0, "应付货款")), Money::yuan(36));
    EXPECT_EQ(lines.text(1, "产品名称"), "矿泉水");
    // Stock falls by what was ordered: 50 − 3 = 47 and 20 − 1 = 19.
    EXPECT_EQ(db().scalar("select 数量 from 库存总表 where 产品名称='桶装水'").toInt(), 47);
    EXPECT_EQ(db().scalar("select 数量 from 库存总表 where 产品名称='矿泉水'").toInt(), 19);
    // Closing left no basket and marked the call as ordered.
    EXPECT_EQ(count("select count(*) from 销售临时表"), 0);
    EXPECT_EQ(db().scalar("select 处理结果 from 来电历史记录表").toString(), "订水");
    // The telephone field is emptied on closing, so the next opening starts blank.
    EXPECT_TRUE(child<QLineEdit>(form, "电话号码")->text().isEmpty());
}

TEST_P(OrderFormTest, ANewCustomerIsTypedInAndBookedForTomorrow)
{
    Txiaoshou form;
    open(form);
    // The name is typed freely into the editable combo and no search is run, so the form goes on
    // treating it as a new customer.
    QTest::keyClicks(child<QLineEdit>(form, "电话号码"), "13800001234");
    child<QComboBox>(form, "客户姓名")->setEditText("李四");
    child<QComboBox>(form, "客户类型")->setCurrentText("家庭");
    child<QComboBox>(form, "一级区域")->setCurrentText("海淀区");
    child<QComboBox>(form, "二级区域")->setCurrentText("中关村");
    child<QLineEdit>(form, "联系地址")->setText("学院路5号");
    child<QLineEdit>(form, "客户单位")->setText("北方公司");
    child<QLineEdit>(form, "客户备注")->setText("上午送");
    // Checking the booking box shows the date edit, which is hidden on opening.
    child<QCheckBox>(form, "预约送水时间")->setChecked(true);
    EXPECT_TRUE(child<QDateEdit>(form, "预约日期")->isVisible());
    child<QDateEdit>(form, "预约日期")->setDate(kNow.date().addDays(1));
    addLine(form, 1);
    QTest::mouseClick(child<QPushButton>(form, "订水"), Qt::LeftButton);

    // A booking for another day raises a single notice naming the day the order will be handled,
    // one day after kNow. The order is still saved and the form closes.
    ASSERT_EQ(messages.informations.size(), 1);
    EXPECT_TRUE(messages.informations[0].startsWith("由于预约日期不是今天，此订水记录要在2026-12-12"));
    EXPECT_FALSE(form.isVisible());
    const Rows customer = db().select("select id,客户姓名,联系电话,客户类型,客户地区,小区域,联系地址,客户单位,备用1,订水总次数 "
                                      "from 客户资料");
    ASSERT_EQ(customer.size(), 1);
    // Listed in the select's column order after id, so typed[c] is compared with column c + 1. The
    // remark typed into 客户备注 is stored in 备用1.
    const QStringList typed{"李四", "13800001234", "家庭", "海淀区", "中关村", "学院路5号", "北方公司", "上午送"};
    for (int c = 0; c < typed.size(); ++c)
        EXPECT_EQ(customer.value(0, c + 1).toString(), typed[c]) << customer.fields()[c + 1].toStdString();
    // A new customer saved with an order starts with an order count of 1.
    EXPECT_EQ(customer.value(0, "订水总次数").toInt(), 1);
    const Rows line = db().select("select 单据编号,购物日期,是否预约,客户编号 from 产品销售开票");
    ASSERT_EQ(line.size(), 1);
    // The order number and the shopping day follow the booked day, not kNow's day.
    EXPECT_EQ(line.text(0, "单据编号"), "202612120001");
    EXPECT_EQ(line.text(0, "购物日期"), "2026-12-12");
    EXPECT_TRUE(line.value(0, "是否预约").toBool());
    EXPECT_EQ(line.value(0, "客户编号").toLongLong(), customer.value(0, "id").toLongLong());
}

// Opening reads no list of names: typing offers the customers whose names
// hold what was typed, and taking one loads him.
TEST_P(OrderFormTest, TypingANameOffersMatchingCustomersAndTakingOneLoadsHim)
{
    const qint64 id = addCustomer(db(), {{"客户姓名", "王芳"}, {"联系电话", "13911112222"}, {"联系地址", "花园路1号"}});
    addCustomer(db(), {{"客户姓名", "王强"}, {"联系电话", "13911113333"}, {"联系地址", "花园路2号"}});
    addCustomer(db(), {{"客户姓名", "李四"}, {"联系电话", "13911114444"}, {"联系地址", "花园路3号"}});
    Txiaoshou form;
    open(form);
    auto* name = child<QComboBox>(form, "客户姓名");
    // Nothing is loaded into the drop-down or its completer until something is typed.
    EXPECT_EQ(name->count(), 0);
    auto* offered = qobject_cast<QStringListModel*>(name->completer()->model());
    ASSERT_TRUE(offered);
    EXPECT_TRUE(offered->stringList().isEmpty());

    name->setEditText(QStringLiteral("王"));
    // setEditText does not emit textEdited, since Qt emits that signal only for user edits, so it
    // is emitted here as typing would.
    emit name->lineEdit()->textEdited(QStringLiteral("王"));
    // QTRY_COMPARE retries until the offer list matches or its timeout ends, so offers that arrive
    // after a delay still pass. Only the two names holding the typed character are offered.
    QTRY_COMPARE(offered->stringList(), (QStringList{"王芳", "王强"}));
    // Emitted as the completer does when an offer is taken; taking it loads that customer's number
    // and address.
    emit name->completer()->activated(QStringLiteral("王芳"));
    EXPECT_EQ(child<QLabel>(form, "客户编号")->text(), QString::number(id));
    EXPECT_EQ(child<QLineEdit>(form, "联系地址")->text(), "花园路1号");
}

TEST_P(OrderFormTest, ARefusalKeepsTheInputsAndTheBasket)
{
    Txiaoshou form;
    open(form);
    QTest::keyClicks(child<QLineEdit>(form, "电话号码"), "13800001234");
    child<QComboBox>(form, "客户姓名")->setEditText("李四");
    addLine(form, 0);
    // The address is missing, so the order is refused with one message and the form stays open.
    QTest::mouseClick(child<QPushButton>(form, "订水"), Qt::LeftButton);

    EXPECT_EQ(messages.informations, QStringList{"请填写客户地址！！"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(child<QLineEdit>(form, "电话号码")->text(), "13800001234");
    EXPECT_EQ(child<QComboBox>(form, "客户姓名")->currentText(), "李四");
    EXPECT_EQ(child<QTableWidget>(form, "已选商品")->rowCount(), 1);
    // The refused line is still in the basket table, and neither a sales line nor a customer was
    // written.
    EXPECT_EQ(count("select count(*) from 销售临时表"), 1);
    EXPECT_EQ(count("select count(*) from 产品销售开票"), 0);
    EXPECT_EQ(count("select count(*) from 客户资料"), 0);

    // Put right, the same basket goes through.
    child<QLineEdit>(form, "联系地址")->setText("学院路5号");
    // The same click now succeeds without re-adding anything, because the basket survived the
    // refusal.
    QTest::mouseClick(child<QPushButton>(form, "订水"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(count("select count(*) from 产品销售开票"), 1);
}

TEST_P(OrderFormTest, SeveralMatchesAreShownInTheCustomerListToPickFrom)
{
    addCustomer(db(), {{"客户姓名", "王芳"}, {"联系电话", "13900001111"}, {"手工编码", "A01"}});
    const qint64 second = addCustomer(db(), {{"客户姓名", "王强"}, {"联系电话", "13900002222"}, {"手工编码", "A02"}});
    addCustomer(db(), {{"客户姓名", "李四"}, {"联系电话", "01062223333"}, {"手工编码", "B01"}});
    // One search per entry: the form input typed into, the button that searches it, the customer
    // list box that must receive the text, and the message expected after picking.
    struct Case {
        const char* input;   // the form's input searched by
        const char* typed;
        const char* button;
        const char* box;     // the list's search box that gets the text
        const char* message;
    };
    // Each typed text matches exactly two of the three customers: a telephone prefix, a name
    // character and a code prefix.
    const Case cases[]{
        {"电话号码", "139000", "电话号码查询", "联系电话", "找到的客户数量不唯一！！"},
        {"客户姓名", "王", "客户姓名查询", "客户姓名",
         "对不起，您设置的搜索条件太简单，找到的客户数量不唯一，无法进行准确的客户定位！！"},
        {"手工编码", "A0", "手工编码查询", "手工编码",
         "对不起，您设置的搜索条件太简单，找到的客户数量不唯一，无法进行准确的客户定位！！"},
    };
    Txiaoshou form;
    open(form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        messages.clear();
        // Going back to a new customer clears the loaded number, so each search starts with no
        // customer loaded from the previous round.
        child<QRadioButton>(form, "新客户")->click();
        ASSERT_EQ(child<QLabel>(form, "客户编号")->text(), "无");
        // The name input is an editable combo and the others are line edits; findChild returns
        // null for an input that is no combo.
        if (auto* box = form.findChild<QComboBox*>(c.input))
            box->setEditText(c.typed);
        else
            child<QLineEdit>(form, c.input)->setText(c.typed);
        // The click opens the customer list modally; the second lambda works inside that list
        // before the click returns.
        withModal([&] { QTest::mouseClick(child<QPushButton>(form, c.button), Qt::LeftButton); },
                  [&](QWidget* w) {
                      auto* list = qobject_cast<Tkehu_list*>(w);
                      ASSERT_NE(list, nullptr);
                      EXPECT_EQ(list->pickMode(), "销售1");
                      // Only the list box that corresponds to the searched input carries the typed
                      // text; the other two stay empty.
                      for (const char* box : {"客户姓名", "联系电话", "手工编码"})
                          EXPECT_EQ(child<QLineEdit>(list, box)->text(), QString::fromUtf8(box) == c.box ? c.typed : "")
                              << box;
                      ASSERT_EQ(list->grid()->rowCount(), 2);
                      // The row is found by id, since the test does not fix the grid's order.
                      const int row = list->grid()->findRow("id", second);
                      list->grid()->setCurrentRow(row);
                      // Return on the grid takes the current row and closes the list, which hands
                      // the customer back to the form.
                      QTest::keyClick(list->grid()->view(), Qt::Key_Return);
                      EXPECT_FALSE(list->isVisible());
                  });
        // Each search reports the ambiguity once. The telephone search uses a shorter message than
        // the name and code searches.
        EXPECT_EQ(messages.informations, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(child<QLabel>(form, "客户编号")->text(), QString::number(second));
        EXPECT_TRUE(child<QRadioButton>(form, "老客户")->isChecked());
        EXPECT_EQ(child<QComboBox>(form, "客户姓名")->currentText(), "王强");
    }
}

TEST_P(OrderFormTest, EnterWalksTheFormAndSpaceLeavesTheBasket)
{
    addCustomer(db(), {{"客户姓名", "王芳"}, {"联系电话", "13911112222"}, {"手工编码", "W01"}, {"联系地址", "花园路1号"}});
    Txiaoshou form;
    open(form);
    // On opening, the keyboard starts in the telephone field.
    ASSERT_EQ(focused(), "电话号码");
    addLine(form, 0);
    // Clicking the product grid moved the focus, so it is put back in the telephone field before
    // typing.
    child<QLineEdit>(form, "电话号码")->setFocus();
    QTest::keyClicks(child<QLineEdit>(form, "电话号码"), "13911112222");
    QStringList visited;
    // Each Return moves the focus to the next input, and leaving the telephone, name and code
    // fields runs their searches. The last Return reaches the basket.
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visited << focused();
    }
    EXPECT_EQ(visited, (QStringList{"客户姓名", "手工编码", "客户类型", "客户单位", "一级区域", "二级区域", "联系地址",
                                    "客户备注", "选择库房", "收款方式", "已选商品"}));
    // The three searches each found the customer, and said nothing.
    EXPECT_TRUE(messages.informations.isEmpty());
    EXPECT_TRUE(child<QRadioButton>(form, "老客户")->isChecked());

    // Space ends the edit of a quantity and moves on to the worker.
    auto* basket = child<QTableWidget>(form, "已选商品");
    basket->setCurrentCell(0, 1);
    // selectAll followed by typing replaces the whole quantity rather than appending to 1.
    basket->editItem(basket->item(0, 1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "4");
    // Space commits the edit to the basket table and jumps to the worker box.
    QTest::keyClick(editor, Qt::Key_Space);
    EXPECT_EQ(focused(), "配送员");
    EXPECT_EQ(db().scalar("select 数量 from 销售临时表").toString(), "4");

    // The delivery remark goes back to the warehouse; Alt+P to the basket.
    child<QLineEdit>(form, "本次发货备注")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(focused(), "选择库房");
    // Sent to the form, so the shortcut works wherever the focus is.
    QTest::keyClick(&form, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(focused(), "已选商品");

    child<QComboBox>(form, "配送员")->setFocus();
    // From the worker, Return moves to the self-collect box and then to the order button. Nothing
    // is written until Return is pressed on that button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(focused(), "客户自提水");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(focused(), "订水");
    EXPECT_EQ(count("select count(*) from 产品销售开票"), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    // The quantity of 4 committed by Space earlier is the one saved.
    EXPECT_EQ(db().scalar("select 数量 from 产品销售开票").toInt(), 4);
}

TEST_P(OrderFormTest, CollectedAtTheStationTheWorkerGoes)
{
    const qint64 id = addCustomer(db(), {{"客户姓名", "王芳"}, {"联系地址", "花园路1号"}});
    Txiaoshou form;
    // Handed over as the customer list's 手工开单 does.
    open(form, id);
    EXPECT_EQ(child<QLabel>(form, "客户编号")->text(), QString::number(id));
    auto* worker = child<QComboBox>(form, "配送员");
    auto* collect = child<QCheckBox>(form, "客户自提水");
    // The worker defaults to 暂不指定. Checking self-collect hides the box and empties it, and
    // unchecking shows it again without restoring the previous choice.
    EXPECT_EQ(worker->currentText(), "暂不指定");
    collect->setChecked(true);
    EXPECT_FALSE(worker->isVisible());
    EXPECT_TRUE(worker->currentText().isEmpty());
    collect->setChecked(false);
    EXPECT_TRUE(worker->isVisible());
    EXPECT_TRUE(worker->currentText().isEmpty());

    collect->setChecked(true);
    addLine(form, 0);
    QTest::mouseClick(child<QPushButton>(form, "订水"), Qt::LeftButton);
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join('\n').toStdString();
    // A collected order is stored with no worker, already delivered, and with its single unit
    // counted as sent.
    const Rows line = db().select("select 配送工,发货完毕,已发数量 from 产品销售开票");
    ASSERT_EQ(line.size(), 1);
    EXPECT_TRUE(line.text(0, "配送工").isEmpty());
    EXPECT_TRUE(line.value(0, "发货完毕").toBool());
    EXPECT_EQ(line.value(0, "已发数量").toInt(), 1);
}

TEST_P(OrderFormTest, OnlyTheNewCustomerIsSaved)
{
    Txiaoshou form;
    open(form);
    // Without a telephone number the save is refused and the form stays open.
    QTest::mouseClick(child<QPushButton>(form, "只保存新客户资料"), Qt::LeftButton);
    EXPECT_EQ(messages.informations, QStringList{"请输入客户联系电话"});
    EXPECT_TRUE(form.isVisible());

    QTest::keyClicks(child<QLineEdit>(form, "电话号码"), "13800001234");
    child<QComboBox>(form, "客户姓名")->setEditText("李四");
    addLine(form, 0);
    QTest::mouseClick(child<QPushButton>(form, "只保存新客户资料"), Qt::LeftButton);
    // messages was not cleared, so the earlier refusal stays first.
    EXPECT_EQ(messages.informations, (QStringList{"请输入客户联系电话", "保存成功"}));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(db().scalar("select 客户姓名 from 客户资料 where 联系电话='13800001234'").toString(), "李四");
    // Only the customer is kept: the basket line is dropped and no sales line is written.
    EXPECT_EQ(count("select count(*) from 产品销售开票"), 0);
    EXPECT_EQ(count("select count(*) from 销售临时表"), 0);
}

TEST_P(OrderFormTest, TheMainWindowAndTheCustomerListOpenTheForm)
{
    const qint64 id = addCustomer(db(), {{"客户姓名", "王芳"}});
    Tmain main;
    // After wiring, the registry holds the one order form that every opener below shows.
    wireForms(main);
    auto* form = FormRegistry::instance().get<Txiaoshou>();
    ASSERT_NE(form, nullptr);

    // The menu action opens the registered form modally and without a customer.
    withModal([&] { main.action("手工订水")->trigger(); },
              [&](QWidget* w) {
                  EXPECT_EQ(w, form);
                  EXPECT_EQ(child<QLabel>(form, "客户编号")->text(), "无");
              });
    // The toolbar action opens the same form without making it modal; it is closed again so the
    // list's opening starts afresh.
    main.action("toolbar/手工订水")->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    form->close();

    auto* list = FormRegistry::instance().get<Tkehu_list>();
    list->show();
    list->grid()->setCurrentRow(list->grid()->findRow("id", id));
    // 手工开单 opens the form modally with the customer of the list's current row already loaded.
    withModal([&] { child<QAction>(list, "手工开单")->trigger(); },
              [&](QWidget* w) {
                  EXPECT_EQ(w, form);
                  EXPECT_EQ(child<QLabel>(form, "客户编号")->text(), QString::number(id));
                  EXPECT_EQ(child<QComboBox>(form, "客户姓名")->currentText(), "王芳");
              });
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join('\n').toStdString();
    // None of these openings came with a telephone, so no call was logged.
    EXPECT_EQ(count("select count(*) from 来电历史记录表"), 0);
}

// TEST_P tests run only once the parameterised suite is instantiated; this macro does that for the
// fixture.
TS_BOTH_ENGINES(OrderFormTest);

} // namespace
} // namespace ts
