/*
 * Drives the order window Txiaoshou2 as a call, a recording or a quick order opens it, against a
 * test database. The fixture sets the commission method and adds one depot with one product and
 * one worker. It also registers the customer list form and holds the clock, so every call shares
 * one timestamp. Tests open windows with Txiaoshou2::open and act through child widgets found by
 * object name. They then check the call log 来电历史记录表, the order lines, the information messages the
 * fixture captures, and which windows stay open or become blocked. Closed windows are only
 * scheduled for deletion, so freeClosed flushes deferred deletes before anything about closed
 * windows is checked.
 */
#include "app/Umain.h"
#include "app/Uwiring.h"
#include "customers/Ukehu_list.h"
#include "orders/Uxiaoshou2.h"
#include "session/login_values.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/test_db.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace ts {
namespace {

using namespace ts::test;

// Every call of these tests rings in the same second.
const QDateTime kNow(QDate(2026, 12, 11), QTime(10, 5, 30));

class CallWindowTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // A failed or skipped base setup leaves no database to seed, so the rest of the setup is
        // skipped.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Set on the shared login values before any window opens, so each window reads this
        // commission method.
        LoginValues::current().commissionMethod = QStringLiteral("产品");
        addDepot(db(), {QStringLiteral("一号库"), {{"桶装水", "12", {}, 50}}, {{"张三"}}});
        // Registering Tkehu_list lets a name search with several matches open the customer list as
        // a modal pick.
        FormRegistry::instance().add<Tkehu_list>();
    }
    void TearDown() override
    {
        // Closing every order window before the base teardown keeps a window from one test out of
        // the next, where open() could hand it back.
        Txiaoshou2::closeAll();
        FormTest::TearDown();
    }

    // Delivers pending DeferredDelete events so windows scheduled for deletion are gone before a
    // QPointer or openWindows() is checked.
    static void freeClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Clicks and double-clicks the first offered product, as a user would, to move it into this
    // window's basket; the final release ends the gesture.
    void addLine(Txiaoshou2& form)
    {
        QTableView* view = child<DataGrid>(form, "待选商品")->view();
        const QRect cell = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Ordered by 编号, so row 0 is the first call logged.
    Rows calls() { return db().select("select 编号,电话号码,来电时间,客户名称,客户编号,联系地址,处理结果,录音文件,订单编号 "
                                      "from 来电历史记录表 order by 编号"); }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }

    // Kept for the fixture's lifetime; the two-calls test relies on every open() seeing the same
    // second.
    HeldClock clock_{kNow};
};

TEST_P(CallWindowTest, ACallOpensOneWindowPerNumberAndLogsTheCallOnce)
{
    const qint64 id = addCustomer(db(), {{"客户姓名", "王芳"}, {"联系电话", "13911112222"}, {"联系地址", "花园路1号"}});

    // Opening::Call shows the window without modality and writes one call log row.
    Txiaoshou2* known = Txiaoshou2::open("13911112222", Txiaoshou2::Opening::Call);
    ASSERT_NE(known, nullptr);
    EXPECT_TRUE(known->isVisible());
    EXPECT_FALSE(known->isModal());
    // The object name is the number prefixed with a; the title is the fixed caption followed by
    // the number.
    EXPECT_EQ(known->objectName(), "a13911112222");
    EXPECT_EQ(known->windowTitle(), "订水：13911112222");
    EXPECT_EQ(child<QLabel>(known, "客户编号")->text(), QString::number(id));
    EXPECT_TRUE(child<QRadioButton>(known, "老客户")->isChecked());
    // The caller often names the time at once: the booking is in view.
    EXPECT_TRUE(child<QDateEdit>(known, "预约日期")->isVisible());

    Txiaoshou2* unknown = Txiaoshou2::open("02588889999", Txiaoshou2::Opening::Call);
    ASSERT_NE(unknown, nullptr);
    EXPECT_NE(unknown, known);
    // An unmatched number leaves 无 in the customer id label and checks 新客户.
    EXPECT_EQ(child<QLabel>(unknown, "客户编号")->text(), "无");
    EXPECT_TRUE(child<QRadioButton>(unknown, "新客户")->isChecked());
    // An unknown caller is a new customer without a word: the operator is
    // already talking to him.
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join('\n').toStdString();

    // The same number again: the window to the front, no second row; a
    // recording box leaves it alone.
    EXPECT_EQ(Txiaoshou2::open("13911112222", Txiaoshou2::Opening::Call), known);
    // A recording for a number whose window is already open returns nullptr, not that window, and
    // opens nothing; the count stays two.
    EXPECT_EQ(Txiaoshou2::open("13911112222", Txiaoshou2::Opening::Recording), nullptr);
    EXPECT_EQ(Txiaoshou2::openWindows().size(), 2);

    const Rows r = calls();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.text(0, "电话号码"), "13911112222");
    // The row's time equals callTime(), so the window and its log row share one timestamp.
    EXPECT_EQ(r.text(0, "来电时间"), known->callTime());
    EXPECT_EQ(r.text(0, "客户名称"), "王芳");
    EXPECT_EQ(r.text(0, "客户编号"), QString::number(id));
    EXPECT_EQ(r.text(0, "联系地址"), "花园路1号");
    // While the window is open the outcome already reads 直接关闭; only a placed order changes it, as
    // the two-calls test shows.
    EXPECT_EQ(r.text(0, "处理结果"), "直接关闭");
    EXPECT_EQ(r.text(1, "电话号码"), "02588889999");
    EXPECT_EQ(r.text(1, "客户编号"), "无");
    // callRow() ties each window to its own log row by 编号.
    EXPECT_EQ(known->callRow(), r.value(0, "编号").toLongLong());
    EXPECT_EQ(unknown->callRow(), r.value(1, "编号").toLongLong());
}

TEST_P(CallWindowTest, ANumberOfSeveralCustomersOffersTheirAddresses)
{
    addCustomer(db(), {{"客户姓名", "王芳"}, {"联系电话", "01062220000"}, {"联系地址", "一号楼"}});
    // Three customers share one phone; the second one's id is kept to check that picking its
    // address loads it.
    const qint64 second =
        addCustomer(db(), {{"客户姓名", "王强"}, {"联系电话", "01062220000"}, {"联系地址", "二号楼"}});
    addCustomer(db(), {{"客户姓名", "王刚"}, {"联系电话", "01062220000"}, {"联系地址", "三号楼"}});

    Txiaoshou2* form = Txiaoshou2::open("01062220000", Txiaoshou2::Opening::Call);
    ASSERT_NE(form, nullptr);
    // The call is in the log, as nobody yet, before the operator is told.
    EXPECT_TRUE(messages.informations.isEmpty());
    // The log row is written with 无 as the customer before any address is chosen.
    EXPECT_EQ(calls().text(0, "客户编号"), "无");
    // The notice arrives later through the event loop, so the test waits for it instead of reading
    // the messages at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.informations.isEmpty(); }));
    EXPECT_EQ(messages.informations, QStringList{"该电话对应多个联系地址，请在右方手工选择一个地址"});

    auto* addresses = child<DataGrid>(form, "该客户对应对个地址");
    // The window switches its tab widget to the page that holds the address grid.
    EXPECT_EQ(form->findChild<QTabWidget*>()->currentWidget(), addresses->parentWidget());
    ASSERT_EQ(addresses->rowCount(), 3);
    EXPECT_EQ(addresses->text(1, "联系地址"), "二号楼");
    // The window must be exposed so visualRect maps to real pixels for the clicks.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QTableView* view = addresses->view();
    // Row 1 is the second customer's address, so choosing it must load that customer's id and
    // address.
    const QRect cell = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(child<QLabel>(form, "客户编号")->text(), QString::number(second));
    EXPECT_EQ(child<QLineEdit>(form, "联系地址")->text(), "二号楼");
}

TEST_P(CallWindowTest, TwoCallsInOneSecondKeepTheirOwnBasketAndCallRow)
{
    const qint64 id = addCustomer(db(), {{"客户姓名", "王芳"}, {"联系电话", "13911112222"}});
    Txiaoshou2* first = Txiaoshou2::open("13911112222", Txiaoshou2::Opening::Call);
    Txiaoshou2* second = Txiaoshou2::open("13800001111", Txiaoshou2::Opening::Call);
    ASSERT_TRUE(first && second);
    // With the held clock both calls share one time, so nothing keyed on the time alone could tell
    // the windows apart.
    ASSERT_EQ(first->callTime(), second->callTime());
    // The second caller's window steps aside from the first instead of
    // covering it, and confirms with the call window's own caption.
    EXPECT_GT(second->frameGeometry().top(), first->frameGeometry().top());
    EXPECT_EQ(child<QPushButton>(first, "确定")->text(), "确定(&S)");
    // Set before ordering, so the recording path must reach both the log row and the order line.
    first->setRecordingFile(QStringLiteral("rec/0001.wav"));

    // Adding to the first basket must leave the second window's basket empty; each window keeps
    // its own.
    addLine(*first);
    EXPECT_EQ(child<QTableWidget>(first, "已选商品")->rowCount(), 1);
    EXPECT_EQ(child<QTableWidget>(second, "已选商品")->rowCount(), 0);
    child<QComboBox>(first, "配送员")->setCurrentText("张三");

    QPointer<Txiaoshou2> closing(first);
    // 确定 places the order and closes the window; the log row then gets outcome 订水 and the first
    // document number of the held day.
    QTest::mouseClick(child<QPushButton>(first, "确定"), Qt::LeftButton);
    freeClosed();
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(Txiaoshou2::openWindows(), QList<Txiaoshou2*>{second});

    const Rows r = calls();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.text(0, "处理结果"), "订水");
    EXPECT_EQ(r.text(0, "订单编号"), "202612110001");
    EXPECT_EQ(r.text(0, "录音文件"), "rec/0001.wav");
    EXPECT_EQ(r.text(1, "处理结果"), "直接关闭");
    EXPECT_TRUE(r.text(1, "订单编号").isEmpty());
    // The recording path and the known caller's customer id both land on the order line.
    EXPECT_EQ(db().scalar("select 录音文件 from 产品销售开票").toString(), "rec/0001.wav");
    EXPECT_EQ(db().scalar("select 客户编号 from 产品销售开票").toLongLong(), id);
    // The other window's basket and call row are as they were.
    EXPECT_EQ(child<QTableWidget>(second, "已选商品")->rowCount(), 0);

    // 退出 closes without an order: the log row stays 直接关闭 and no rows remain in 销售临时表.
    QTest::mouseClick(child<QPushButton>(second, "退出"), Qt::LeftButton);
    freeClosed();
    EXPECT_TRUE(Txiaoshou2::openWindows().isEmpty());
    EXPECT_EQ(calls().text(1, "处理结果"), "直接关闭");
    EXPECT_EQ(count("select count(*) from 销售临时表"), 0);
    // A number that calls again after its window closed opens a new one.
    EXPECT_NE(Txiaoshou2::open("13800001111", Txiaoshou2::Opening::Call), nullptr);
    EXPECT_EQ(calls().size(), 3);
}

TEST_P(CallWindowTest, TheSearchesOfTheWindowAnswerItAlone)
{
    addCustomer(db(), {{"客户姓名", "王芳"}, {"联系电话", "13900001111"}, {"手工编码", "A01"}});
    // The two customers share name and manual code but differ in phone, so both the name and the
    // code search find two.
    const qint64 twin = addCustomer(db(), {{"客户姓名", "王芳"}, {"联系电话", "13900002222"}, {"手工编码", "A01"}});
    Txiaoshou2* asking = Txiaoshou2::open("13100000000", Txiaoshou2::Opening::Quick);
    Txiaoshou2* other = Txiaoshou2::open("13200000000", Txiaoshou2::Opening::Quick);
    ASSERT_TRUE(asking && other);

    // A name nobody has.
    child<QComboBox>(asking, "客户姓名")->setEditText("赵六");
    QTest::mouseClick(child<QPushButton>(asking, "客户姓名查询"), Qt::LeftButton);
    EXPECT_EQ(messages.informations,
              QStringList{"没有找到该客户信息，自动识别为新客户，如果您认为是老客户，请重新选择"});
    EXPECT_TRUE(child<QRadioButton>(asking, "新客户")->isChecked());

    // A name two customers share: the list, in the automatic form's mode,
    // and the choice lands in the window that asked.
    messages.clear();
    child<QComboBox>(asking, "客户姓名")->setEditText("王芳");
    // withModal runs the click, then passes the modal that appears to the callback, where the pick
    // is made.
    withModal([&] { QTest::mouseClick(child<QPushButton>(asking, "客户姓名查询"), Qt::LeftButton); },
              [&](QWidget* w) {
                  auto* list = qobject_cast<Tkehu_list*>(w);
                  ASSERT_NE(list, nullptr);
                  EXPECT_EQ(list->pickMode(), "销售2");
                  EXPECT_EQ(child<QLineEdit>(list, "客户姓名")->text(), "王芳");
                  // Selects the second customer by id and presses Return to choose it.
                  list->grid()->setCurrentRow(list->grid()->findRow("id", twin));
                  QTest::keyClick(list->grid()->view(), Qt::Key_Return);
              });
    EXPECT_EQ(messages.informations, QStringList{"找到的客户数量不唯一！！"});
    EXPECT_EQ(child<QLabel>(asking, "客户编号")->text(), QString::number(twin));
    // The choice reaches only the window that asked; the other still shows 无.
    EXPECT_EQ(child<QLabel>(other, "客户编号")->text(), "无");

    // A manual code given twice is offered, not settled on the older one.
    messages.clear();
    child<QLineEdit>(other, "手工编码")->setText("A01");
    QTest::mouseClick(child<QPushButton>(other, "手工编码查询"), Qt::LeftButton);
    EXPECT_EQ(messages.informations, QStringList{"该手工编码对应多个客户，请在右方手工选择一个客户"});
    // The address grid is reused to list both customers for the code, and neither is settled on.
    EXPECT_EQ(child<DataGrid>(other, "该客户对应对个地址")->rowCount(), 2);
    EXPECT_EQ(child<QLabel>(other, "客户编号")->text(), "无");

    // The asking window gone, a later pick in its mode reaches nobody.
    QPointer<Txiaoshou2> gone(asking);
    asking->reject();
    freeClosed();
    ASSERT_TRUE(gone.isNull());
    // A pick sent in the window's mode after the asking window was deleted changes the remaining
    // window not at all.
    CustomerPicker::instance().pick(db(), Txiaoshou2::kPickMode, twin, PickedCustomer::How::Typing);
    EXPECT_EQ(child<QLabel>(other, "客户编号")->text(), "无");
    // Quick windows write no call row.
    EXPECT_EQ(count("select count(*) from 来电历史记录表"), 0);
}

TEST_P(CallWindowTest, QuickOrderOnTheBoardOpensAWindowWithoutACall)
{
    const qint64 id = addCustomer(db(), {{"客户姓名", "王芳"}, {"联系电话", "13911112222"}});
    Tmain main;
    // wireForms connects the board's controls to the order windows.
    wireForms(main);
    auto* quick = child<QPushButton>(main, "快速开单");
    EXPECT_TRUE(quick->isEnabled());
    auto* phone = child<QLineEdit>(main, "快速手工开单");
    phone->setText("13911112222");
    // Return in the phone box and then the button each open a window, which gives two windows for
    // one number.
    QTest::keyClick(phone, Qt::Key_Return);
    quick->click();
    // 快速开单 opens a new window each time, even for the same number.
    const QList<Txiaoshou2*> open = Txiaoshou2::openWindows();
    ASSERT_EQ(open.size(), 2);
    for (Txiaoshou2* w : open) {
        EXPECT_EQ(w->windowTitle(), "订水：13911112222");
        EXPECT_EQ(child<QLabel>(w, "客户编号")->text(), QString::number(id));
    }
    EXPECT_EQ(count("select count(*) from 来电历史记录表"), 0);
    for (Txiaoshou2* w : open)
        w->reject();
    freeClosed();
    // Neither opening nor closing a quick window writes a call row.
    EXPECT_EQ(count("select count(*) from 来电历史记录表"), 0);
}

// Which windows the program's modal forms keep from taking input now.
class BlockedWindows : public QObject {
public:
    // Filtering on the application itself sees events sent to every object, including each
    // top-level window.
    BlockedWindows() { qApp->installEventFilter(this); }
    ~BlockedWindows() override { qApp->removeEventFilter(this); }
    bool contains(QObject* w) const { return blocked_.contains(w); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends WindowBlocked and WindowUnblocked to windows a modal starts or stops blocking;
        // the set mirrors that state.
        if (event->type() == QEvent::WindowBlocked)
            blocked_.insert(watched);
        else if (event->type() == QEvent::WindowUnblocked)
            blocked_.remove(watched);
        // Returning false lets every event go on to its target unchanged.
        return false;
    }

private:
    // The pointers are only compared, never dereferenced.
    QSet<QObject*> blocked_;
};

TEST_P(CallWindowTest, ACallWhileAFormIsOpenOverTheBoardCanBeTaken)
{
    addCustomer(db(), {{"客户姓名", "王芳"}, {"联系电话", "13911112222"}});
    Tmain main;
    wireForms(main);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Created after main is shown and before the modal opens, so it records the block the modal
    // causes.
    BlockedWindows blocked;
    withModal([&] { main.action("签单查询")->trigger(); },
              [&](QWidget* form) {
                  // The form keeps the board from being used, as it should.
                  EXPECT_TRUE(blocked.contains(&main));
                  // A call window opened while the modal is up must not be blocked by it, so the
                  // operator can still take the order.
                  Txiaoshou2* call = Txiaoshou2::open("13911112222", Txiaoshou2::Opening::Call);
                  ASSERT_NE(call, nullptr);
                  ASSERT_TRUE(QTest::qWaitForWindowExposed(call));
                  EXPECT_FALSE(blocked.contains(call));
                  EXPECT_TRUE(form->isVisible());
              });
    // Once the modal closes, main is unblocked again.
    EXPECT_FALSE(blocked.contains(&main));
}

TS_BOTH_ENGINES(CallWindowTest);

} // namespace
} // namespace ts
