/*
 * Drives the call-history form Tlaidian_jilu over a seeded 来电历史记录表 table, and checks how
 * RecordingPlayer reports files it cannot play. The fixture helpers insert rows, read the grid's
 * phone column in display order, count the stored rows and click buttons by their text. The main
 * test is one sequence: search by button and by Enter, play, delete one, decline and then confirm
 * clearing. Each step relies on the grid state the step before left, such as the "2345678" filter
 * staying applied after a deletion.
 */
#include "calls/Ubofang.h"
#include "calls/Ulaidian_jilu.h"

#include "session/app_context.h"
#include "session/login_values.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/data_grid.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace ts {
namespace {

using namespace ts::test;

class CallLogFormTest : public FormTest {
protected:
    // Every row gets the same time, name and address, and only the number and the recording vary,
    // so the order the form shows can come only from the 编号 key named last.
    void addCall(const QString& phone, const QString& file)
    {
        insertRow(db(), QStringLiteral("来电历史记录表"),
                  {{QStringLiteral("电话号码"), phone},
                   {QStringLiteral("来电时间"), QStringLiteral("2026-12-12 10:00:00")},
                   {QStringLiteral("客户名称"), QStringLiteral("张三")},
                   {QStringLiteral("客户编号"), QStringLiteral("无")},
                   {QStringLiteral("联系地址"), QStringLiteral("中山路1号")},
                   {QStringLiteral("处理结果"), QStringLiteral("直接关闭")},
                   {QStringLiteral("录音文件"), file}},
                  QStringLiteral("编号"));
    }
    // Reads the 电话号码 cell of each grid row from top to bottom, so a comparison checks both which
    // calls are listed and their order.
    QStringList shown(const Tlaidian_jilu& form)
    {
        QStringList out;
        for (int r = 0; r < form.grid()->rowCount(); ++r)
            out << form.grid()->text(r, QStringLiteral("电话号码"));
        return out;
    }
    // Counts rows in the table itself rather than in the grid, so it shows whether a delete or a
    // clear reached the database.
    int storedCalls() { return db().scalar(QStringLiteral("select count(*) from 来电历史记录表")).toInt(); }
    // The button is looked up by its caption, converted from UTF-8 because callers pass plain
    // literals.
    void click(const Tlaidian_jilu& form, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(form, QString::fromUtf8(button)), Qt::LeftButton);
    }
};

TEST_P(CallLogFormTest, SearchesDeletesAndPlaysFromTheList)
{
    addCall(QStringLiteral("13912345678"), QStringLiteral("录音文件\\a.wav"));
    addCall(QStringLiteral("02588886666"), QString());
    addCall(QStringLiteral("13812345678"), QString());
    // Set before the form is built: the short name is expected at the start of the delete
    // question's caption, and mode H makes a stored recording resolve under the program folder.
    LoginValues::current().companyShortName = QStringLiteral("清泉");
    LoginValues::current().callerIdMode = QStringLiteral("录音登陆H型");

    QStringList played;
    Tlaidian_jilu form;
    // The first callback records the path it is handed instead of playing sound, so the test can
    // check which file would play.
    form.setPlayer([&](const QString& f) { played << f; }, [] {});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("历史来电记录"));
    // The rows went in as 139…, 025…, 138… and come back reversed, newest first.
    EXPECT_EQ(shown(form), (QStringList{QStringLiteral("13812345678"), QStringLiteral("02588886666"),
                                        QStringLiteral("13912345678")}));
    for (const char* column : {"电话号码", "来电时间", "客户名称", "联系地址", "处理结果", "录音文件"})
        EXPECT_TRUE(form.grid()->isColumnShown(QString::fromUtf8(column))) << column;
    EXPECT_FALSE(form.grid()->isColumnShown(QStringLiteral("编号")));

    child<QLineEdit>(form, QStringLiteral("电话号码"))->setText(QStringLiteral("2345678"));
    click(form, "查询");
    // "2345678" occurs inside both mobile numbers but not inside the landline number 02588886666.
    ASSERT_EQ(shown(form), (QStringList{QStringLiteral("13812345678"), QStringLiteral("13912345678")}));
    // Enter in the number box searches too.
    auto* phone = child<QLineEdit>(form, QStringLiteral("电话号码"));
    phone->setText(QStringLiteral("8888"));
    QTest::keyClick(phone, Qt::Key_Return);
    EXPECT_EQ(shown(form), QStringList{QStringLiteral("02588886666")});
    // Pressing Enter in the number box searches and leaves the form open.
    EXPECT_TRUE(form.isVisible());
    phone->setText(QStringLiteral("2345678"));
    QTest::keyClick(phone, Qt::Key_Return);
    ASSERT_EQ(shown(form), (QStringList{QStringLiteral("13812345678"), QStringLiteral("13912345678")}));

    // A call without a recording says so; one with plays from the program folder.
    form.grid()->setCurrentRow(0);
    click(form, "播放录音");
    EXPECT_EQ(messages.informations, QStringList{QStringLiteral("该通话没有被录音")});
    EXPECT_TRUE(played.isEmpty());
    form.grid()->setCurrentRow(1);
    click(form, "播放录音");
    // The stored 录音文件\a.wav under mode H resolves under programDir with its backslash turned into
    // a slash.
    EXPECT_EQ(played, QStringList{QDir(programDir()).filePath(QStringLiteral("录音文件/a.wav"))});

    // The question is asked under the station's short name; the list stays searched.
    messages.expectQuestion(QStringLiteral("确实要删除此来电记录吗？"), true);
    form.grid()->setCurrentRow(0);
    click(form, "逐个删除");
    // The caption is the company short name set above, followed by a fixed suffix.
    EXPECT_EQ(messages.captions.last(), QStringLiteral("清泉rivodaz"));
    EXPECT_EQ(shown(form), QStringList{QStringLiteral("13912345678")});
    // Three rows minus the one deleted leave 2, while the grid stays filtered and shows only the
    // other match.
    EXPECT_EQ(storedCalls(), 2);

    // Declining the clear leaves both the table and the grid as they were.
    messages.expectQuestion(QStringLiteral("确实要清空所有来电记录吗？"), false);
    click(form, "全部清空");
    EXPECT_EQ(storedCalls(), 2);
    EXPECT_EQ(shown(form), QStringList{QStringLiteral("13912345678")});

    // Clearing the recorded messages first means the check below sees only the message the clear
    // produces.
    messages.clear();
    messages.expectQuestion(QStringLiteral("确实要清空所有来电记录吗？"), true);
    click(form, "全部清空");
    EXPECT_EQ(storedCalls(), 0);
    EXPECT_TRUE(shown(form).isEmpty());
    EXPECT_EQ(messages.informations, QStringList{QStringLiteral("所有来电数据清除完毕！！")});

    // An empty list asks nothing.
    click(form, "逐个删除");
    EXPECT_EQ(messages.questions.size(), 1);
}

// Runs every test of the fixture once for each database engine.
TS_BOTH_ENGINES(CallLogFormTest);

} // namespace
} // namespace ts

namespace ts {
namespace {

TEST(RecordingPlayerTest, AFileThePlayerCannotOpenIsToldAsAMessage)
{
    // The same globals and message capture the form fixture uses, so messages.errors collects what
    // the player reports.
    test::FormGlobals globals;
    test::RecordingMessages messages;
    QTemporaryDir dir;
    const QString notSound = dir.filePath(QStringLiteral("a.wav"));
    QFile f(notSound);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no sound");
    f.close();

    QWidget window;
    RecordingPlayer player(&window);
    // A missing file is reported at once, and the message names the file.
    player.play(dir.filePath(QStringLiteral("missing.wav")));
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_TRUE(messages.errors.at(0).contains(QStringLiteral("missing.wav")));

    player.play(notSound);
    // A file that exists but holds no sound is reported later, so the test waits up to 10 s for
    // the second error.
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.errors.size() == 2; }, 10000));
    EXPECT_FALSE(messages.errors.at(1).isEmpty());
    player.stop();
}

} // namespace
} // namespace ts
