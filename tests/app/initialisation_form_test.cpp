// The data-initialisation window: the access code, the question, the backup
// step before anything goes and the groups cleared; and its three entry
// windows, whose rows are typed in the grid and written row by row.

#include "app/Uinitialisation_wiring.h"
#include "app/Ukongtong_chushihua.h"
#include "app/Ukucun_chushihua.h"
#include "app/Umain.h"
#include "app/Uqiandan_chushihua.h"
#include "app/Ushujv_chushihua.h"
#include "app/data_initialisation.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/form_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace ts {
namespace {

using namespace ts::test;

// Turns a UTF-8 literal into a QString, so the Chinese object names, captions and SQL reach Qt
// intact.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class InitialisationFormTest : public FormTest {
protected:
    // With TONGSHUI_SCREENSHOTS=<folder> the window as the test left it.
    static void picture(QWidget* w, const QString& name)
    {
        // An unset or empty variable means no picture is taken, so the tests behave the same
        // without it.
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (!folder.isEmpty())
            w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    static void click(QWidget* form, const char* button)
    {
        // The click goes through QTest, so the button's clicked signal and the window's slot run
        // just as they would for a user.
        QTest::mouseClick(child<QPushButton>(form, u(button)), Qt::LeftButton);
    }
    int count(const char* table)
    {
        // The table name is pasted straight into the SQL, so it must be one of the fixed names
        // these tests pass.
        return db().scalar(u("select count(*) from ") + u(table)).toInt();
    }
    // This is the caption expected on the window's question boxes: the login's company short name
    // followed by a fixed suffix.
    QString caption() { return LoginValues::current().companyShortName + QStringLiteral("rivodaz"); }
};

TEST_P(InitialisationFormTest, TheCodeTheQuestionAndTheBackupComeBeforeAnythingIsCleared)
{
    addCustomer(db(), {{"客户姓名", "张三"}});
    addOrderLine(db());
    addProduct(db());
    Tshujv_chushihua form;
    QStringList steps;
    // The injected backup step records how many customers and invoice lines exist at the moment it
    // runs. Seeing "backup 1 1" later proves it ran once, before either table was cleared.
    form.setBackupStep([&] {
        // Taken while everything is still there.
        steps << QStringLiteral("backup %1 %2").arg(count("客户资料")).arg(count("产品销售开票"));
        return Outcome::done();
    });
    form.show();
    auto* pages = form.findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->tabText(0), u("一、删除数据"));
    EXPECT_EQ(pages->tabText(1), u("二、初始数据录入"));
    QLineEdit* code = child<QLineEdit>(form, "数据初始化密码");
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);

    // The entries need the code.
    pages->setCurrentIndex(1);
    // Switching to the entry page without the code is undone: the window returns to page 0 and
    // says why.
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(messages.informations, QStringList{u("请先正确填写初始化密码！！")});

    child<QCheckBox>(form, "客户数据")->setChecked(true);
    child<QCheckBox>(form, "订水数据")->setChecked(true);
    // A wrong code only produces a notice. The customer count of 1 checked further down shows that
    // nothing was cleared.
    code->setText(u("540215"));
    click(&form, "清除数据");
    EXPECT_EQ(messages.informations.last(), u("初始化密码错误！！"));

    // Asked, and Cancel changes nothing.
    code->setText(u("540216"));
    // Answering No to the question stops before the backup step, so steps stays empty and the
    // customer remains.
    messages.expectQuestion(DataInitialisation::questionText(), false);
    click(&form, "清除数据");
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(count("客户资料"), 1);

    // The captured messages are emptied so that the lists below hold only this run's entries.
    messages.clear();
    messages.expectQuestion(DataInitialisation::questionText(), true);
    click(&form, "清除数据");
    // Exactly one question box was raised, and it carries the program's caption.
    EXPECT_EQ(messages.captions, QStringList{caption()});
    EXPECT_EQ(steps, QStringList{u("backup 1 1")});
    EXPECT_EQ(count("客户资料"), 0);
    EXPECT_EQ(count("产品销售开票"), 0);
    // Only the ticked groups go; products were not ticked, so their row stays.
    EXPECT_EQ(count("产品列表"), 1);  // not ticked
    EXPECT_EQ(messages.informations, QStringList{u("数据初始化完毕,请关闭程序再打开程序！！")});
    // After a successful clearing the code field is emptied, so it must be typed again before the
    // entry page opens below.
    EXPECT_TRUE(code->text().isEmpty());
    picture(&form, QStringLiteral("Tshujv_chushihua"));

    // The entries open with the code.
    code->setText(u("540216"));
    pages->setCurrentIndex(1);
    EXPECT_EQ(pages->currentIndex(), 1);
    picture(&form, QStringLiteral("Tshujv_chushihua_1"));
}

TEST_P(InitialisationFormTest, AFailedBackupOrAFailedClearingLeavesEverything)
{
    addCustomer(db());
    Tshujv_chushihua form;
    // A backup step that refuses: its message is shown as a notice and the customer row is not
    // deleted.
    form.setBackupStep([] { return Outcome::refused(u("数据文件备份失败！")); });
    form.show();
    child<QLineEdit>(form, "数据初始化密码")->setText(u("540216"));
    child<QCheckBox>(form, "客户数据")->setChecked(true);
    messages.expectQuestion(DataInitialisation::questionText(), true);
    click(&form, "清除数据");
    EXPECT_EQ(messages.informations, QStringList{u("数据文件备份失败！")});
    EXPECT_EQ(count("客户资料"), 1);

    // The engine refuses half-way: an error, the code stays for another try.
    form.setBackupStep({});
    // This trigger makes every delete on the customer table fail, written in each engine's own
    // dialect: raise(abort) for SQLite, and a PL/pgSQL trigger function for PostgreSQL.
    if (db().engine() == Engine::Sqlite) {
        db().exec(u("create trigger refuse_delete before delete on 客户资料 begin select raise(abort, 'refused'); end"));
    } else {
        db().exec(u("create function refuse_delete() returns trigger language plpgsql as $$ begin "
                    "raise exception 'refused'; end $$"));
        db().exec(u("create trigger refuse_delete before delete on 客户资料 for each statement "
                    "execute function refuse_delete()"));
    }
    messages.clear();
    messages.expectQuestion(DataInitialisation::questionText(), true);
    click(&form, "清除数据");
    // The engine's refusal ends in one error box and no success notice, and the customer row is
    // still there.
    EXPECT_EQ(messages.errors.size(), 1);
    EXPECT_TRUE(messages.informations.isEmpty());
    EXPECT_EQ(count("客户资料"), 1);
    // After a failure the code is kept, unlike after a success, so the operator can try again at
    // once.
    EXPECT_EQ(child<QLineEdit>(form, "数据初始化密码")->text(), u("540216"));
}

TEST_P(InitialisationFormTest, TheEntryButtonsOpenTheirWindowsModally)
{
    Tmain main;
    // Only the initialisation windows are wired here; the registry then hands out the window that
    // holds the entry buttons.
    wireInitialisationForms(main);
    auto* form = FormRegistry::instance().get<Tshujv_chushihua>();
    ASSERT_NE(form, nullptr);
    form->show();
    child<QLineEdit>(form, "数据初始化密码")->setText(u("540216"));
    form->findChild<QTabWidget*>()->setCurrentIndex(1);
    // Each entry button is paired with the title of the window it must open.
    const std::pair<const char*, const char*> entries[] = {
        {"空桶库存数据", "空桶数据初始化"}, {"本店库存数据", "本店库存产品初始化"}, {"历史签单数据", "签单数据初始化"}};
    for (const auto& [button, caption] : entries) {
        QString shown;
        // withModal runs the click and passes the modal window it opens to the second callable;
        // the title is copied out so it can be compared afterwards.
        withModal([&] { click(form, button); }, [&](QWidget* w) { shown = w->windowTitle(); });
        EXPECT_EQ(shown, u(caption));
    }
}

TEST_P(InitialisationFormTest, OpeningStockIsTypedRowByRow)
{
    addWarehouse(db(), u("一号库"));
    addWarehouse(db(), u("二号库"));
    const qint64 water = addProduct(db(), {{"产品名称", "桶装水"}});
    addProduct(db(), {{"产品名称", "饮水机"}});
    // One stock row already exists, so the grid opens with a single row.
    addStock(db(), u("二号库"), u("饮水机"), 2);
    Tkucun_chushihua form;
    form.show();
    QTableWidget* grid = child<QTableWidget>(form, "库存总表");
    // The drop-down choices come from the warehouse and product tables just filled.
    EXPECT_EQ(form.choices(u("库房名称")), (QStringList{u("一号库"), u("二号库")}));
    EXPECT_EQ(form.choices(u("产品名称")), (QStringList{u("桶装水"), u("饮水机")}));
    ASSERT_EQ(grid->rowCount(), 1);

    click(&form, "新增记录");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentRow(), 1);
    form.setText(1, u("库房名称"), u("一号库"));
    form.setText(1, u("产品名称"), u("桶装水"));
    // A quantity containing a letter is refused on save with the integer message.
    form.setText(1, u("数量"), u("3x"));
    click(&form, "保存记录");
    EXPECT_EQ(messages.informations, QStringList{u("数量必须是整数！！")});
    // Refused: moving to another row leaves the cursor on this one.
    grid->setCurrentCell(0, 0);
    EXPECT_EQ(grid->currentRow(), 1);
    // Trying to leave the refused row raises the same notice again, which makes two notices in
    // all.
    EXPECT_EQ(messages.informations.size(), 2);
    form.setText(1, u("数量"), u("40"));
    grid->setCurrentCell(0, 0);  // leaving the row writes it
    EXPECT_EQ(grid->currentRow(), 0);
    // The product id is looked up from the name typed, so the written row carries the id of the
    // product added first.
    EXPECT_EQ(db().scalar(u("select 产品编号 from 库存总表 where 产品名称='桶装水'")).toLongLong(), water);

    // A row changed in place.
    form.setText(0, u("数量"), u("5"));
    click(&form, "保存记录");
    // Row 0 is the dispenser row that existed beforehand; its quantity goes from 2 to 5.
    EXPECT_EQ(db().scalar(u("select 数量 from 库存总表 where 产品名称='饮水机'")).toInt(), 5);

    // A product cell offers the product list, and takes a typed name too.
    grid->setCurrentCell(1, 1);
    grid->editItem(grid->item(1, 1));
    // The cell's editor is a combo box, found in the viewport under the column's field name.
    auto* pick = grid->viewport()->findChild<QComboBox*>(u("产品名称"));
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->isEditable());
    EXPECT_EQ(pick->count(), 2);
    // The editor opens on the cell's current text.
    EXPECT_EQ(pick->currentText(), u("桶装水"));
    picture(&form, QStringLiteral("Tkucun_chushihua"));
    // Escape closes the editor without committing, so leaving the row afterwards writes and
    // refuses nothing.
    QTest::keyClick(pick, Qt::Key_Escape);
    grid->setCurrentCell(0, 0);
    EXPECT_EQ(messages.informations.size(), 2);  // nothing typed, nothing written or refused

    // Deleting asks; Cancel keeps the row.
    messages.expectQuestion(u("确实要删除吗？"), false);
    click(&form, "删除记录");
    EXPECT_EQ(grid->rowCount(), 2);
    messages.expectQuestion(u("确实要删除吗？"), true);
    click(&form, "删除记录");
    // The delete question carries the same caption as the window's other question boxes.
    EXPECT_EQ(messages.captions.last(), caption());
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(count("库存总表"), 1);

    // An appended row left untouched is not written when the window closes.
    click(&form, "新增记录");
    click(&form, "退出");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(count("库存总表"), 1);
}

TEST_P(InitialisationFormTest, OpeningEmptyBucketsAreTypedRowByRow)
{
    addProduct(db(), {{"产品名称", "桶装水"}});
    Tkongtong_chushihua form;
    form.show();
    QTableWidget* grid = child<QTableWidget>(form, "空桶库存表");
    // The empty-bucket grid has only product and quantity columns; it has no warehouse column.
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(form.choices(u("产品名称")), QStringList{u("桶装水")});
    click(&form, "新增记录");
    form.setText(0, u("产品名称"), u("桶装水"));
    form.setText(0, u("数量"), u("25"));
    // Closing writes the row being typed.
    click(&form, "退出");
    EXPECT_FALSE(form.isVisible());
    // An opening empty-bucket row is stored without a warehouse, which is why the query tests for
    // null.
    EXPECT_EQ(db().scalar(u("select 数量 from 空桶库存表 where 产品名称='桶装水' and 库房名称 is null")).toInt(), 25);

    // Showing the window again reloads the grid from the table, so the saved quantity of 25 comes
    // back.
    form.show();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(form.text(0, u("数量")), u("25"));
    picture(&form, QStringLiteral("Tkongtong_chushihua"));
    messages.expectQuestion(u("确实要删除吗？"), true);
    click(&form, "删除记录");
    EXPECT_EQ(count("空桶库存表"), 0);
}

TEST_P(InitialisationFormTest, AnIouLineIsFilledFromTheCustomerNumberAndWrittenAsAnIou)
{
    const qint64 customer = addCustomer(db(), {{"客户姓名", "钱二"},
                                               {"客户地区", "朝阳区"},
                                               {"小区域", "望京"},
                                               {"联系地址", "望京西路2号"},
                                               {"联系电话", "13911112222"}});
    addProduct(db(), {{"产品名称", "桶装水"}});
    // A line of an order on IOU is listed, but not for typing over.
    addOrderLine(db(), {{"收款方式", "签单"}, {"签单数", 2}, {"交款完毕", true}, {"客户姓名", "孙三"}});
    Tqiandan_chushihua form;
    form.show();
    QTableWidget* grid = child<QTableWidget>(form, "产品销售开票");
    ASSERT_EQ(grid->rowCount(), 1);
    // The ordered line's cells are read-only in the grid.
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
    QLabel* note = child<QLabel>(form, "提示");
    EXPECT_EQ(note->text(), u("请注意：输入客户编号后，按回车键，客户资料会自动查询出来。日期格式必须为10位长度，如果2008-01-01"));
    // The grid's tooltip repeats the hint label.
    EXPECT_EQ(grid->toolTip(), note->text());
    QStringList titles;
    for (int c = 0; c < grid->columnCount(); ++c)
        titles << grid->horizontalHeaderItem(c)->text();
    // These are display titles. text and setText take field names, which differ for the area
    // columns: 区域 sits under the title 一级区域.
    EXPECT_EQ(titles, (QStringList{u("购物日期"), u("产品名称"), u("签单数"), u("销售单价"), u("客户编号"), u("客户姓名"),
                                   u("电话"), u("一级区域"), u("二级区域"), u("地址")}));

    click(&form, "新增记录");
    ASSERT_EQ(grid->rowCount(), 2);
    form.setText(1, u("购物日期"), u("2025-11-30"));
    form.setText(1, u("产品名称"), u("桶装水"));
    form.setText(1, u("签单数"), u("3"));
    form.setText(1, u("销售单价"), u("12.5"));
    // The customer number typed in its cell and Enter.
    grid->setCurrentCell(1, 4);
    grid->editItem(grid->item(1, 4));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The customer id is typed as its decimal text.
    editor->setText(QString::number(customer));
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid takes the typed text in when the key's queued commit runs.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.text(1, u("客户姓名")), u("钱二"));
    EXPECT_EQ(form.text(1, u("电话")), u("13911112222"));
    EXPECT_EQ(form.text(1, u("区域")), u("朝阳区"));
    EXPECT_EQ(form.text(1, u("小区域")), u("望京"));
    EXPECT_EQ(form.text(1, u("地址")), u("望京西路2号"));
    // Every field passes its check, so the save raises no notice.
    click(&form, "保存记录");
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join(u(" ")).toStdString();
    // An opening IOU line has an empty or null document number, which tells it apart from the
    // ordered line.
    const Rows line = db().select(u("select 收款方式,签单数,应付货款,客户编号,客户姓名,地址 from 产品销售开票 "
                                    "where coalesce(单据编号,'')=''"));
    ASSERT_EQ(line.size(), 1);
    EXPECT_EQ(line.text(0, u("收款方式")), u("签单"));
    EXPECT_EQ(line.value(0, u("签单数")).toInt(), 3);
    // The amount owed is units times price: 3 × 12.5 = 37.5.
    EXPECT_EQ(line.text(0, u("应付货款")), u("37.5"));
    EXPECT_EQ(line.value(0, u("客户编号")).toLongLong(), customer);
    EXPECT_EQ(line.text(0, u("地址")), u("望京西路2号"));

    // A number that names no customer leaves what was typed.
    click(&form, "新增记录");
    form.setText(2, u("客户姓名"), u("周四"));
    form.setText(2, u("客户编号"), QString::number(customer + 10));
    EXPECT_EQ(form.text(2, u("客户姓名")), u("周四"));
    EXPECT_EQ(form.text(2, u("地址")), QString());
    picture(&form, QStringLiteral("Tqiandan_chushihua"));
}

TS_BOTH_ENGINES(InitialisationFormTest);

} // namespace
} // namespace ts
