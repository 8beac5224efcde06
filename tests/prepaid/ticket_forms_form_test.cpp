// The ticket entry forms opened from the main window's entries, the order
// board's pop-up and the customer list's pop-up: a run registered and its
// sheet printed, a sale with gifts and numbers, its deletion, a take-back,
// a balance corrected from the balances query and a used ticket entered by
// hand.

#include "app/Ucard_wiring.h"
#include "app/Umain.h"
#include "app/Umain_board.h"
#include "app/Uticket_wiring.h"
#include "customers/Ukehu_list.h"
#include "customers/customer_picker.h"
#include "prepaid/Uprepaid_customer.h"
#include "prepaid/Ushuipiao_dengji.h"
#include "prepaid/Ushuipiao_guanli.h"
#include "prepaid/Ushuipiao_huishou.h"
#include "prepaid/Ushuipiao_shengyu_chaxun.h"
#include "prepaid/Ushuipiao_xiaoshou_chaxun.h"
#include "prepaid/ticket_desk.h"
#include "printing/Uprint_output.h"
#include "session/app_context.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/pdf_reading.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ts {
namespace {

using namespace ts::test;

// Wraps each UTF-8 literal in a QString, so that the Chinese object names and messages compare
// equal.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

const QString kWater = QStringLiteral("桶装水");
const QString kSpring = QStringLiteral("矿泉水");
// kSoda has no ticket price, so the registration form asks for the price by hand.
const QString kSoda = QStringLiteral("苏打水");  // no ticket price set
const QString kDispenser = QStringLiteral("温热饮水机");

class TicketFormsFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // A skipped engine, or a failure in the base set-up, leaves nothing to seed.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The station name and phone are printed on every ticket sheet, as the PDF check below
        // shows.
        LoginValues::current().stationName = u("清泉水站");
        LoginValues::current().stationPhone = u("0571-88886666");
        addWarehouse(db(), u("一号库"));
        addWarehouse(db(), u("二号库"));
        for (const QString& p : {kWater, kSpring})
            addProduct(db(), {{u("产品名称"), p}, {u("产品类型"), u("水")}, {u("水票优惠单价"), money(u("10")).toVariant()}});
        addProduct(db(), {{u("产品名称"), kSoda}, {u("产品类型"), u("水")}});
        addProduct(db(), {{u("产品名称"), kDispenser}, {u("产品类型"), u("饮水机")}});
        // Dispensers are stocked only in 一号库, so a dispenser gift from 二号库 is refused.
        addStock(db(), u("一号库"), kDispenser, 5);
        addWorker(db(), u("李四"));
        // Both customers' addresses contain 花园路, so a lookup by that address finds two customers.
        zhang_ = addCustomer(db(), {{u("客户姓名"), u("张三")}, {u("联系电话"), u("13900001111")},
                                    {u("联系地址"), u("花园路1号")}, {u("手工编码"), u("A01")},
                                    {u("客户类型"), u("家庭")}, {u("客户单位"), u("清泉小区")}});
        wang_ = addCustomer(db(), {{u("客户姓名"), u("王芳")}, {u("联系电话"), u("13900002222")},
                                   {u("联系地址"), u("花园路8号")}, {u("手工编码"), u("B02")}});

        main_ = std::make_unique<Tmain>();
        wireCardForms(*main_);
        wireTicketForms(*main_);
        // The customer list as the wiring hands it over, with the customer
        // the test chose picked at once.
        PrepaidCustomerHooks hooks = prepaidCustomerHooks();
        ASSERT_TRUE(hooks.pick && hooks.iouNotice);
        hooks.pick = [this](const QString& mode, QWidget*) {
            pickModes_ << mode;
            CustomerPicker::instance().pick(db(), mode, pickId_, PickedCustomer::How::DoubleClick);
        };
        setPrepaidCustomerHooks(hooks);
    }
    // main_ is reset first. Then the customer hooks and the correction opener, which are set for
    // the whole program, are cleared, so the next test does not inherit them.
    void TearDown() override
    {
        main_.reset();
        setPrepaidCustomerHooks({});
        Tshuipiao_shengyu_chaxun::setCorrectionOpener({});
        FormTest::TearDown();
    }

    // Buttons and inputs are found by object name, so renaming one in a form breaks these helpers.
    static void click(QWidget* form, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(form, u(button)), Qt::LeftButton);
    }
    static void set(QWidget* form, const char* input, const QString& text)
    {
        child<QLineEdit>(form, u(input))->setText(text);
    }
    static QString text(QWidget* form, const char* input) { return child<QLineEdit>(form, u(input))->text(); }
    // The action must exist and be enabled. Triggering it inside withModal runs inside against the
    // form it opens as a modal window.
    void open(const char* entry, const std::function<void(QWidget*)>& inside)
    {
        QAction* action = main_->action(u(entry));
        ASSERT_NE(action, nullptr) << entry;
        ASSERT_TRUE(action->isEnabled()) << entry;
        withModal([&] { action->trigger(); }, inside);
    }
    // With TONGSHUI_SCREENSHOTS=<folder> the window as the test left it.
    static void picture(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        EXPECT_LE(w->width(), 1024) << name.toStdString();
        EXPECT_LE(w->height(), 768) << name.toStdString();
        QTest::qWait(50);
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    void registerTickets(const QString& product, const char* count)
    {
        // Registers a run at price 10, numbered from 1 with a null prefix. The total "0" is
        // accepted here.
        ASSERT_TRUE(TicketDesk(db()).registerRun({product, u("10"), u(count), u("0"), u("1"), QString()}));
    }
    // Sells straight through TicketDesk, with the name and address taken from the stored customer.
    // Due and paid are always 100 whatever the count. Numbers are tracked only when some are
    // given.
    QString sell(qint64 customer, const QString& product, const char* count, QStringList numbers = {})
    {
        TicketDesk desk(db());
        const QVariantMap c = desk.customer(customer);
        TicketDesk::Sale s;
        s.customerId = customer;
        s.customerName = c.value(u("客户姓名")).toString();
        s.address = c.value(u("联系地址")).toString();
        s.product = product;
        s.unitPrice = u("10");
        s.quantity = u(count);
        s.due = s.paid = u("100");
        s.warehouse = u("一号库");
        s.tracking = !numbers.isEmpty();
        s.numbers = numbers;
        s.operatorName = u("admin");
        QString key;
        const Outcome o = desk.sell(s, &key);
        // EXPECT rather than ASSERT, so a refused sale is reported and the returned empty key
        // still lets the test go on.
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return key;
    }
    int count(const QString& sql, const Binds& binds = {}) { return db().scalar(sql, binds).toInt(); }
    int ticketsLeft(qint64 customer, const QString& product)
    {
        return count(u("select 还剩数量 from 客户水票总表 where 客户编号=:c and 产品名称=:p"),
                     {{"c", customer}, {"p", product}});
    }
    int stock(const QString& product)
    {
        return count(u("select 数量 from 水票库存表 where 商品名称=:p"), {{"p", product}});
    }
    int dispensers(const QString& warehouse)
    {
        return count(u("select 数量 from 库存总表 where 产品名称=:p and 库房名称=:w"), {{"p", kDispenser}, {"w", warehouse}});
    }
    static QStringList listed(QWidget* form)
    {
        auto* list = child<QListWidget>(form, u("水票编号"));
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Fills in the prefix and the range and presses 添加, as a user would when listing ticket
    // numbers.
    static void addRange(QWidget* form, const char* prefix, const char* from, const char* to)
    {
        set(form, "前缀", u(prefix));
        set(form, "从", u(from));
        set(form, "到", u(to));
        click(form, "添加");
    }

    // The clock is held at 2026-12-11 16:00. The use form's default date and the "today" sales
    // listing both come from it.
    HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(16, 0))};
    std::unique_ptr<Tmain> main_;
    qint64 zhang_ = 0;
    qint64 wang_ = 0;
    // The customer the replaced picker chooses. Each test sets it before pressing a lookup button.
    qint64 pickId_ = 0;
    QStringList pickModes_;
};

TEST_P(TicketFormsFormTest, ARunIsRegisteredIntoStockAndItsSheetPrinted)
{
    printing::Printout printed;
    open("水票登记打印", [&](QWidget* w) {
        auto* form = qobject_cast<Tshuipiao_dengji*>(w);
        ASSERT_NE(form, nullptr);
        auto* product = child<QComboBox>(form, u("商品名称"));
        EXPECT_GE(product->findText(kSoda), 0);

        // A product without a ticket price asks for one by hand.
        product->setCurrentText(kSoda);
        EXPECT_EQ(messages.informations, QStringList{u("请未设置该商品的水票优惠单价，请手动填写单价")});
        EXPECT_TRUE(text(form, "单价").isEmpty());
        messages.clear();
        product->setCurrentText(kWater);
        EXPECT_EQ(text(form, "单价"), u("10"));
        EXPECT_TRUE(messages.informations.isEmpty());

        // Only digits go into the count; the amount follows it.
        auto* count = child<QLineEdit>(form, u("登记数量"));
        count->setFocus();
        // The "a" is dropped from the typed text, and the amount follows the count: 12 × 10 = 120.
        QTest::keyClicks(count, QStringLiteral("1a2"));
        EXPECT_EQ(count->text(), u("12"));
        EXPECT_EQ(text(form, "金额"), u("120"));

        // With no first number, registering is refused with a notice before anything is written.
        click(form, "登记");
        EXPECT_EQ(messages.informations, QStringList{u("请填写起始号码")});
        messages.clear();

        set(form, "起始号码", u("0007"));
        set(form, "前缀", u("B"));
        picture(form, u("Tshuipiao_dengji"));
        messages.expectQuestion(u("水票登记完毕，是否要打印水票吗？"), true);
        QString preview;
        // Answering yes opens a print preview as a modal dialog. The sheet it shows is kept for
        // the PDF checks below.
        withModal([&] { click(form, "登记"); }, [&](QWidget* p) { preview = p->metaObject()->className(); });
        EXPECT_EQ(preview, "QPrintPreviewDialog");
        printed = form->lastSheet();
        EXPECT_EQ(messages.captions, QStringList{u("澄源razeroz")});
        // After registering, the product and all four inputs are cleared for the next run.
        EXPECT_TRUE(product->currentText().isEmpty());
        for (const char* input : {"单价", "登记数量", "金额", "起始号码"})
            EXPECT_TRUE(text(form, input).isEmpty()) << input;

        // A second run of the same product, not printed: no preview comes up.
        product->setCurrentText(kWater);
        set(form, "登记数量", u("3"));
        set(form, "起始号码", u("100"));
        // Answering no registers the run without a preview, and the form stays open.
        messages.expectQuestion(u("水票登记完毕，是否要打印水票吗？"), false);
        click(form, "登记");
        EXPECT_TRUE(form->isVisible());
    });
    // Both runs of kWater, 12 + 3 = 15 tickets, land in its single stock row.
    EXPECT_EQ(stock(kWater), 15);
    EXPECT_EQ(count(u("select count(*) from 水票登记表 where 商品名称=:p"), {{"p", kWater}}), 2);
    EXPECT_EQ(count(u("select count(*) from 水票库存表 where 商品名称=:p"), {{"p", kWater}}), 1);

    // The sheet previewed first: twelve tickets B0007 … B0018, eight to an A4 page.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u("tickets.pdf"));
    QString error;
    ASSERT_TRUE(printing::printToPdf(printed, pdf, &error)) << error.toStdString();
    if (const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS"); !folder.isEmpty())
        QFile::copy(pdf, QDir(folder).filePath(u("水票.pdf")));
    // 12 tickets at eight to a page take 2 A4 pages (210 × 297 mm).
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 2);
    EXPECT_NEAR(info.pageMm.width(), 210, 1);
    EXPECT_NEAR(info.pageMm.height(), 297, 1);
    // The CJK font draws 户 with the glyph of 戶, which is what the PDF gives back.
    expectAll(pdfText(pdf, 1).replace(QChar(0x6236), QChar(0x6237)), {u("商品名称：桶装水"), u("号码："), u("单价：10"),
                                u("清泉水站欢迎新老客户光临，电话0571-88886666"), u("盖章有效")});
    // The reader does not give the numbers back in one piece; the layout has them.
    const QString firstPage = printed.html.section(u("page-break-before"), 0, 0);
    for (const char* n : {"B0007", "B0014"})
        EXPECT_TRUE(firstPage.contains(u(n))) << n;
    for (const char* n : {"B0015", "B0018"})
        EXPECT_FALSE(firstPage.contains(u(n))) << n;
    EXPECT_TRUE(printed.html.contains(u("B0018")));
}

TEST_P(TicketFormsFormTest, ASaleWithGiftsAndNumbersIsAskedSavedAndDeletedAgain)
{
    registerTickets(kWater, "50");
    registerTickets(kSpring, "20");
    // An IOU line of 3 for 张三's kWater. Picking that product in the sale form brings up a notice
    // with that count.
    addOrderLine(db(), {{u("客户编号"), zhang_}, {u("产品名称"), kWater}, {u("收款方式"), u("签单")}, {u("签单数"), 3}});

    QString key;
    open("水票销售", [&](QWidget* w) {
        auto* form = qobject_cast<Tshuipiao_guanli*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->customerId(), 0);
        click(form, "保存");
        EXPECT_EQ(messages.informations, QStringList{u("请先选择客户！！")});
        messages.clear();

        // The address finds two, the phone one, the empty code opens the list.
        set(form, "地址", u("花园路"));
        click(form, "地址查询");
        EXPECT_EQ(messages.informations, QStringList{u("数据不唯一！！")});
        EXPECT_EQ(form->customerId(), 0);
        messages.clear();
        set(form, "联系电话", u("13900002222"));
        QTest::keyClick(child<QLineEdit>(form, u("联系电话")), Qt::Key_Return);
        EXPECT_EQ(form->customerId(), wang_);
        EXPECT_EQ(text(form, "客户姓名"), u("王芳"));
        set(form, "手工编码", QString());
        pickId_ = zhang_;
        click(form, "手工编码查询");
        EXPECT_EQ(pickModes_, QStringList{u("水票销售")});
        EXPECT_EQ(form->customerId(), zhang_);
        EXPECT_EQ(text(form, "客户单位"), u("清泉小区"));
        EXPECT_EQ(text(form, "地址"), u("花园路1号"));

        // Only registered kinds are sold; the price and the IOU come with the pick.
        auto* product = child<QComboBox>(form, u("商品名称"));
        // Only kWater and kSpring have registered runs. kSoda and the dispenser are not offered.
        EXPECT_EQ(product->count(), 2);
        product->setCurrentText(kWater);
        EXPECT_EQ(text(form, "单价"), u("10"));
        EXPECT_EQ(messages.informations, QStringList{u("该用户该产品签单数为：3")});
        messages.clear();
        set(form, "购买数量", u("10"));
        // Both amounts follow the quantity: 10 × 10 = 100.
        EXPECT_EQ(text(form, "应付货款"), u("100"));
        EXPECT_EQ(text(form, "实付货款"), u("100"));

        child<QCheckBox>(form, u("赠送水票"))->setChecked(true);
        child<QComboBox>(form, u("赠送水票名称"))->setCurrentText(kSpring);
        set(form, "赠送水票数量", u("2"));
        child<QCheckBox>(form, u("赠送饮水机"))->setChecked(true);
        child<QComboBox>(form, u("赠送饮水机名称"))->setCurrentText(kDispenser);
        set(form, "赠送饮水机数量", u("1"));
        auto* warehouse = child<QComboBox>(form, u("库房名称"));
        EXPECT_EQ(warehouse->currentText(), u("一号库"));

        auto* tracking = child<QCheckBox>(form, u("水票跟踪"));
        tracking->setChecked(true);
        click(form, "保存");
        EXPECT_EQ(messages.informations, QStringList{u("您选择了水票跟踪，但没有进行水票跟踪登记，操作被取消！！")});
        messages.clear();
        set(form, "从", QString());
        click(form, "添加");
        EXPECT_EQ(messages.informations, QStringList{u("请填写起始号码和结束号码")});
        messages.clear();
        addRange(form, "A", "1", "3");
        auto* list = child<QListWidget>(form, u("水票编号"));
        list->clearSelection();
        click(form, "删除选中");
        EXPECT_EQ(messages.informations, QStringList{u("请选中一张票号！！")});
        messages.clear();
        // Deleting row 1 from A1, A2, A3 removes A2.
        list->setCurrentRow(1);
        click(form, "删除选中");
        EXPECT_EQ(listed(form), (QStringList{u("A1"), u("A3")}));

        // No dispenser in the second warehouse: refused before the question.
        warehouse->setCurrentText(u("二号库"));
        click(form, "保存");
        EXPECT_EQ(messages.informations, QStringList{u("没有找到对应的饮水机的名称和库房名称")});
        messages.clear();
        warehouse->setCurrentText(u("一号库"));
        picture(form, u("Tshuipiao_guanli"));

        // Answering no writes nothing. Answering yes saves the sale, so the question is asked
        // twice in all.
        messages.expectQuestion(u("确实要继续吗？"), false);
        click(form, "保存");
        EXPECT_EQ(count(u("select count(*) from 水票销售明细")), 0);
        messages.expectQuestion(u("确实要继续吗？"), true);
        click(form, "保存");
        EXPECT_EQ(messages.captions, (QStringList{u("澄源rivodaz"), u("澄源rivodaz")}));
        EXPECT_EQ(messages.informations, QStringList{u("水票办理完毕！！")});
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join('|').toStdString();
    key = db().scalar(u("select 时间编号 from 水票销售明细")).toString();
    ASSERT_FALSE(key.isEmpty());
    // 10 tickets sold and 2 kSpring tickets given: the stock falls 50 → 40 and 20 → 18, and the
    // dispensers fall 5 → 4.
    EXPECT_EQ(ticketsLeft(zhang_, kWater), 10);
    EXPECT_EQ(ticketsLeft(zhang_, kSpring), 2);
    EXPECT_EQ(stock(kWater), 40);
    EXPECT_EQ(stock(kSpring), 18);
    EXPECT_EQ(dispensers(u("一号库")), 4);
    EXPECT_EQ(count(u("select count(*) from 水票跟踪 where 销售编号=:k and 购买人编号=:c"), {{"k", key}, {"c", zhang_}}), 2);
    EXPECT_EQ(count(u("select count(*) from 费用登记表 where 资金名称='水票销售' and 单据编号=:k"), {{"k", key}}), 1);

    // The board's "..." beside 水票销售 lists the day's sales at once.
    withModal([&] { child<QPushButton>(main_->board(), u("水票销售..."))->click(); }, [&](QWidget* w) {
        auto* query = qobject_cast<Tshuipiao_xiaoshou_chaxun*>(w);
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->grid()->rowCount(), 1);
    });

    // The sale's deletion from the sales query asks first, then undoes all of it.
    messages.clear();
    open("水票销售记录查询", [&](QWidget* w) {
        auto* query = qobject_cast<Tshuipiao_xiaoshou_chaxun*>(w);
        ASSERT_NE(query, nullptr);
        click(query, "查询");
        ASSERT_EQ(query->grid()->rowCount(), 1);
        EXPECT_EQ(query->grid()->text(0, u("赠送水票数量")), u("2"));
        query->grid()->setCurrentRow(0);
        // The deletion is made only after its question is answered yes.
        messages.expectQuestion(TicketDesk::removeSaleQuestion(), true);
        click(query, "删除");
        EXPECT_EQ(messages.informations, QStringList{u("删除成功!!")});
    });
    EXPECT_EQ(ticketsLeft(zhang_, kWater), 0);
    EXPECT_EQ(ticketsLeft(zhang_, kSpring), 0);
    EXPECT_EQ(stock(kWater), 50);
    EXPECT_EQ(stock(kSpring), 20);
    EXPECT_EQ(dispensers(u("一号库")), 5);
    EXPECT_EQ(count(u("select count(*) from 水票跟踪")), 0);
    // The deletion also removes the sale's ledger row, along with its balances, stock, dispenser
    // and numbers.
    EXPECT_EQ(count(u("select count(*) from 费用登记表 where 单据编号=:k"), {{"k", key}}), 0);
}

TEST_P(TicketFormsFormTest, ThePopUpsOpenSaleAndTakeBackForTheirCustomerAndTheMenuForNobody)
{
    // The board's single order line is for 王芳, so operating from its current row opens the forms
    // for her.
    addOrderLine(db(), {{u("客户编号"), wang_}, {u("客户姓名"), u("王芳")}});
    main_->board()->refresh();
    DataGrid* board = main_->board()->grid();
    ASSERT_EQ(board->rowCount(), 1);
    board->setCurrentRow(0);

    struct Case {
        const char* entry;
        const char* formClass;
    };
    for (const Case c : {Case{"水票销售", "Tshuipiao_guanli"}, Case{"水票回收", "Tshuipiao_huishou"}}) {
        QString opened;
        QString name;
        withModal([&] { main_->board()->operate(u(c.entry)); }, [&](QWidget* w) {
            opened = w->objectName();
            name = text(w, "客户姓名");
        });
        EXPECT_EQ(opened, u(c.formClass)) << c.entry;
        EXPECT_EQ(name, u("王芳")) << c.entry;
    }

    // In the customer list 张三 is the current row, and both actions open their form filled with his
    // phone.
    Tkehu_list list;
    list.show();
    list.search();
    const int row = list.grid()->findRow(u("id"), zhang_);
    ASSERT_GE(row, 0);
    list.grid()->setCurrentRow(row);
    for (const Case c : {Case{"水票销售", "Tshuipiao_guanli"}, Case{"水票回收", "Tshuipiao_huishou"}}) {
        QAction* action = list.findChild<QAction*>(u(c.entry));
        ASSERT_NE(action, nullptr) << c.entry;
        QString opened;
        QString phone;
        withModal([&] { action->trigger(); }, [&](QWidget* w) {
            opened = w->objectName();
            phone = text(w, "联系电话");
        });
        EXPECT_EQ(opened, u(c.formClass)) << c.entry;
        EXPECT_EQ(phone, u("13900001111")) << c.entry;
    }
    list.hide();

    // The menu entries start with nobody.
    open("水票销售", [&](QWidget* w) { EXPECT_EQ(qobject_cast<Tshuipiao_guanli*>(w)->customerId(), 0); });
    open("水票回收", [&](QWidget* w) {
        EXPECT_EQ(qobject_cast<Tshuipiao_huishou*>(w)->customerId(), 0);
        EXPECT_TRUE(text(w, "客户姓名").isEmpty());
    });
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join('|').toStdString();
}

TEST_P(TicketFormsFormTest, UnusedTicketsAreTakenBackForCash)
{
    registerTickets(kWater, "50");
    // 10 tickets of kWater sold to 张三, with only B1 and B2 tracked.
    sell(zhang_, kWater, "10", {u("B1"), u("B2")});

    open("水票回收", [&](QWidget* w) {
        auto* form = qobject_cast<Tshuipiao_huishou*>(w);
        ASSERT_NE(form, nullptr);
        click(form, "确定");
        EXPECT_EQ(messages.informations, QStringList{u("请先选择一个客户")});
        messages.clear();
        pickId_ = zhang_;
        click(form, "查询");
        // The take-back form opens the picker in 回收水票 mode.
        EXPECT_EQ(pickModes_, QStringList{u("回收水票")});
        EXPECT_EQ(form->customerId(), zhang_);
        EXPECT_EQ(text(form, "联系地址"), u("花园路1号"));

        child<QComboBox>(form, u("收票人"))->setCurrentText(u("李四"));
        child<QComboBox>(form, u("商品名称"))->setCurrentText(kWater);
        set(form, "回收数量", u("5"));
        child<QCheckBox>(form, u("水票跟踪"))->setChecked(true);
        addRange(form, "B", "1", "3");
        // B3 was never sold; then the cash must be a refund.
        set(form, "返还现金", u("-50"));
        click(form, "确定");
        EXPECT_EQ(messages.informations, QStringList{u("水票编号：B3存在问题")});
        messages.clear();
        auto* list = child<QListWidget>(form, u("水票编号"));
        // Rows are deleted from the end: row 2 first, so that row 1 is still B2 when it is
        // deleted.
        list->setCurrentRow(2);
        click(form, "删除选中");
        list->setCurrentRow(1);
        click(form, "删除选中");
        EXPECT_EQ(listed(form), QStringList{u("B1")});
        set(form, "返还现金", u("50"));
        click(form, "确定");
        EXPECT_EQ(messages.informations, QStringList{u("返还现金金额请填写负数")});
        messages.clear();
        set(form, "返还现金", u("-50"));
        picture(form, u("Tshuipiao_huishou"));
        click(form, "确定");
        EXPECT_EQ(messages.informations, QStringList{u("水票回收完毕！！")});
        // After a take-back the form stays open for the same customer, with the count and numbers
        // cleared for another.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->customerId(), zhang_);
        EXPECT_TRUE(text(form, "回收数量").isEmpty());
        EXPECT_TRUE(listed(form).isEmpty());

        // The query of what came back is one button away.
        QString query;
        withModal([&] { click(form, "水票回收查询"); }, [&](QWidget* q) { query = q->objectName(); });
        EXPECT_EQ(query, u("Tshuipiao_huishou_chaxun"));
    });
    // 50 − 10 + 5 = 45 unsold, and 10 − 5 = 5 left for 张三.
    EXPECT_EQ(stock(kWater), 45);
    EXPECT_EQ(ticketsLeft(zhang_, kWater), 5);
    EXPECT_EQ(count(u("select 回收数量 from 水票回收表 where 客户编号=:c and 收票人=:e"), {{"c", zhang_}, {"e", u("李四")}}), 5);
    EXPECT_EQ(Money::fromVariant(db().scalar(u("select 金额 from 费用登记表 where 资金名称='水票回收' and 资金类型='支出'"))),
              money(u("-50")));
    // Only B1 was taken back. B2 is still the one tracked number not yet used, and B1's consumer
    // is recorded as its buyer.
    EXPECT_EQ(count(u("select count(*) from 水票跟踪 where 消费时间 is null")), 1);
    EXPECT_EQ(db().scalar(u("select 消费人 from 水票跟踪 where 水票号码='B1'")).toString(), u("张三"));
}

TEST_P(TicketFormsFormTest, ABalanceIsCorrectedFromTheBalancesQuery)
{
    registerTickets(kWater, "50");
    sell(zhang_, kWater, "12");

    open("客户剩余水票查询", [&](QWidget* w) {
        auto* query = qobject_cast<Tshuipiao_shengyu_chaxun*>(w);
        ASSERT_NE(query, nullptr);
        click(query, "查询销售情况");
        ASSERT_EQ(query->grid()->rowCount(), 1);
        query->grid()->setCurrentRow(0);
        withModal([&] { click(query, "更改剩余数量"); }, [&](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), u("Tshuipiao_shengyu_genggai"));
            EXPECT_EQ(text(dialog, "客户编号"), QString::number(zhang_));
            EXPECT_EQ(text(dialog, "客户名称"), u("张三"));
            EXPECT_EQ(text(dialog, "产品名称"), kWater);
            // The dialog opens with the stored balance in both fields, so an unchanged
            // confirmation would record the same value.
            EXPECT_EQ(text(dialog, "还剩数量"), u("12"));
            EXPECT_EQ(text(dialog, "修改后数量"), u("12"));
            // A count that is no whole number is refused and the dialog stays.
            set(dialog, "修改后数量", u("9.5"));
            click(dialog, "确定");
            EXPECT_EQ(messages.informations.size(), 1);
            EXPECT_TRUE(dialog->isVisible());
            messages.clear();
            set(dialog, "修改后数量", u("9"));
            child<QPlainTextEdit>(dialog, u("修改原因"))->setPlainText(u("客户丢了三张"));
            picture(dialog, u("Tshuipiao_shengyu_genggai"));
            click(dialog, "确定");
            EXPECT_EQ(messages.informations, QStringList{u("登记完毕！！")});
            EXPECT_FALSE(dialog->isVisible());
        });
        // Listed again once the dialog closed.
        EXPECT_EQ(query->grid()->text(0, u("还剩数量")), u("9"));
    });
    EXPECT_EQ(ticketsLeft(zhang_, kWater), 9);
    const Rows r = db().select(u("select 客户编号,还剩数量,修改后数量,修改原因 from 水票数量修改记录"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u("客户编号")).toLongLong(), zhang_);
    EXPECT_EQ(r.value(0, u("还剩数量")).toInt(), 12);
    EXPECT_EQ(r.value(0, u("修改后数量")).toInt(), 9);
    EXPECT_EQ(r.text(0, u("修改原因")), u("客户丢了三张"));
}

TEST_P(TicketFormsFormTest, AUsedTicketIsEnteredByHandOnce)
{
    registerTickets(kWater, "50");
    sell(zhang_, kWater, "10", {u("C1")});

    open("水票跟踪录入", [&](QWidget* w) {
        auto* number = child<QLineEdit>(w, u("水票号码"));
        // The receipt date defaults to the held clock's day.
        EXPECT_EQ(child<QDateEdit>(w, u("收票日期"))->date(), QDate(2026, 12, 11));
        number->setText(u("C9"));
        // C9 was never tracked, so it is refused with the same text as a used ticket.
        QTest::keyClick(number, Qt::Key_Return);
        EXPECT_EQ(messages.informations, QStringList{u("该水票没有进行跟踪登记，或者已经被使用过！！")});
        messages.clear();

        number->setText(u("C1"));
        QTest::keyClick(number, Qt::Key_Return);
        // Looking up C1 fills in the buyer and address, and proposes the buyer as the consumer.
        EXPECT_EQ(text(w, "购买人"), u("张三"));
        EXPECT_EQ(text(w, "购买人地址"), u("花园路1号"));
        EXPECT_EQ(text(w, "消费人"), u("张三"));
        set(w, "消费地址", u("花园路1号门卫"));
        child<QComboBox>(w, u("收票人"))->setCurrentText(u("李四"));
        // The use is stored with this chosen date, not the clock's, as the check of 消费时间 below
        // shows.
        child<QDateEdit>(w, u("收票日期"))->setDate(QDate(2026, 12, 10));
        picture(w, u("TFshuipiao_genzong_luru"));
        click(w, "确定");
        EXPECT_EQ(messages.informations, QStringList{u("录入完毕！！")});
        EXPECT_TRUE(number->text().isEmpty());
        EXPECT_TRUE(text(w, "消费人").isEmpty());
        messages.clear();

        // A used ticket is not used again.
        number->setText(u("C1"));
        click(w, "确定");
        EXPECT_EQ(messages.informations, QStringList{u("该水票没有进行跟踪登记，或者已经被使用过！！")});
    });
    const Rows r = db().select(u("select 消费时间,消费人,消费地址,收票人 from 水票跟踪 where 水票号码='C1'"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r.text(0, u("消费时间")).startsWith(u("2026-12-10"))) << r.text(0, u("消费时间")).toStdString();
    EXPECT_EQ(r.text(0, u("消费人")), u("张三"));
    EXPECT_EQ(r.text(0, u("消费地址")), u("花园路1号门卫"));
    EXPECT_EQ(r.text(0, u("收票人")), u("李四"));
}

TS_BOTH_ENGINES(TicketFormsFormTest);

} // namespace
} // namespace ts
