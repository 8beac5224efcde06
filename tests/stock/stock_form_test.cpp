/*
 * Drives the stock setup windows through real widgets: the product form and list, the product type
 * window, the warehouse window, the supplier list, and the main menu entries that open them. Tests
 * find widgets by object name and type, click and type as an operator would, then check both the
 * message texts the fixture records and the rows left in the database. Dialogs that a list opens
 * modally are handled by whenModalOpens, which must be armed before the click that opens them,
 * because that click blocks until the dialog closes. SetUp registers the add forms and the type
 * window in FormRegistry before any test builds a window.
 */
#include "app/Umain.h"
#include "session/login_values.h"
#include "stock/Ugonghuoshang_add.h"
#include "stock/Ugonghuoshang_list.h"
#include "stock/Ukufang_guanli.h"
#include "stock/Ushangpin_add.h"
#include "stock/Ushangpin_leixing.h"
#include "stock/Ushangpin_list.h"
#include "app/Ustock_wiring.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/test_db.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace ts;
using namespace ts::test;

class StockFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // A skipped or failed base setup leaves no usable database, so registration is not
        // attempted.
        if (IsSkipped() || HasFatalFailure())
            return;
        FormRegistry& forms = FormRegistry::instance();
        forms.add<Tshangpin_add>();
        forms.add<TFshangpin_leixing>();
        forms.add<TFgonghuoshang_add>();
    }
    static void activate(QWidget& w)
    {
        w.show();
        w.activateWindow();
        // The Enter-key navigation and focusWidget checks need an active window, so the test stops
        // here if the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Runs `inside` once the modal form the next step opens is up.
    static void whenModalOpens(std::function<void(QWidget*)> inside)
    {
        // A zero-delay timer fires once an event loop runs, which is inside the modal dialog's own
        // loop after the click opens it. activeModalWidget is then that dialog, or null if none
        // opened, which is why each callback asserts it first.
        QTimer::singleShot(0, [inside] { inside(QApplication::activeModalWidget()); });
    }
    qint64 count(const char* sql) { return db().scalar(QString::fromUtf8(sql)).toLongLong(); }
};

TEST_P(StockFormTest, ProductFormWalksByEnterFiltersCommissionAndWritesOnConfirm)
{
    Tshangpin_add form;
    form.startNew();
    activate(form);
    auto* name = child<QLineEdit>(form, "产品名称");
    auto* unit = child<QLineEdit>(form, "产品单位");
    auto* price = child<QLineEdit>(form, "销售单价");
    auto* commission = child<QLineEdit>(form, "送水员提成");
    auto* purchase = child<QLineEdit>(form, "进货单价");
    auto* ticket = child<QLineEdit>(form, "水票优惠单价");
    auto* code = child<QLineEdit>(form, "自编码");
    auto* type = child<QComboBox>(form, "产品类型");
    auto* ok = child<QPushButton>(form, "确定");
    // The form opens with the cursor in the name field and no type chosen, although the combo
    // already holds the two reserved types.
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(type->count(), 2);
    EXPECT_EQ(type->currentText(), "");

    typeText(name, "纯净水");
    // Return and Enter both move focus on in a fixed order: name, unit, price, commission.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), unit);
    typeText(unit, "桶");
    QTest::keyClick(unit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), price);
    QTest::keyClicks(price, "12.5");
    QTest::keyClick(price, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), commission);
    // The commission field keeps only a decimal number as it is typed: from a0,.8x the letters and
    // the comma are dropped, leaving 0.8.
    QTest::keyClicks(commission, "a0,.8x");
    EXPECT_EQ(commission->text(), "0.8");
    QTest::keyClick(commission, Qt::Key_Return);
    // Return in the commission field moves to 确定 without pressing it, so the form stays open.
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_TRUE(form.isVisible());
    // Return in the purchase or ticket price field goes back to commission, and Return in 自编码 goes
    // to the price.
    for (QLineEdit* from : {purchase, ticket}) {
        from->setFocus();
        QTest::keyClicks(from, "6");
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), commission);
    }
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), price);

    // Enter on 确定 presses it: the code is still missing.
    ok->setFocus();
    // Return on a focused 确定 presses it, so validation runs and refuses first for the missing
    // code.
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(messages.informations, QStringList{"请填写产品自编码，方便订水时快速查询！！"});
    QTest::keyClicks(code, "CJS");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(messages.informations.last(), "请填写产品类型！！");
    // Neither refusal wrote a row.
    EXPECT_EQ(count("select count(*) from 产品列表"), 0);

    type->setCurrentText("水");
    QTest::mouseClick(ok, Qt::LeftButton);
    // A successful save adds no message, closes the dialog as Accepted and exposes the new row's
    // id through savedId.
    EXPECT_EQ(messages.informations.size(), 2);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    QSqlQuery q = db().exec("select id, 产品名称, 产品单位, 单价, 业务员提成, 进货价, 水票优惠单价, 产品类型, 产品编号 "
                            "from 产品列表");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), form.savedId());
    EXPECT_EQ(q.value(1).toString(), "纯净水");
    EXPECT_EQ(q.value(2).toString(), "桶");
    EXPECT_EQ(Money::fromVariant(q.value(3)), Money::fromUnits(125000));
    EXPECT_EQ(Money::fromVariant(q.value(4)), Money::fromUnits(8000));
    EXPECT_EQ(Money::fromVariant(q.value(5)), Money::yuan(6));
    // The loop above typed 6 into both the purchase price and the ticket price.
    EXPECT_EQ(Money::fromVariant(q.value(6)), Money::yuan(6));
    EXPECT_EQ(q.value(7).toString(), "水");
    EXPECT_EQ(q.value(8).toString(), "CJS");
    EXPECT_FALSE(q.next());
}

TEST_P(StockFormTest, ProductListAddsThroughTheFormAndCancelLeavesNoRow)
{
    Tshangpin_list list;
    list.show();
    EXPECT_EQ(list.grid()->rowCount(), 0);
    // The grid shows its own titles for some columns, looked up by column name.
    EXPECT_EQ(list.grid()->title("业务员提成"), "配送提成");
    EXPECT_EQ(list.grid()->title("单价"), "销售单价");

    // Cancel after typing a name must leave the table empty.
    whenModalOpens([](QWidget* w) {
        ASSERT_TRUE(w);
        w->findChild<QLineEdit*>("产品名称")->setText("空白");
        w->findChild<QPushButton*>("取消")->click();
    });
    child<QPushButton>(list, "新建")->click();
    EXPECT_EQ(count("select count(*) from 产品列表"), 0);

    // Only name, commission, code and type are filled. Unit and amounts stay blank, and the save
    // still succeeds without any message.
    whenModalOpens([](QWidget* w) {
        ASSERT_TRUE(w);
        typeText(w->findChild<QLineEdit*>("产品名称"), "饮水机A");
        QTest::keyClicks(w->findChild<QLineEdit*>("送水员提成"), "1");
        QTest::keyClicks(w->findChild<QLineEdit*>("自编码"), "YSJ");
        w->findChild<QComboBox*>("产品类型")->setCurrentText("饮水机");
        w->findChild<QPushButton*>("确定")->click();
    });
    child<QPushButton>(list, "新建")->click();
    // After the dialog is accepted, the list holds the new row and has it as the current row.
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->currentValues().value("产品名称").toString(), "饮水机A");
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join('|').toStdString();
}

TEST_P(StockFormTest, EditingWithoutChangesKeepsTheFormOpenAndADuplicateNameIsRefused)
{
    addProduct(db(), {{"产品名称", "纯净水"}, {"产品编号", "A"}, {"产品类型", "水"}, {"业务员提成", 1}});
    addProduct(db(), {{"产品名称", "矿泉水"}, {"产品编号", "B"}, {"产品类型", "水"}, {"业务员提成", 1}});
    const qint64 id = db().scalar("select id from 产品列表 where 产品名称='矿泉水'").toLongLong();
    Tshangpin_add form;
    form.startEdit(id);
    activate(form);
    auto* ok = child<QPushButton>(form, "确定");
    EXPECT_EQ(child<QComboBox>(form, "产品类型")->currentText(), "水");
    // Confirming an edit with nothing changed neither closes the form nor shows a message.
    ok->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(messages.informations.isEmpty());

    auto* name = child<QLineEdit>(form, "产品名称");
    // selectAll makes the typed name replace the old one instead of adding to it.
    name->selectAll();
    typeText(name, "纯净水");
    ok->click();
    EXPECT_EQ(messages.informations, QStringList{"此产品名称已经存在！！"});
    EXPECT_TRUE(form.isVisible());
    // The refused rename left the edited row's name unchanged.
    EXPECT_EQ(count("select count(*) from 产品列表 where 产品名称='矿泉水'"), 1);
}

TEST_P(StockFormTest, ProductListDeleteAsksAndTakesTheStockRows)
{
    addProduct(db(), {{"产品名称", "纯净水"}});
    addProduct(db(), {{"产品名称", "矿泉水"}});
    db().exec("insert into 库存总表 (库房名称, 产品名称, 数量) values ('一号库', '纯净水', 5)");
    db().exec("insert into 空桶库存表 (库房名称, 产品名称, 数量) values ('一号库', '纯净水', 2)");
    Tshangpin_list list;
    list.show();
    // Row 0 is the product to delete. Its stock and empty-bucket rows are the only rows in those
    // tables.
    list.grid()->setCurrentRow(0);

    // Queued answers are used in order: the first delete is declined and must change nothing, and
    // the second is accepted.
    messages.expectQuestion("删除该商品后，空桶和库存数量也同时删除，确实要继续吗？", false);
    messages.expectQuestion("删除该商品后，空桶和库存数量也同时删除，确实要继续吗？", true);
    child<QPushButton>(list, "删除")->click();
    EXPECT_EQ(list.grid()->rowCount(), 2);
    child<QPushButton>(list, "删除")->click();
    EXPECT_EQ(messages.questions, QStringList(2, "删除该商品后，空桶和库存数量也同时删除，确实要继续吗？"));
    EXPECT_EQ(messages.captions, QStringList(2, "澄源rivodaz"));
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->value(0, "产品名称").toString(), "矿泉水");
    // Both stock tables end up empty, so the accepted delete also took the selected product's rows
    // there.
    EXPECT_EQ(count("select count(*) from 库存总表"), 0);
    EXPECT_EQ(count("select count(*) from 空桶库存表"), 0);
}

TEST_P(StockFormTest, TypeWindowAddsRefusesAndProtectsReservedTypes)
{
    TFshangpin_leixing form;
    form.show();
    // A new database holds exactly the two reserved types.
    ASSERT_EQ(form.grid()->rowCount(), 2);
    auto* input = child<QLineEdit>(form, "商品类型");
    auto* add = child<QPushButton>(form, "添加");
    auto* remove = child<QPushButton>(form, "删除");
    // 添加 with an empty input and then with an existing type gives two refusals, in that order.
    add->click();
    typeText(input, "水");
    add->click();
    EXPECT_EQ(messages.informations, QStringList({"请输入添加的商品类型", "已有重复的类型！！"}));

    // Row 1 is the reserved 饮水机, and deleting it is refused before any confirmation is asked.
    form.grid()->setCurrentRow(1);
    remove->click();
    EXPECT_EQ(messages.informations.last(), "饮水机为保留关键字，不能删除");
    EXPECT_TRUE(messages.questions.isEmpty());

    input->setText("配件");
    add->click();
    ASSERT_EQ(form.grid()->rowCount(), 3);
    EXPECT_EQ(form.grid()->currentValues().value("类型").toString(), "配件");
    // A user-added type can be deleted once the confirmation, which names it, is answered yes.
    messages.expectQuestion("确实要删除[配件]吗？", true);
    remove->click();
    EXPECT_EQ(messages.questions, QStringList{"确实要删除[配件]吗？"});
    EXPECT_EQ(messages.captions, QStringList{"澄源razeroz"});
    EXPECT_EQ(form.grid()->rowCount(), 2);
    EXPECT_EQ(count("select count(*) from 商品类型 where 类型='配件'"), 0);
}

TEST_P(StockFormTest, WarehouseButtonsFollowTheEditState)
{
    Tkufang_guanli form;
    activate(form);
    auto* name = child<QLineEdit>(form, "库房名称");
    // Joins the captions of the enabled buttons, in a fixed order, into one string, so each check
    // shows the whole button state at once.
    auto enabled = [&] {
        QStringList on;
        for (const char* caption : {"新增", "修改", "保存", "取消", "删除"})
            if (child<QPushButton>(form, caption)->isEnabled())
                on << QString::fromUtf8(caption);
        return on.join(' ').toStdString();
    };
    // While browsing, the name field is read-only and 保存 and 取消 are off. 新增 or 修改 swaps this, and
    // 删除 stays enabled in both states.
    EXPECT_EQ(enabled(), "新增 修改 删除");
    EXPECT_TRUE(name->isReadOnly());

    child<QPushButton>(form, "新增")->click();
    EXPECT_EQ(enabled(), "保存 取消 删除");
    typeText(name, "一号库");
    child<QPushButton>(form, "保存")->click();
    EXPECT_EQ(enabled(), "新增 修改 删除");
    child<QPushButton>(form, "新增")->click();
    typeText(name, "二号库");
    // Return in the name field saves just as 保存 does, and the new warehouse's name stays in the
    // field.
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(form.grid()->rowCount(), 2);
    EXPECT_EQ(name->text(), "二号库");

    // Selecting a row loads that warehouse's name into the field.
    form.grid()->setCurrentRow(0);
    EXPECT_EQ(name->text(), "一号库");
    child<QPushButton>(form, "修改")->click();
    EXPECT_EQ(enabled(), "保存 取消 删除");
    name->setText("总库");
    // 取消 discards the typed change and restores the selected row's name.
    child<QPushButton>(form, "取消")->click();
    EXPECT_EQ(enabled(), "新增 修改 删除");
    EXPECT_EQ(name->text(), "一号库");
    child<QPushButton>(form, "修改")->click();
    name->setText("总库");
    child<QPushButton>(form, "保存")->click();

    messages.expectQuestion("确实要删除吗？", true);
    form.grid()->setCurrentRow(1);
    child<QPushButton>(form, "删除")->click();
    EXPECT_EQ(messages.questions, QStringList{"确实要删除吗？"});
    EXPECT_EQ(messages.captions, QStringList{"澄源rivodaz"});
    EXPECT_EQ(enabled(), "新增 修改 删除");
    // After the first warehouse is renamed and the second deleted, only the renamed one remains.
    QSqlQuery q = db().exec("select 库房名称 from 库房名称 order by id");
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    EXPECT_EQ(names, QStringList{"总库"});
}

TEST_P(StockFormTest, SupplierListAddsEditsAndDeletes)
{
    TFgonghuoshang_list list;
    list.show();
    // The supplier list works through named QActions rather than buttons, so the test triggers
    // them.
    auto* add = list.findChild<QAction*>("添加");
    auto* edit = list.findChild<QAction*>("修改");
    auto* remove = list.findChild<QAction*>("删除");
    ASSERT_TRUE(add && edit && remove && list.findChild<QAction*>("返回"));

    whenModalOpens([](QWidget* w) {
        ASSERT_TRUE(w);
        typeText(w->findChild<QLineEdit*>("供货商名称"), "不要的");
        w->findChild<QPushButton*>("取消")->click();
    });
    add->trigger();
    EXPECT_EQ(count("select count(*) from 供货商列表"), 0);

    whenModalOpens([](QWidget* w) {
        ASSERT_TRUE(w);
        typeText(w->findChild<QLineEdit*>("供货商名称"), "清泉水厂");
        QTest::keyClicks(w->findChild<QLineEdit*>("手机"), "13800000001");
        w->findChild<QPushButton*>("确定")->click();
    });
    add->trigger();
    ASSERT_EQ(list.grid()->rowCount(), 1);
    list.grid()->setCurrentRow(0);

    // The edit dialog opens filled with the selected supplier's stored values.
    whenModalOpens([](QWidget* w) {
        ASSERT_TRUE(w);
        EXPECT_EQ(w->findChild<QLineEdit*>("手机")->text(), "13800000001");
        w->findChild<QLineEdit*>("地址")->setText("北京路1号");
        w->findChild<QPushButton*>("确定")->click();
    });
    edit->trigger();
    EXPECT_EQ(list.grid()->value(0, "地址").toString(), "北京路1号");
    EXPECT_EQ(count("select count(*) from 供货商列表"), 1);

    list.grid()->setCurrentRow(0);
    messages.expectQuestion("确实要删除吗？", true);
    remove->trigger();
    // Each confirmation carries the caption this window uses. The delete runs without any further
    // message.
    EXPECT_EQ(messages.captions, QStringList{"vide2008"});
    EXPECT_EQ(messages.questions, QStringList{"确实要删除吗？"});
    EXPECT_EQ(count("select count(*) from 供货商列表"), 0);
    EXPECT_TRUE(messages.informations.isEmpty());
}

TEST_P(StockFormTest, MenuEntriesOpenTheirListsModally)
{
    LoginValues login;
    // Grants every right: nine groups of 31 flags, all set.
    login.rights = QStringList(9, QString(31, QLatin1Char('1')));
    Tmain main(login);
    // Even with every right, the entry stays disabled until the stock forms are wired.
    EXPECT_FALSE(main.action("库房设置")->isEnabled());
    // After wiring, all six stock forms are in the registry and the menu entries checked below are
    // enabled.
    wireStockForms(main);
    for (const char* form : {"Tshangpin_list", "Tshangpin_add", "Tkufang_guanli", "TFshangpin_leixing",
                             "TFgonghuoshang_add", "TFgonghuoshang_list"})
        EXPECT_TRUE(FormRegistry::instance().has(QString::fromUtf8(form))) << form;

    const std::pair<const char*, const char*> entries[] = {
        {"商品资料设定", "Tshangpin_list"}, {"库房设置", "Tkufang_guanli"}, {"供货商资料", "TFgonghuoshang_list"}};
    for (const auto& [entry, form] : entries) {
        QString opened;
        // Records which dialog opened by its object name, then rejects it so that trigger returns.
        whenModalOpens([&opened](QWidget* w) {
            ASSERT_TRUE(w);
            opened = w->objectName();
            static_cast<QDialog*>(w)->reject();
        });
        QAction* a = main.action(QString::fromUtf8(entry));
        ASSERT_TRUE(a && a->isEnabled()) << entry;
        a->trigger();
        // Each menu entry must open its own list as the modal dialog.
        EXPECT_EQ(opened, QString::fromUtf8(form)) << entry;
    }
}

TS_BOTH_ENGINES(StockFormTest);
