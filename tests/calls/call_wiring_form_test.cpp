/*
 * Tests wireCallReceivers, which connects a Tmain window to the caller-ID source chosen by the
 * login values and passes each arriving number to a callback. The fixture's callerId copies the
 * current login values with the 来电登陆 mode, a box type and a serial port. A port is found through a
 * setting keyed COM<n> in the station file under programDir, so the tests point COM2 at a
 * pseudo-terminal modem and COM20 at a path that does not exist. The cases check that a modem
 * number reaches the quick-entry box before the callback, that a start failure is reported only
 * after wiring returns, and that a simulated box plays its script.
 */
#include "app/Ucall_wiring.h"

#include "app/Umain.h"
#include "session/app_context.h"
#include "calls/pty_modem.h"
#include "storage/settings_files.h"
#include "support/forms/form_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace ts {
namespace {

using namespace ts::test;

class CallWiringFormTest : public FormTest {
protected:
    LoginValues callerId(const QString& boxType, int port)
    {
        LoginValues v = LoginValues::current();
        v.callerIdMode = QStringLiteral("来电登陆");
        v.callerIdBoxType = boxType;
        v.serialPort = port;
        return v;
    }
};

TEST_P(CallWiringFormTest, ASerialCallReachesTheQuickBoxAndTheArrivalAfterItsEvent)
{
    PtyModem pty;
    ASSERT_TRUE(pty.isOpen());
    // The pseudo-terminal answers each command with the command echoed and then OK, so the modem
    // setup can go through.
    pty.setAnswer([](const QByteArray& command, int) { return command + "\r\r\nOK\r\n"; });
    // Points COM2 at the pseudo-terminal, so port 2 in the login values below opens it.
    ASSERT_TRUE(writeSetting(programDir(), kStationFile, QStringLiteral("COM2"), valueKey(), pty.device()));

    const LoginValues login = callerId(QStringLiteral("MODEM"), 2);
    Tmain main(LoginValues::current());
    QStringList arrived;
    QLineEdit* quick = nullptr;
    // The callback reads the quick-entry box at the moment a number arrives; quick is looked up
    // right after wiring, before any ring is sent.
    wireCallReceivers(main, login, [&](const QString& n) {
        // By now the number stands in the quick-entry box.
        arrived << n + QLatin1Char('|') + (quick ? quick->text() : QString());
    });
    quick = child<QLineEdit>(main, QStringLiteral("快速手工开单"));
    // The ring is sent only after the receiver has written at least one command, so it is not sent
    // before the modem is being read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pty.commands().isEmpty(); }, 10000));

    // A RING, a DATE/TIME/NMBR block, then a second RING; the number arrives with its leading zero
    // and already stands in the quick-entry box.
    pty.send("\r\nRING\r\n\r\nDATE = 1212\r\nTIME = 2034\r\nNMBR = 013912345678\r\n\r\nRING\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arrived.isEmpty(); }, 10000));
    EXPECT_EQ(arrived, QStringList{QStringLiteral("013912345678|013912345678")});
    EXPECT_TRUE(messages.informations.isEmpty());

    // The probe's status line leaves the board, filter panel open, on the screen.
    EXPECT_EQ(main.statusBar()->currentMessage(), QStringLiteral("等待来电"));
    main.show();
    QTest::mouseClick(child<QPushButton>(main, QStringLiteral("显示查询条件")), Qt::LeftButton);
    const QSize least = main.minimumSizeHint().expandedTo(main.minimumSize());
    EXPECT_LE(least.width(), 1024);
    EXPECT_LE(least.height(), 768 - 40);
}

TEST_P(CallWiringFormTest, AMissingDeviceIsToldAfterTheStartNotInsideIt)
{
    struct Case {
        const char* boxType;
        int port;
        const char* message;
    };
    const QList<Case> cases{
        {"MODEM", 20, "未找到来电显示设备！！"},
        {"二路", 1, "发生错误，检查2路串口号码来电盒是否安装!"},
    };
    // COM20 leads to a device that does not exist, so MODEM on port 20 fails; the 二路 case on port
    // 1 fails with that box's own message.
    ASSERT_TRUE(writeSetting(programDir(), kStationFile, QStringLiteral("COM20"), valueKey(),
                             QStringLiteral("/nonexistent/tty")));
    for (const Case& c : cases) {
        messages.clear();
        Tmain main(LoginValues::current());
        wireCallReceivers(main, callerId(QString::fromUtf8(c.boxType), c.port), [](const QString&) {});
        // Nothing is reported while wiring runs; the message comes afterwards, within 5 s.
        EXPECT_TRUE(messages.informations.isEmpty()) << c.boxType;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.informations.isEmpty(); }, 5000)) << c.boxType;
        EXPECT_EQ(messages.informations, QStringList{QString::fromUtf8(c.message)});
    }
}

TEST_P(CallWiringFormTest, ASimulatedBoxRingsFromItsScript)
{
    const QString file = dir_.filePath(QStringLiteral("calls.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2 02512345678\n");
    f.close();
    setSimulatedCallerIdScript(file);
    // Clears the script setting when the test leaves, even through an early ASSERT return, so
    // later tests do not ring from it.
    struct Reset {
        ~Reset() { setSimulatedCallerIdScript({}); }
    } reset;

    Tmain main(LoginValues::current());
    QStringList arrived;
    wireCallReceivers(main, callerId(QStringLiteral("二路"), 1), [&](const QString& n) { arrived << n; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arrived.isEmpty(); }, 10000));
    EXPECT_EQ(arrived, QStringList{QStringLiteral("2512345678")});
    EXPECT_TRUE(messages.informations.isEmpty());
}

// The receivers write nothing to the database: one engine is enough.
INSTANTIATE_TEST_SUITE_P(Engines, CallWiringFormTest, ::testing::Values(Engine::Sqlite), engineName);

} // namespace
} // namespace ts
