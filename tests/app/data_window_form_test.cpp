#include "app/Ushujv_guanli.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/qt_print.h"
#include "support/test_db.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

using namespace ts;
using namespace ts::test;

namespace {

class DataWindowFormTest : public FormTest {
protected:
    qint64 lines() { return db().scalar(QStringLiteral("select count(*) from 产品销售开票")).toLongLong(); }
};

TEST_P(DataWindowFormTest, ABackupTakenFromTheWindowIsPutBackFromIt)
{
    addOrderLine(db());
    Tshujv_guanli form;
    form.setUse(Tshujv_guanli::Use::Backup);
    form.show();
    EXPECT_TRUE(child<QPushButton>(form, "备份")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form, "恢复")->isEnabled());

    const QString chosen = dir_.filePath(QStringLiteral("今天"));
    ASSERT_TRUE(form.backupTo(chosen));
    ASSERT_EQ(messages.informations.size(), 1);
    EXPECT_TRUE(messages.informations.first().startsWith(QStringLiteral("数据文件备份成功！"))) << messages.informations.first().toStdString();
    const QString file = chosen + (GetParam() == Engine::Sqlite ? QStringLiteral(".db") : QStringLiteral(".dump"));
    EXPECT_TRUE(messages.informations.first().contains(file));

    addOrderLine(db());
    ASSERT_EQ(lines(), 2);
    form.setUse(Tshujv_guanli::Use::Restore);
    EXPECT_FALSE(child<QPushButton>(form, "备份")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form, "恢复")->isEnabled());
    ASSERT_TRUE(form.restoreFrom(file));
    EXPECT_TRUE(messages.informations.last().startsWith(QStringLiteral("数据文件恢复成功"))) << messages.informations.last().toStdString();
    EXPECT_TRUE(messages.informations.last().contains(QStringLiteral("恢复前的数据已保存为：")));
    EXPECT_EQ(lines(), 1);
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

TS_BOTH_ENGINES(DataWindowFormTest);

} // namespace
