/*
 * Drives the data-maintenance and data-initialisation windows against a real database for each
 * engine the fixture is instantiated with, and checks both what the operator is told and which
 * rows remain. The first test takes a backup through the window, adds a row, restores the backup
 * and sees the line count fall back. It then feeds the window a file that is not a backup and
 * expects an error with nothing changed. The second test opens the initialisation window through
 * the main window's wiring and checks that a backup file is written and announced before any rows
 * are cleared. Outcomes are read from the messages fixture's lists, in the order the messages were
 * raised.
 */
#include "app/Umain.h"
#include "app/Ushujv_chushihua.h"
#include "app/Ushujv_guanli.h"
#include "app/Uwiring.h"
#include "app/data_initialisation.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "widgets/form_registry.h"
#include "storage/backup.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/qt_print.h"
#include "support/test_db.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ts;
using namespace ts::test;

namespace {

class DataWindowFormTest : public FormTest {
protected:
    // Counts invoice lines, the table addOrderLine adds to, so a restore can be judged by how many
    // lines are left.
    qint64 lines() { return db().scalar(QStringLiteral("select count(*) from 产品销售开票")).toLongLong(); }
};

TEST_P(DataWindowFormTest, ABackupTakenFromTheWindowIsPutBackFromIt)
{
    addOrderLine(db());
    Tshujv_guanli form;
    // In backup mode only the backup button is usable; restore mode, set further down, swaps the
    // two.
    form.setUse(Tshujv_guanli::Use::Backup);
    form.show();
    EXPECT_TRUE(child<QPushButton>(form, "备份")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form, "恢复")->isEnabled());

    const QString chosen = dir_.filePath(QStringLiteral("今天"));
    ASSERT_TRUE(form.backupTo(chosen));
    ASSERT_EQ(messages.informations.size(), 1);
    EXPECT_TRUE(messages.informations.first().startsWith(QStringLiteral("数据文件备份成功！"))) << messages.informations.first().toStdString();
    // The window adds an extension that depends on the engine: ".db" with SQLite and ".dump"
    // otherwise, so the chosen name "今天" becomes "今天.db" on SQLite, and the notice must name that
    // full path.
    const QString file = chosen + (GetParam() == Engine::Sqlite ? QStringLiteral(".db") : QStringLiteral(".dump"));
    EXPECT_TRUE(messages.informations.first().contains(file));

    // This second line is added after the backup, so restoring must drop it and take the count
    // from 2 back to 1.
    addOrderLine(db());
    ASSERT_EQ(lines(), 2);
    form.setUse(Tshujv_guanli::Use::Restore);
    EXPECT_FALSE(child<QPushButton>(form, "备份")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form, "恢复")->isEnabled());
    // The restore keeps the data it replaces, and its notice says where that data was saved.
    ASSERT_TRUE(form.restoreFrom(file));
    EXPECT_TRUE(messages.informations.last().startsWith(QStringLiteral("数据文件恢复成功"))) << messages.informations.last().toStdString();
    EXPECT_TRUE(messages.informations.last().contains(QStringLiteral("恢复前的数据已保存为：")));
    EXPECT_EQ(lines(), 1);
    // The restore button stays enabled after a restore, so another file can still be tried.
    EXPECT_TRUE(child<QPushButton>(form, "恢复")->isEnabled());

    // A file that is not a backup: said so, nothing changed.
    QFile text(dir_.filePath(QStringLiteral("说明.db")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("不是备份");
    text.close();
    EXPECT_FALSE(form.restoreFrom(text.fileName()));
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_TRUE(messages.errors.first().startsWith(QStringLiteral("数据文件恢复失败！"))) << messages.errors.first().toStdString();
    EXPECT_EQ(lines(), 1);
}

// The initialisation window as the main window opens it copies everything
// before it clears a row.
TEST_P(DataWindowFormTest, InitialisationMakesABackupFirst)
{
    setProgramDir(dir_.path());
    addCustomer(db(), {{"客户姓名", "张三"}});
    Tmain main(LoginValues::current());
    // The windows are registered through the main window's wiring, so the initialisation window
    // comes from the registry with the backup step the program really uses.
    wireForms(main);
    auto* form = FormRegistry::instance().get<Tshujv_chushihua>();
    ASSERT_NE(form, nullptr);
    form->show();
    child<QCheckBox>(form, "客户数据")->setChecked(true);
    child<QLineEdit>(form, "数据初始化密码")->setText(QStringLiteral("540216"));
    messages.expectQuestion(DataInitialisation::questionText(), true);
    QTest::mouseClick(child<QPushButton>(form, "清除数据"), Qt::LeftButton);
    // Two notices, in this order: first where the backup went, then that initialisation finished.
    ASSERT_EQ(messages.informations.size(), 2) << messages.informations.join('\n').toStdString();
    EXPECT_EQ(messages.informations.last(), QStringLiteral("数据初始化完毕,请关闭程序再打开程序！！"));
    const QString said = messages.informations.first();
    ASSERT_TRUE(said.startsWith(QStringLiteral("数据已先备份到："))) << said.toStdString();
    // The backup path is everything after the fixed prefix of the first notice.
    const QString file = said.mid(QStringLiteral("数据已先备份到：").size());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("tongshui-初始化前-"))) << file.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from 客户资料")).toInt(), 0);
    // The copy still holds the customer: put back, he is there again.
    ASSERT_TRUE(maintenance::restore(maintenance::sourceOf(db()), file).outcome.ok);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from 客户资料")).toInt(), 1);
    form->close();
}

TS_BOTH_ENGINES(DataWindowFormTest);

} // namespace
