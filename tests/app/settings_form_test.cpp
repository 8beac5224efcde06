/*
 * Drives three settings dialogs through their widgets and checks what each one writes to the
 * settings files, the database and the in-memory login values. SettingsFormTest adds two helpers
 * to FormTest: setting reads one key back from a file in the program folder, and click presses a
 * button found by its object name. Each test fills in widgets, presses a save button, and checks
 * the informational messages the fixture collects. Most tests then hide and show the form again,
 * to check that it reloads what was saved rather than what was typed.
 */
#include "app/Ugongzuo_moshi.h"
#include "app/Ushuizhan_xinxi.h"
#include "app/Uzidingyi_xiaopiao.h"
#include "printing/custom_report.h"
#include "printing/order_note.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "storage/settings_files.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/test_db.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

using namespace ts;
using namespace ts::test;

namespace {

class SettingsFormTest : public FormTest {
protected:
    // Reads the valueKey() entry of the given section from a file in programDir(). A missing key
    // comes back as "<unset>", so it fails any comparison with a real value, including an empty
    // one.
    QString setting(const QString& file, const char* section)
    {
        return readSetting(programDir(), file, QString::fromUtf8(section), valueKey(), QStringLiteral("<unset>"));
    }
    // Sends a real left click to the named button, so its clicked handlers run as they would for
    // an operator.
    void click(QWidget& form, const char* name)
    {
        QTest::mouseClick(child<QAbstractButton>(&form, QString::fromUtf8(name)), Qt::LeftButton);
    }
};

TEST_P(SettingsFormTest, StationInformationReachesTheFileAndTheNextPrint)
{
    // Stores an order, so that newestOrderNote below has something to print.
    addOrderLine(db());
    // The form fills its widgets from LoginValues when shown, so these presets are what the first
    // checks expect to see.
    LoginValues::current().stationName = QStringLiteral("default");
    LoginValues::current().stockWarning = QStringLiteral("提示");
    TFshuizhan_xinxi form;
    form.show();
    EXPECT_EQ(child<QLineEdit>(form, "水站名称")->text(), "default");
    EXPECT_TRUE(child<QRadioButton>(form, "提示")->isChecked());
    // printPreview was never set, so the preview option is the one expected to be selected.
    EXPECT_TRUE(child<QRadioButton>(form, "预览后再打印")->isChecked());

    child<QLineEdit>(form, "水站名称")->setText("清泉水站");
    child<QLineEdit>(form, "联系电话")->setText("010-66668888");
    child<QLineEdit>(form, "服务用语")->setText("送水到家");
    child<QRadioButton>(form, "不提示")->setChecked(true);
    // 确定 saves the name, telephone, service text and stock warning together and shows one message;
    // the file key for the name is 水店名称, while the line edit is named 水站名称.
    click(form, "确定");
    EXPECT_EQ(messages.informations, QStringList{"设置完毕"});
    EXPECT_EQ(setting(kStationFile, "水店名称"), "清泉水站");
    EXPECT_EQ(setting(kStationFile, "联系电话"), "010-66668888");
    EXPECT_EQ(setting(kStationFile, "服务用语"), "送水到家");
    EXPECT_EQ(setting(kStationFile, "库存提示"), "不提示");
    EXPECT_EQ(LoginValues::current().stockWarning, "不提示");
    // The next slip already says it, without a new login.
    const printing::Printout slip = printing::pos76(
        printing::newestOrderNote(db(), printing::StationInfo::fromLogin(LoginValues::current())));
    // The slip is built from StationInfo::fromLogin, so it shows the new name and telephone only
    // if 确定 also updated LoginValues in memory.
    EXPECT_TRUE(slip.html.contains("清泉水站"));
    EXPECT_TRUE(slip.html.contains("010-66668888"));

    child<QRadioButton>(form, "不预览直接打印")->setChecked(true);
    // 保存设置 stores only the preview choice, written as 不预览.
    click(form, "保存设置");
    EXPECT_EQ(setting(kStationFile, "打印预览"), "不预览");
    EXPECT_EQ(LoginValues::current().printPreview, "不预览");

    child<QRadioButton>(form, "根据客户地区提成")->setChecked(true);
    // The commission method goes to the 提成方式 table, not to a settings file.
    click(form, "保存提成设置");
    EXPECT_EQ(db().scalar("select 方式 from 提成方式").toString(), "客户地区");
    EXPECT_EQ(LoginValues::current().commissionMethod, "客户地区");
    // Messages accumulate over the whole test: one from each of the three save buttons.
    EXPECT_EQ(messages.informations, (QStringList{"设置完毕", "设置完毕", "修改完毕"}));

    // Shown again as saved.
    form.hide();
    // Showing the form again reloads every choice from what was saved.
    form.show();
    EXPECT_EQ(child<QLineEdit>(form, "水站名称")->text(), "清泉水站");
    EXPECT_TRUE(child<QRadioButton>(form, "不提示")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(form, "不预览直接打印")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(form, "根据客户地区提成")->isChecked());
}

TEST_P(SettingsFormTest, TheSlipTemplateIsEditedBesideItsPreviewAndSavedWhole)
{
    addOrderLine(db(), {{"客户姓名", "赵一"}});
    // The editor takes its template from this file in the program folder, so the file must exist
    // before the editor is constructed.
    const QString path = QDir(programDir()).filePath("自定义送水单.frf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# 说明\n<p>[客户姓名]</p>\n");
    f.close();

    TFzidingyi_xiaopiao editor;
    EXPECT_EQ(editor.path(), path);
    // The preview is already filled in on construction, with [客户姓名] replaced by the stored order's
    // customer name.
    EXPECT_TRUE(child<QTextBrowser>(editor, "预览")->toPlainText().contains("赵一"));
    child<QPlainTextEdit>(editor, "模板")->setPlainText("<p>送给：[客户姓名]</p>\n");
    // QTRY_VERIFY keeps processing events and retries until it times out, so a preview that
    // refreshes after a delay still passes.
    QTRY_VERIFY(child<QTextBrowser>(editor, "预览")->toPlainText().contains("送给：赵一"));
    click(editor, "保存");
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    QString saved;
    QString error;
    // Reads the file back through the same reader the printing code uses, and expects exactly the
    // edited text.
    ASSERT_TRUE(printing::readReportTemplateText(path, &saved, &error));
    EXPECT_EQ(saved, "<p>送给：[客户姓名]</p>\n");
}

TEST_P(SettingsFormTest, WorkModeWritesTheModeAndKeepsTheFolderOfAFormerWorkstation)
{
    TFgongzuo_moshi form;
    form.show();
    // No moshi.ini yet: a stand-alone PC.
    EXPECT_TRUE(child<QRadioButton>(form, "单机或服务器")->isChecked());
    QLineEdit* folder = child<QLineEdit>(form, "服务器名和共享目录名");
    // The share path is only editable while 工作站 is selected.
    EXPECT_FALSE(folder->isEnabled());
    EXPECT_EQ(folder->text(), "\\\\server\\澄源纯净水配送管理系统$");

    child<QRadioButton>(form, "工作站")->setChecked(true);
    // Toggling the radio button enables the field at once, without saving.
    EXPECT_TRUE(folder->isEnabled());
    folder->setText("\\\\zhanzhang\\water$");
    click(form, "保存");
    EXPECT_EQ(messages.informations, QStringList{"更改成功！！"});
    EXPECT_EQ(setting(kWorkModeFile, "工作模式"), "工作站");
    EXPECT_EQ(setting(kWorkModeFile, "目录"), "\\\\zhanzhang\\water$");

    child<QRadioButton>(form, "单机或服务器")->setChecked(true);
    click(form, "保存");
    // The stand-alone choice is stored as 服务器, and the 目录 entry keeps the workstation folder saved
    // earlier.
    EXPECT_EQ(setting(kWorkModeFile, "工作模式"), "服务器");
    EXPECT_EQ(setting(kWorkModeFile, "目录"), "\\\\zhanzhang\\water$");

    form.hide();
    form.show();
    EXPECT_TRUE(child<QRadioButton>(form, "单机或服务器")->isChecked());
    // This choice is never saved, so the next show discards it.
    child<QRadioButton>(form, "工作站")->setChecked(true);
    form.hide();
    form.show();
    EXPECT_TRUE(child<QRadioButton>(form, "单机或服务器")->isChecked());
}

TS_BOTH_ENGINES(SettingsFormTest);

} // namespace
