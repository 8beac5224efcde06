/*
 * Drives the main window and the Q-type recording panel against simulated boxes. The first test
 * scripts one call for each recording model. It follows the call from the order window the box
 * opens, through the recording file on disk, the sale and call-history rows, to the file the call
 * log hands its player. The second test checks each model's own message when no box opens. The
 * third drives the panel directly on a SimulatedRecordingBox. SetUp points the program folder at
 * the fixture's directory, and TearDown closes every order window and clears the simulated script,
 * so no case leaks into the next.
 */
#include "app/Ucall_wiring.h"

#include "app/Umain.h"
#include "calls/Ulaidian_jilu.h"
#include "calls/Ulaidian_luyin_q2.h"
#include "calls/call_log.h"
#include "calls/call_recorder.h"
#include "customers/Ukehu_list.h"
#include "orders/Uxiaoshou2.h"
#include "session/app_context.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

namespace ts {
namespace {

using namespace ts::test;

// Saved as a picture when TONGSHUI_SCREENSHOTS names a folder.
void look(QWidget* w, const QString& name)
{
    // With the variable unset nothing is written, so ordinary runs leave no pictures behind.
    const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// A recorded wave is whole once its data is behind the header.
bool recorded(const QString& file)
{
    // 44 bytes is a canonical wave header with a plain format chunk, so any larger size means
    // samples follow it.
    return QFileInfo(file).size() > 44;
}

class RecordingBoxFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // After a fatal failure or a skip in the base set-up the fixture is unusable, so the
        // program folder and login are left alone.
        if (HasFatalFailure() || IsSkipped())
            return;
        setProgramDir(dir_.path());
        LoginValues::current().commissionMethod = QStringLiteral("产品");
    }
    void TearDown() override
    {
        // Order windows are looked up by number through Txiaoshou2::find, so a window left open
        // here would be found by the next test.
        Txiaoshou2::closeAll();
        setSimulatedCallerIdScript({});
        FormTest::TearDown();
    }

    // Returns a changed copy; the current login changes only where a test assigns it.
    LoginValues recording(const QString& mode)
    {
        LoginValues v = LoginValues::current();
        v.callerIdMode = mode;
        v.recordingChannels = 2;
        return v;
    }

    QString script(const QByteArray& lines)
    {
        // The script lands in the test's own directory; a failed open records a failure but still
        // returns the path.
        const QString file = dir_.filePath(QStringLiteral("box.txt"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
        return file;
    }
};

TEST_P(RecordingBoxFormTest, ARecordedCallOpensItsWindowAndItsRecordingReachesTheOrderTheLogAndThePlayer)
{
    addDepot(db(), {QStringLiteral("一号库"), {{"桶装水", "12", {}, 50}}, {{"张三"}}});
    FormRegistry::instance().add<Tkehu_list>();
    addCustomer(db(), {{"客户姓名", "王芳"}, {"联系电话", "13911112222"}, {"联系地址", "花园路1号"}});

    // Both models run the same call. The tables are emptied on each pass, so the single-row checks
    // below see only this pass.
    for (const char* mode : {"录音登陆H型", "录音登陆Q型"}) {
        SCOPED_TRACE(mode);
        messages.clear();
        const LoginValues login = recording(QString::fromUtf8(mode));
        LoginValues::current() = login;
        // The caller's number arrives on channel 1, then the line is picked up and hung up on the
        // same channel.
        setSimulatedCallerIdScript(script("1 13911112222\n1 摘机\n1 挂机\n"));
        db().run("delete from 来电历史记录表");
        db().run("delete from 产品销售开票");

        Tmain main(LoginValues::current());
        // The recording box wiring opens its windows itself, so any call to this callback fails
        // the test.
        wireCallReceivers(main, login, [](const QString&) { ADD_FAILURE() << "a recording box opens its windows itself"; });
        // The box reads its script asynchronously, so the test waits for the window; 5 seconds is
        // only a ceiling.
        ASSERT_TRUE(QTest::qWaitFor([] { return Txiaoshou2::find("13911112222") != nullptr; }, 5000));
        Txiaoshou2* call = Txiaoshou2::find("13911112222");
        EXPECT_EQ(child<QLineEdit>(main, "快速手工开单")->text(), "13911112222");
        auto* label = child<QLabel>(call, "录音文件");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !label->text().isEmpty(); }, 5000));
        const QString stored = label->text();
        // The label holds the stored name; recordingPath resolves it against the model and program
        // folder to the file on disk.
        const QString file = recordingPath(stored, login.callerIdMode, programDir());
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorded(file); }, 5000)) << file.toStdString();
        EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join('\n').toStdString();
        // The Q-type box keeps its panel beside the board.
        auto* panel = main.findChild<TFlaidian_luyin_q2*>();
        // Only the Q model adds the panel, so whether it exists must match the mode exactly.
        EXPECT_EQ(panel != nullptr, login.callerIdMode == "录音登陆Q型");
        if (panel) {
            EXPECT_TRUE(items(panel->messageList()).contains("通道1: 获取到来电号码 13911112222"));
            // 回拨 dials the quick-entry number through the box, and hangs up.
            auto* back = child<QPushButton>(main, "回拨");
            QTest::mouseClick(back, Qt::LeftButton);
            EXPECT_EQ(back->text(), "挂断");
            // Waits until the box's end-of-dial message is the newest entry; the second click then
            // hangs up and the button reads 回拨 again.
            EXPECT_TRUE(QTest::qWaitFor([&] { return items(panel->messageList()).last() == "通道1: 拨号结束"; }, 3000));
            QTest::mouseClick(back, Qt::LeftButton);
            EXPECT_EQ(back->text(), "回拨");
        } else {
            messages.clear();
            // The H model refuses the callback with an information message instead of dialling.
            QTest::mouseClick(child<QPushButton>(main, "回拨"), Qt::LeftButton);
            EXPECT_EQ(messages.informations, QStringList{"只有Q型录音设备才支持此功能"});
        }

        // The order is taken: its line and the call row keep the recording.
        QTableView* view = child<DataGrid>(call, "待选商品")->view();
        const QRect cell = view->visualRect(view->model()->index(0, 0));
        // The click selects the first product row and the double click on it adds that product to
        // the order.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center());
        child<QComboBox>(call, "配送员")->setCurrentText("张三");
        QTest::mouseClick(child<QPushButton>(call, "确定"), Qt::LeftButton);
        // The order window deletes itself later; flushing deferred deletes makes find return null
        // right away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Txiaoshou2::find("13911112222"), nullptr);
        const Rows calls = db().select("select 处理结果,录音文件 from 来电历史记录表");
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls.text(0, "处理结果"), "订水");
        // The same stored name reaches the call row and the sale line.
        EXPECT_EQ(calls.text(0, "录音文件"), stored);
        EXPECT_EQ(db().scalar("select 录音文件 from 产品销售开票").toString(), stored);

        // The call log hands the player the file the box wrote.
        Tlaidian_jilu log;
        QStringList played;
        // The play and stop callbacks are stubs; play only collects the path it is given.
        log.setPlayer([&](const QString& f) { played << f; }, [] {});
        log.show();
        log.grid()->setCurrentRow(0);
        log.playCurrent();
        ASSERT_EQ(played.size(), 1);
        // Compared as canonical paths because the stored name and the resolved file may be spelled
        // differently for the same file.
        EXPECT_EQ(QFileInfo(played.at(0)).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
        log.close();
    }
}

TEST_P(RecordingBoxFormTest, AMissingBoxIsToldWithItsModelsMessage)
{
    struct Case {
        const char* mode;
        const char* message;
    };
    // The H model without recording reports the same missing-device message as the H model.
    const QList<Case> cases{
        {"录音登陆H型", "发生错误，检查USB电话录音盒是否安装!"},
        {"录音登陆H型无录音", "发生错误，检查USB电话录音盒是否安装!"},
        {"录音登陆Q型", "打开设备失败,请检查设备是否已经插入并安装了驱动,并且没有其它程序已经打开设备"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        messages.clear();
        Tmain main(LoginValues::current());
        wireCallReceivers(main, recording(QString::fromUtf8(c.mode)), [](const QString&) {});
        // The failure arrives asynchronously, so the test waits until at least one information
        // message is there, then expects exactly one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.informations.isEmpty(); }, 5000));
        EXPECT_EQ(messages.informations, QStringList{QString::fromUtf8(c.message)});
    }
}

TEST_P(RecordingBoxFormTest, ThePanelOpensTheBoxRecordsByHandAndRefusesWhatTheLineCannotDo)
{
    SimulatedRecordingBox box;
    // The recorder drives the simulated box as the Q model and writes under the program folder;
    // the panel is given two channels.
    CallRecorder recorder(box, RecorderModel::Q, programDir());
    TFlaidian_luyin_q2 panel(recorder, 2);
    panel.show();
    EXPECT_EQ(panel.windowTitle(), "CC301开发演示程序 1.1");
    QTest::mouseClick(child<QPushButton>(panel, "打开设备"), Qt::LeftButton);
    const QStringList opened = items(panel.messageList());
    // Opening logs at least four messages: the first gives the channel count and the last ends the
    // channel set-up.
    ASSERT_GE(opened.size(), 4);
    EXPECT_EQ(opened.first(), "初始化设备成功,总共通道：2");
    EXPECT_EQ(opened.last(), "初始化通道参数完成");
    // The list keeps its newest entry selected.
    EXPECT_EQ(panel.messageList()->currentRow(), panel.messageList()->count() - 1);
    auto* channels = child<QComboBox>(panel, "通道");
    ASSERT_EQ(channels->count(), 2);
    EXPECT_EQ(channels->itemText(1), "通道2");
    EXPECT_EQ(child<QComboBox>(panel, "录音格式")->currentText(), "BRI_WAV_FORMAT_DEFAULT (BRI_AUDIO_FORMAT_PCM8K16B)");

    // What the idle line cannot do is refused with the box's own words.
    struct Refusal {
        const char* button;
        const char* message;
    };
    // On an idle line the panel refuses three things: dialling with no number, rejecting when no
    // call is ringing, and a flash while not off-hook.
    for (const Refusal& r : {Refusal{"拨号", "请输入号码,一个逗号可以延迟1秒"}, Refusal{"拒接来电", "没有来电，无效的拒接"},
                             Refusal{"拍插簧", "没有摘机状态/PSTN空闲状态，无效的拍插簧"}}) {
        messages.clear();
        QTest::mouseClick(child<QPushButton>(panel, QString::fromUtf8(r.button)), Qt::LeftButton);
        EXPECT_EQ(messages.informations, QStringList{QString::fromUtf8(r.message)});
    }
    child<QLineEdit>(panel, "号码")->setText("13911112222,,");
    QTest::mouseClick(child<QPushButton>(panel, "拨号"), Qt::LeftButton);
    // The box records a dial as the channel number and the text, commas kept; combo index 0 is
    // recorded as channel 1.
    EXPECT_EQ(box.dialled(), QStringList{"1 13911112222,,"});

    // A recording by hand on the second channel, with the panel's flags.
    channels->setCurrentIndex(1);
    child<QCheckBox>(panel, "回音抵消")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(panel, "文件录音"), Qt::LeftButton);
    EXPECT_TRUE(box.isRecording(1));
    EXPECT_TRUE(box.lastOptions().echoCancel);
    const QString file = child<QLineEdit>(panel, "录音文件")->text();
    EXPECT_TRUE(QFileInfo(file).isAbsolute());
    EXPECT_EQ(items(panel.messageList()).last(), "通道2开始文件录音");
    // Runs a wait step on the simulated box before stopping; the check after the stop expects data
    // past the header.
    ASSERT_TRUE(box.apply("等待"));
    QTest::mouseClick(child<QPushButton>(panel, "停止录音"), Qt::LeftButton);
    EXPECT_TRUE(recorded(file));
    child<QLineEdit>(panel, "语音文件")->setText(file);
    QTest::mouseClick(child<QPushButton>(panel, "播放文件"), Qt::LeftButton);
    EXPECT_EQ(items(panel.messageList()).last(), "开始播放文件");

    panel.resize(panel.sizeHint());
    // The least size the layout allows must fit 1024 by 768 with 40 pixels of height to spare.
    const QSize least = panel.minimumSizeHint().expandedTo(panel.minimumSize());
    EXPECT_LE(least.width(), 1024);
    EXPECT_LE(least.height(), 768 - 40);
    // The short wait lets layout and painting settle before the grab.
    QTest::qWait(50);
    look(&panel, QStringLiteral("TFlaidian_luyin_q2"));

    QTest::mouseClick(child<QPushButton>(panel, "关闭设备"), Qt::LeftButton);
    EXPECT_EQ(items(panel.messageList()).last(), "设备已关闭");
    // Closing the device stops the recorder and empties the channel list.
    EXPECT_FALSE(recorder.isStarted());
    EXPECT_EQ(channels->count(), 0);
}

TS_BOTH_ENGINES(RecordingBoxFormTest);

} // namespace
} // namespace ts
