// The ticket queries, the card top-up and the card queries, opened from the
// main window's entries, with customers picked through the customer picker
// as the customer list hands them over.

#include "app/Ucard_wiring.h"
#include "app/Umain.h"
#include "customers/customer_picker.h"
#include "prepaid/Uprepaid_customer.h"
#include "prepaid/Ushuika_shengyu_chaxun.h"
#include "prepaid/Ushuika_xiaoshou_chaxun.h"
#include "prepaid/Ushuika_xufei.h"
#include "prepaid/Ushuipiao_chaxun.h"
#include "prepaid/Ushuipiao_genzong.h"
#include "prepaid/Ushuipiao_huishou_chaxun.h"
#include "prepaid/Ushuipiao_shengyu_chaxun.h"
#include "prepaid/Ushuipiao_xiaoshou_chaxun.h"
#include "prepaid/card_desk.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ts {
namespace {

using namespace ts::test;

// Drives the prepaid query forms and the card top-up form end to end through the main window's
// actions, against a database that SetUp seeds with one warehouse, three products, two workers and
// two customers. SetUp installs prepaid customer hooks before the main window is built. Their pick
// callback records the requested mode and hands the picker whatever id pickId_ holds, so a test
// sets pickId_ before clicking a form's pick button and then checks pickModes_. The sell, topUp
// and registerTickets helpers write rows straight through TicketDesk and CardDesk, so each form
// opens onto known data. The count, ticketsLeft and cardLeft helpers then read the results back
// with SQL.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The two water products used for every sale and top-up below. SetUp gives both the type 水 and a
// 水票优惠单价 of 10, which the dispenser product does not get.
const QString kWater = QStringLiteral("桶装水");
const QString kSpring = QStringLiteral("矿泉水");

// Owns the main window for one test and the clock held for its whole run. Hooks must be set before
// the window exists and cleared only after it is gone, which SetUp and TearDown keep in that
// order.
class PrepaidQueriesFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The base can skip the test or fail while opening the database, and seeding after that
        // would run against no usable connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        addWarehouse(db(), u("一号库"));
        for (const QString& p : {kWater, kSpring})
            addProduct(db(), {{u("产品名称"), p}, {u("产品类型"), u("水")}, {u("水票优惠单价"), money(u("10")).toVariant()}});
        addProduct(db(), {{u("产品名称"), u("饮水机")}, {u("产品类型"), u("饮水机")}});
        addWorker(db(), u("李四"));
        addWorker(db(), u("王五"));
        // zhang_ carries every field the top-up form fills in (phone, address, code A01, type,
        // unit), while wang_ has no type or unit. The top-up test checks zhang_'s values field by
        // field.
        zhang_ = addCustomer(db(), {{u("客户姓名"), u("张三")}, {u("联系电话"), u("13900001111")},
                                    {u("联系地址"), u("花园路1号")}, {u("手工编码"), u("A01")},
                                    {u("客户类型"), u("家庭")}, {u("客户单位"), u("清泉小区")}});
        wang_ = addCustomer(db(), {{u("客户姓名"), u("王芳")}, {u("联系电话"), u("13900002222")},
                                   {u("联系地址"), u("河畔街8号")}, {u("手工编码"), u("B02")}});

        // The customer list as the composition root hands it over: picking
        // in a mode gives the form the customer the test chose.
        PrepaidCustomerHooks hooks;
        // Stands in for the customer list: it logs the mode the form asked for, then makes the
        // picker report pickId_ as if it were double-clicked. The form receives that customer
        // through the picker, not through this lambda.
        hooks.pick = [this](const QString& mode, QWidget*) {
            pickModes_ << mode;
            CustomerPicker::instance().pick(db(), mode, pickId_, PickedCustomer::How::DoubleClick);
        };
        // Forwards the IOU lookup to the picker on the application database. This is what yields
        // the top-up form's "签单数为：3" notice for the order line seeded in that test.
        hooks.iouNotice = [](qint64 id, const QString& product) { return CustomerPicker::iouNotice(appDb(), id, product); };
        setPrepaidCustomerHooks(hooks);
        // Forms created from the window's actions read the hooks at that point, so the hooks have
        // to be in place before construction and wiring.
        main_ = std::make_unique<Tmain>();
        wireCardForms(*main_);
    }
    void TearDown() override
    {
        // The window and any forms it still holds are destroyed before the hooks are emptied and
        // the correction opener is reset. The opener is reset because one test installs a lambda
        // that captures its own locals.
        main_.reset();
        setPrepaidCustomerHooks({});
        Tshuipiao_shengyu_chaxun::setCorrectionOpener({});
        FormTest::TearDown();
    }

    static void click(QWidget* form, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(form, u(button)), Qt::LeftButton);
    }
    // Fails the test when the main window has no action of that name. Otherwise it triggers the
    // action inside withModal, so `inside` runs while the modal form is open and the form is
    // closed afterwards. The ASSERT only returns from this helper, not from the calling test.
    void open(const char* entry, const std::function<void(QWidget*)>& inside)
    {
        QAction* action = main_->action(u(entry));
        ASSERT_NE(action, nullptr) << entry;
        withModal([&] { action->trigger(); }, inside);
    }
    // With TONGSHUI_SCREENSHOTS=<folder> the window as the test left it, on
    // the 1024×768 screen the program is made for.
    static void picture(QWidget* w, const QString& name)
    {
        // Does nothing unless the variable names a folder, so ordinary runs write no files.
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        // A maximized window is first shrunk to 1024×728 (768 − 40), so the picture shows the
        // window at that size.
        if (w->windowState() & Qt::WindowMaximized)
            w->resize(1024, 768 - 40);
        // Gives the resize time to be laid out before the grab.
        QTest::qWait(50);
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    void registerTickets(const QString& product, const char* count)
    {
        // Registers a run of `count` tickets of the product at price 10. A failed registration
        // aborts only this helper, so callers go on and fail on the numbers that follow.
        ASSERT_TRUE(TicketDesk(db()).registerRun({product, u("10"), u(count), u("0"), u("1"), QString()}));
    }
    // Builds a sale from the stored customer record, with due equal to paid. A gift count gives
    // extra tickets of the same product, and tracking is switched on only when ticket numbers are
    // passed. Returns the key desk.sell reports, which the tests use to find the sale's detail and
    // fee rows. A failed sale only records a failure, so the key may be empty.
    QString sell(qint64 customer, const QString& product, const char* count, const char* paid,
                 const char* giftCount = nullptr, QStringList numbers = {})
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
        s.due = s.paid = u(paid);
        if (giftCount) {
            s.giftTickets = true;
            s.giftProduct = product;
            s.giftCount = u(giftCount);
        }
        s.warehouse = u("一号库");
        s.tracking = !numbers.isEmpty();
        s.numbers = numbers;
        s.operatorName = u("admin");
        QString key;
        const Outcome o = desk.sell(s, &key);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return key;
    }
    QString topUp(qint64 customer, const QString& product, const char* count)
    {
        const QVariantMap c = TicketDesk(db()).customer(customer);
        CardDesk::TopUp t;
        t.customerId = customer;
        t.customerName = c.value(u("客户姓名")).toString();
        t.code = c.value(u("手工编码")).toString();
        t.address = c.value(u("联系地址")).toString();
        t.product = product;
        t.unitPrice = u("5");
        t.quantity = u(count);
        // Due and paid follow the unit price of 5, so a count of "20" gives "100".
        t.due = t.paid = QString::number(QString::fromUtf8(count).toInt() * 5);
        t.operatorName = u("admin");
        QString key;
        const Outcome o = CardDesk(db()).topUp(t, &key);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return key;
    }
    // A query that returns no row gives an invalid QVariant, and toInt turns that into 0. That is
    // why a deleted balance reads as 0 in the checks.
    int count(const QString& sql, const Binds& binds = {}) { return db().scalar(sql, binds).toInt(); }
    int ticketsLeft(qint64 customer, const QString& product)
    {
        return count(u("select 还剩数量 from 客户水票总表 where 客户编号=:c and 产品名称=:p"),
                     {{"c", customer}, {"p", product}});
    }
    int cardLeft(qint64 customer, const QString& product)
    {
        return count(u("select 还剩数量 from 客户水卡总表 where 客户编号=:c and 产品名称=:p"),
                     {{"c", customer}, {"p", product}});
    }
    // Collects the field's text row by row in the grid's current order. Callers that do not depend
    // on that order sort the result.
    static QStringList column(DataGrid* grid, const char* field)
    {
        QStringList values;
        for (int r = 0; r < grid->rowCount(); ++r)
            values << grid->text(r, u(field));
        return values;
    }

    // Every record written by the helpers carries this clock's day, which is also the default
    // start date the query forms show.
    HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(16, 0))};
    std::unique_ptr<Tmain> main_;
    qint64 zhang_ = 0;
    qint64 wang_ = 0;
    // pickId_ is the customer the next pick hands over; pickModes_ accumulates every mode asked
    // for, in order, across the whole test.
    qint64 pickId_ = 0;
    QStringList pickModes_;
};

TEST_P(PrepaidQueriesFormTest, TicketSalesAreFilteredAndADeletionIsAskedFirst)
{
    registerTickets(kWater, "50");
    // zhang_ buys 10 tickets and gets 2 free, so his balance is 10 + 2 = 12. wang_'s 5 tickets are
    // paid 0, which makes his the only free sale.
    const QString zhangSale = sell(zhang_, kWater, "10", "100", "2");
    sell(wang_, kWater, "5", "0");
    ASSERT_EQ(ticketsLeft(zhang_, kWater), 12);

    open("水票销售记录查询", [&](QWidget* w) {
        auto* query = qobject_cast<Tshuipiao_xiaoshou_chaxun*>(w);
        ASSERT_NE(query, nullptr);
        // The window system tells the state it gave the window in events of its own.
        QCoreApplication::processEvents();
        EXPECT_TRUE(query->windowState() & Qt::WindowMaximized);
        DataGrid* grid = query->grid();
        for (const char* box : {"根据客户", "时间条件从", "免费票", "根据商品"})
            EXPECT_FALSE(child<QCheckBox>(query, u(box))->isChecked()) << box;
        EXPECT_EQ(child<QDateEdit>(query, u("开始日期"))->date(), QDate(2026, 12, 11));

        click(query, "查询");
        ASSERT_EQ(grid->rowCount(), 2);
        // Footers add up every listed row: 10 + 5 = 15 bought and 2 free tickets, with no
        // dispenser given away.
        EXPECT_EQ(grid->footerText(u("购买数量")), u("15"));
        EXPECT_EQ(grid->footerText(u("赠送水票数量")), u("2"));
        EXPECT_EQ(grid->footerText(u("赠送饮水机数量")), u("0"));

        child<QCheckBox>(query, u("免费票"))->setChecked(true);
        click(query, "查询");
        // With 免费票 checked, only the sale paid 0 is listed.
        EXPECT_EQ(column(grid, "客户名称"), QStringList{u("王芳")});
        child<QCheckBox>(query, u("免费票"))->setChecked(false);

        // A period that holds no sale.
        child<QCheckBox>(query, u("时间条件从"))->setChecked(true);
        // The range ends the day before the held clock, so neither sale falls in it. Moving the
        // end to the held day brings both back.
        child<QDateEdit>(query, u("开始日期"))->setDate(QDate(2026, 12, 1));
        child<QDateEdit>(query, u("结束日期"))->setDate(QDate(2026, 12, 10));
        click(query, "查询");
        EXPECT_EQ(grid->rowCount(), 0);
        child<QDateEdit>(query, u("结束日期"))->setDate(QDate(2026, 12, 11));
        click(query, "查询");
        EXPECT_EQ(grid->rowCount(), 2);

        // The customer criterion wants a customer from the list.
        child<QCheckBox>(query, u("根据客户"))->setChecked(true);
        click(query, "查询");
        // Ticking the customer criterion without having picked anyone gives this notice instead of
        // a query.
        EXPECT_EQ(messages.informations, QStringList{u("请先选择一个客户")});
        pickId_ = zhang_;
        // The pick hook runs in the form's own mode and fills the customer's phone into the form.
        click(query, "...");
        EXPECT_EQ(pickModes_, QStringList{u("水票销售查询")});
        EXPECT_EQ(child<QLineEdit>(query, u("联系电话"))->text(), u("13900001111"));
        click(query, "查询");
        ASSERT_EQ(column(grid, "客户名称"), QStringList{u("张三")});
        picture(query, u("Tshuipiao_xiaoshou_chaxun"));
        messages.clear();

        // Cancel leaves the sale; OK deletes it with all it wrote.
        grid->setCurrentRow(0);
        // The first question is answered no and the row stays. The second is answered yes and the
        // sale is removed.
        messages.expectQuestion(TicketDesk::removeSaleQuestion(), false);
        click(query, "删除");
        EXPECT_EQ(grid->rowCount(), 1);
        messages.expectQuestion(TicketDesk::removeSaleQuestion(), true);
        click(query, "删除");
        EXPECT_EQ(messages.captions, (QStringList{u("澄源rivodaz"), u("澄源rivodaz")}));
        EXPECT_EQ(messages.informations, QStringList{u("删除成功!!")});
        EXPECT_EQ(grid->rowCount(), 0);
    });
    // Deleting zhang_'s sale removes its detail and fee rows and takes his balance from 12 to 0.
    // wang_'s sale remains as the one detail row left.
    EXPECT_EQ(count(u("select count(*) from 水票销售明细 where 时间编号=:k"), {{"k", zhangSale}}), 0);
    EXPECT_EQ(count(u("select count(*) from 费用登记表 where 单据编号=:k"), {{"k", zhangSale}}), 0);
    EXPECT_EQ(ticketsLeft(zhang_, kWater), 0);
    EXPECT_EQ(count(u("select count(*) from 水票销售明细")), 1);
}

TEST_P(PrepaidQueriesFormTest, BalancesAreListedAndTheCorrectionRunsForTheCurrentRow)
{
    registerTickets(kWater, "50");
    registerTickets(kSpring, "50");
    sell(zhang_, kWater, "10", "100");
    sell(zhang_, kSpring, "3", "30");
    sell(wang_, kWater, "4", "40");

    QList<qint64> corrected;
    // Replaces the correction dialog. It checks that the query window is still showing behind it,
    // records the balance id it was given, and sets that balance to 9 with a reason.
    Tshuipiao_shengyu_chaxun::setCorrectionOpener([&](qint64 id, QWidget* parent) {
        EXPECT_TRUE(parent->isVisible());
        corrected << id;
        const auto shown = TicketDesk(db()).balance(id);
        ASSERT_TRUE(shown.has_value());
        EXPECT_TRUE(TicketDesk(db()).correct(*shown, u("9"), u("少算了")));
    });

    open("客户剩余水票查询", [&](QWidget* w) {
        auto* query = qobject_cast<Tshuipiao_shengyu_chaxun*>(w);
        ASSERT_NE(query, nullptr);
        DataGrid* grid = query->grid();
        // Nothing listed, nothing to correct.
        click(query, "更改剩余数量");
        EXPECT_TRUE(corrected.isEmpty());

        click(query, "查询销售情况");
        ASSERT_EQ(grid->rowCount(), 3);
        // Three balance rows: zhang_'s 10 water and 3 spring plus wang_'s 4 water, giving 10 + 3 +
        // 4 = 17.
        EXPECT_EQ(grid->footerText(u("还剩数量")), u("17"));

        child<QCheckBox>(query, u("根据商品"))->setChecked(true);
        child<QComboBox>(query, u("商品名称"))->setCurrentText(kWater);
        click(query, "查询销售情况");
        EXPECT_EQ(grid->rowCount(), 2);
        // Filtering on the water product keeps zhang_'s 10 and wang_'s 4, so the total is 14.
        EXPECT_EQ(grid->footerText(u("还剩数量")), u("14"));

        child<QCheckBox>(query, u("根据客户"))->setChecked(true);
        pickId_ = zhang_;
        click(query, "...");
        EXPECT_EQ(pickModes_, QStringList{u("水票剩余查询")});
        click(query, "查询销售情况");
        ASSERT_EQ(grid->rowCount(), 1);
        picture(query, u("Tshuipiao_shengyu_chaxun"));

        grid->setCurrentRow(0);
        // The row's hidden id is what the opener must receive, which ties the correction to the
        // selected row.
        const qint64 id = grid->value(0, u("id")).toLongLong();
        click(query, "更改剩余数量");
        EXPECT_EQ(corrected, QList<qint64>{id});
        // Listed again after the dialog closed.
        EXPECT_EQ(grid->text(0, u("还剩数量")), u("9"));
    });
    EXPECT_EQ(ticketsLeft(zhang_, kWater), 9);
}

TEST_P(PrepaidQueriesFormTest, TakeBacksTrackingAndTheUnsoldStockAreListed)
{
    registerTickets(kWater, "50");
    registerTickets(kSpring, "20");
    sell(zhang_, kWater, "10", "100", nullptr, {u("B1"), u("B2")});
    sell(wang_, kWater, "5", "50", nullptr, {u("C1")});
    TicketDesk desk(db());
    const auto back = [&](qint64 customer, const char* employee, const char* n, const char* cash) {
        const QVariantMap c = desk.customer(customer);
        TicketDesk::TakeBack t;
        t.customerId = customer;
        t.customerName = c.value(u("客户姓名")).toString();
        t.phone = c.value(u("联系电话")).toString();
        t.address = c.value(u("联系地址")).toString();
        t.employee = u(employee);
        t.product = kWater;
        t.count = u(n);
        t.cash = u(cash);
        t.operatorName = u("admin");
        const Outcome o = desk.takeBack(t);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
    };
    // Two take-backs, 2 and 1 tickets with cash of −20 and −10, so the form's footers read 3 and
    // −30.
    back(zhang_, "李四", "2", "-20");
    back(wang_, "王五", "1", "-10");

    open("水票回收查询", [&](QWidget* w) {
        auto* query = qobject_cast<Tshuipiao_huishou_chaxun*>(w);
        ASSERT_NE(query, nullptr);
        click(query, "查询");
        EXPECT_EQ(query->grid()->rowCount(), 2);
        EXPECT_EQ(query->grid()->footerText(u("回收数量")), u("3"));
        EXPECT_EQ(query->grid()->footerText(u("返还现金")), u("-30"));
        child<QCheckBox>(query, u("收票人"))->setChecked(true);
        // Filtering on the collector 王五 leaves only wang_'s take-back and its −10.
        child<QComboBox>(query, u("收票人"))->setCurrentText(u("王五"));
        click(query, "查询");
        EXPECT_EQ(column(query->grid(), "客户姓名"), QStringList{u("王芳")});
        EXPECT_EQ(query->grid()->footerText(u("返还现金")), u("-10"));
        picture(query, u("Tshuipiao_huishou_chaxun"));
        child<QCheckBox>(query, u("日期从"))->setChecked(true);
        // A range on the day after the held clock holds neither take-back.
        child<QDateEdit>(query, u("开始日期"))->setDate(QDate(2026, 12, 12));
        child<QDateEdit>(query, u("结束日期"))->setDate(QDate(2026, 12, 12));
        click(query, "查询");
        EXPECT_EQ(query->grid()->rowCount(), 0);
    });

    // The order a tracked ticket paid is written by the receipt; here by hand.
    db().run(u("update 水票跟踪 set 单据编号='202612110007', 消费时间='2026-12-11' where 水票号码='C1'"));
    // A null field means that criterion's box is unticked, while a decoy text is still typed into
    // it. That shows the text is ignored unless the box is ticked.
    struct Case {
        const char* buyer;     // ticked when given
        const char* document;  // ticked when given
        QStringList numbers;
    };
    const Case cases[] = {
        {nullptr, nullptr, {u("B1"), u("B2"), u("C1")}},
        {"张", nullptr, {u("B1"), u("B2")}},
        {nullptr, "0007", {u("C1")}},
        {"张", "0007", {}},
    };
    open("查询统计/水票跟踪查询", [&](QWidget* w) {
        auto* query = qobject_cast<TFshuipiao_genzong*>(w);
        ASSERT_NE(query, nullptr);
        for (const Case& c : cases) {
            child<QCheckBox>(query, u("购买人"))->setChecked(c.buyer != nullptr);
            child<QLineEdit>(query, u("购买人"))->setText(c.buyer ? u(c.buyer) : u("王"));
            child<QCheckBox>(query, u("订水单据编号"))->setChecked(c.document != nullptr);
            child<QLineEdit>(query, u("订水单据编号"))->setText(c.document ? u(c.document) : u("9999"));
            click(query, "查询");
            QStringList numbers = column(query->grid(), "水票号码");
            // Sorted so that the comparison does not depend on the order the grid lists tickets
            // in.
            numbers.sort();
            EXPECT_EQ(numbers, c.numbers) << (c.buyer ? c.buyer : "-") << " " << (c.document ? c.document : "-");
        }
        child<QCheckBox>(query, u("购买人"))->setChecked(false);
        child<QCheckBox>(query, u("订水单据编号"))->setChecked(false);
        click(query, "查询");
        picture(query, u("TFshuipiao_genzong"));
    });

    // Registered 50 + 20, sold 15, 3 taken back; the list is read on opening.
    open("库存水票查询", [&](QWidget* w) {
        auto* query = qobject_cast<Tshuipiao_chaxun*>(w);
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->grid()->rowCount(), 2);
        EXPECT_EQ(query->grid()->footerText(u("商品名称")), u("合计："));
        // 70 tickets registered, minus 15 sold, plus 3 taken back, gives 70 − 15 + 3 = 58 across
        // the two products.
        EXPECT_EQ(query->grid()->footerText(u("数量")), u("58"));
        picture(query, u("Tshuipiao_chaxun"));
    });
}

TEST_P(PrepaidQueriesFormTest, TopUpFindsTheCustomerAsksAndSavesTwiceOntoOneBalanceRow)
{
    // An IOU line of 3 for zhang_'s water is what the form reports once both customer and product
    // are known.
    addOrderLine(db(), {{u("客户编号"), zhang_}, {u("产品名称"), kWater}, {u("收款方式"), u("签单")}, {u("签单数"), 3}});
    // Two bare customers share code C03, so looking up that code cannot settle on one of them.
    addCustomer(db(), {{u("手工编码"), u("C03")}});
    addCustomer(db(), {{u("手工编码"), u("C03")}});

    open("水卡续费", [&](QWidget* w) {
        auto* form = qobject_cast<TFshuika_xufei*>(w);
        ASSERT_NE(form, nullptr);
        auto* code = child<QLineEdit>(form, u("手工编码"));
        auto* product = child<QComboBox>(form, u("商品名称"));
        const auto text = [&](const char* input) { return child<QLineEdit>(form, u(input))->text(); };

        // Nobody chosen yet.
        click(form, "保存");
        EXPECT_EQ(messages.informations, QStringList{u("请先选择客户！！")});
        messages.clear();

        // A code two customers share finds nobody.
        code->setText(u("C03"));
        click(form, "查询");
        EXPECT_EQ(messages.informations, QStringList{u("数据不唯一！！")});
        // An ambiguous code leaves the form with no customer chosen.
        EXPECT_EQ(form->customerId(), 0);
        messages.clear();

        // An empty code opens the list; the picked customer fills the block.
        code->clear();
        // An empty code opens the customer list in the form's own mode instead of searching.
        pickId_ = wang_;
        click(form, "查询");
        EXPECT_EQ(pickModes_, QStringList{u("水卡销售")});
        EXPECT_EQ(form->customerId(), wang_);
        EXPECT_EQ(text("客户姓名"), u("王芳"));

        // The code finds its one customer, who owes 3 buckets on IOU.
        product->setCurrentText(kWater);
        // Choosing a product before any code lookup shows no notice yet.
        EXPECT_TRUE(messages.informations.isEmpty());
        code->setText(u("A01"));
        click(form, "查询");
        EXPECT_EQ(form->customerId(), zhang_);
        EXPECT_EQ(text("客户姓名"), u("张三"));
        EXPECT_EQ(text("联系电话"), u("13900001111"));
        EXPECT_EQ(text("地址"), u("花园路1号"));
        EXPECT_EQ(text("客户单位"), u("清泉小区"));
        EXPECT_EQ(messages.informations, QStringList{u("该用户该产品签单数为：3")});
        messages.clear();

        child<QLineEdit>(form, u("单价"))->setText(u("5"));
        child<QLineEdit>(form, u("购买数量"))->setText(u("20"));
        // Due and paid are derived from price × quantity: 5 × 20 = 100.
        EXPECT_EQ(text("应付货款"), u("100"));
        EXPECT_EQ(text("实付货款"), u("100"));
        picture(form, u("TFshuika_xufei"));

        // Declining the question writes nothing, so there is no card detail row yet.
        messages.expectQuestion(u("确实要继续吗？"), false);
        click(form, "保存");
        EXPECT_EQ(count(u("select count(*) from 水卡销售明细")), 0);

        messages.expectQuestion(u("确实要继续吗？"), true);
        click(form, "保存");
        EXPECT_EQ(messages.informations, QStringList{u("水卡办理完毕！！")});
        EXPECT_EQ(messages.captions, (QStringList{u("澄源rivodaz"), u("澄源rivodaz")}));
        // After a save the form stays open and resets the customer, every input and the product
        // for the next top-up.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->customerId(), 0);
        for (const char* input : {"手工编码", "客户姓名", "地址", "单价", "购买数量", "应付货款", "实付货款"})
            EXPECT_TRUE(text(input).isEmpty()) << input;
        EXPECT_TRUE(product->currentText().isEmpty());
        messages.clear();

        // The second top-up of the same product raises the same row.
        code->setText(u("A01"));
        click(form, "查询");
        product->setCurrentText(kWater);
        child<QLineEdit>(form, u("单价"))->setText(u("5"));
        child<QLineEdit>(form, u("购买数量"))->setText(u("10"));
        // Clears what the second lookup and product choice reported, so the check after saving
        // sees only the completion notice.
        messages.clear();
        messages.expectQuestion(u("确实要继续吗？"), true);
        click(form, "保存");
        EXPECT_EQ(messages.informations, QStringList{u("水卡办理完毕！！")});
    });
    EXPECT_EQ(count(u("select count(*) from 客户水卡总表 where 客户编号=:c"), {{"c", zhang_}}), 1);
    // Both saves land on one balance row for zhang_, which holds 20 + 10 = 30 and keeps his code
    // A01. Each save adds its own detail row and fee row.
    EXPECT_EQ(cardLeft(zhang_, kWater), 30);
    EXPECT_EQ(db().scalar(u("select 手工编号 from 客户水卡总表 where 客户编号=:c"), {{"c", zhang_}}).toString(), u("A01"));
    EXPECT_EQ(count(u("select count(*) from 水卡销售明细 where 客户编号=:c"), {{"c", zhang_}}), 2);
    EXPECT_EQ(count(u("select count(*) from 费用登记表 where 资金名称='水卡销售'")), 2);
}

TEST_P(PrepaidQueriesFormTest, CardSalesAreListedDeletedAfterTheQuestionAndPrinted)
{
    topUp(zhang_, kWater, "20");
    // The key of the 10-card top-up lets the test select that exact row and check that its fee row
    // is gone.
    const QString second = topUp(zhang_, kWater, "10");
    topUp(wang_, kSpring, "6");
    ASSERT_EQ(cardLeft(zhang_, kWater), 30);

    Tshuika_xiaoshou_chaxun* shown = nullptr;
    open("水卡续费明细", [&](QWidget* w) {
        auto* query = qobject_cast<Tshuika_xiaoshou_chaxun*>(w);
        ASSERT_NE(query, nullptr);
        shown = query;
        DataGrid* grid = query->grid();
        EXPECT_TRUE(child<QRadioButton>(query, u("全部客户"))->isChecked());
        EXPECT_FALSE(child<QCheckBox>(query, u("时间条件从"))->isChecked());
        click(query, "查询");
        ASSERT_EQ(grid->rowCount(), 3);
        // All three top-ups are listed: 20 + 10 + 6 = 36.
        EXPECT_EQ(grid->footerText(u("购买数量")), u("36"));

        child<QRadioButton>(query, u("根据客户"))->setChecked(true);
        pickId_ = zhang_;
        click(query, "...");
        EXPECT_EQ(pickModes_, QStringList{u("水卡销售查询")});
        click(query, "查询");
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->footerText(u("购买数量")), u("30"));
        picture(query, u("Tshuika_xiaoshou_chaxun"));

        // The row is found by its key instead of by position, because the grid order is not fixed.
        grid->setCurrentRow(grid->findRow(u("时间编号"), second));
        messages.expectQuestion(CardDesk::removeQuestion(), false);
        click(query, "删除");
        EXPECT_EQ(grid->rowCount(), 2);
        messages.expectQuestion(CardDesk::removeQuestion(), true);
        click(query, "删除");
        EXPECT_EQ(messages.informations, QStringList{u("删除成功!!")});
        EXPECT_EQ(messages.captions, (QStringList{u("澄源rivodaz"), u("澄源rivodaz")}));
        // Deleting the 10-card top-up leaves zhang_'s 20, and his balance falls from 30 to 20.
        EXPECT_EQ(column(grid, "购买数量"), QStringList{u("20")});

        QString preview;
        // Printing opens a modal preview; the test only records which dialog class appeared.
        withModal([&] { click(query, "打印"); }, [&](QWidget* p) { preview = p->metaObject()->className(); });
        EXPECT_EQ(preview, "QPrintPreviewDialog");
    });
    EXPECT_EQ(cardLeft(zhang_, kWater), 20);
    EXPECT_EQ(count(u("select count(*) from 费用登记表 where 单据编号=:k"), {{"k", second}}), 0);
    EXPECT_EQ(count(u("select count(*) from 水卡销售明细")), 2);

    ASSERT_NE(shown, nullptr);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u("cards.pdf"));
    QString error;
    // The form's printout is rendered again, straight to a PDF in a temporary folder, after the
    // query window has closed.
    ASSERT_TRUE(printing::printToPdf(shown->printout(), pdf, &error)) << error.toStdString();
    if (const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS"); !folder.isEmpty())
        QFile::copy(pdf, QDir(folder).filePath(u("水卡销售查询.pdf")));
    const PdfInfo info = pdfInfo(pdf);
    // One A4 page, 210 × 297 mm, within 1 mm.
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.pageMm.width(), 210, 1);
    EXPECT_NEAR(info.pageMm.height(), 297, 1);
    // The CJK font draws 户 with the glyph of 戶, which is what the PDF gives back.
    const QString text = pdfText(pdf).replace(QChar(0x6236), QChar(0x6237));
    // The title, the column headers and zhang_'s remaining row must all show up in the extracted
    // text.
    expectAll(text, {u("水卡销售查询"), u("客户编号"), u("客户名称"), u("商品名称"), u("购买数量"), u("时间"),
                             u("张三"), kWater, u("20"), u("2026-12-11")});
}

TEST_P(PrepaidQueriesFormTest, CardBalancesOfEveryOrOneCustomer)
{
    topUp(zhang_, kWater, "20");
    topUp(zhang_, kSpring, "4");
    topUp(wang_, kWater, "6");

    open("客户水卡剩余", [&](QWidget* w) {
        auto* query = qobject_cast<TFshuika_shengyu_chaxun*>(w);
        ASSERT_NE(query, nullptr);
        EXPECT_TRUE(child<QRadioButton>(query, u("全部"))->isChecked());
        click(query, "查询销售情况");
        // In 全部 mode all three balance rows are listed: zhang_'s two products and wang_'s water.
        EXPECT_EQ(query->grid()->rowCount(), 3);

        child<QRadioButton>(query, u("根据客户"))->setChecked(true);
        click(query, "查询销售情况");
        EXPECT_EQ(messages.informations, QStringList{u("请先选择一个客户")});
        pickId_ = wang_;
        // This form's pick button is 查询客户, and it runs in the mode 水卡剩余查询.
        click(query, "查询客户");
        EXPECT_EQ(pickModes_, QStringList{u("水卡剩余查询")});
        click(query, "查询销售情况");
        ASSERT_EQ(query->grid()->rowCount(), 1);
        EXPECT_EQ(query->grid()->text(0, u("客户名称")), u("王芳"));
        EXPECT_EQ(query->grid()->text(0, u("还剩数量")), u("6"));
        picture(query, u("TFshuika_shengyu_chaxun"));
    });
}

// Instantiates the TEST_P cases of this fixture over the engines the macro provides, so each case
// above runs against every one of them.
TS_BOTH_ENGINES(PrepaidQueriesFormTest);

} // namespace
} // namespace ts
