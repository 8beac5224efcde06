/*
 * Tests SerialModem against the pseudo-terminal modem end, CallerIdParser on its own, and
 * serialDevicePath. When opened, the modem probes by sending up to five caller-id commands in a
 * fixed order. It settles in waiting mode at the first OK, or ends the probe with one failure
 * after the fifth. Once waiting, report bytes from the port are parsed into number signals. The
 * fixture holds one pty, one modem and spies on its signals; tests that vary the answers build
 * their own pair for each case. The parser tests feed exact chunks to check splits, partial lines
 * and how far the buffer may grow.
 */
#include "calls/serial_modem.h"

#include "calls/pty_modem.h"

#include <QByteArray>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace ts {
namespace {

using test::PtyModem;

const QByteArray kReport = "\r\nRING\r\n\r\nDATE = 1212\r\nTIME = 2034\r\nNMBR = 013912345678\r\n\r\nRING\r\n";

// Reproduces the modem's echo: the command as the modem end recorded it, with the carriage return
// it dropped added back.
QByteArray echo(const QByteArray& command)
{
    return command + "\r";
}

// The probe commands in the order they are sent; tests compare leading parts of this list with
// what the modem end received.
const QList<QByteArray> kCommands{"at+vcid=1", "at#cid=1", "at%ccid=1", "at#cc1", "at*id1"};

// Quicker timers than a real modem needs; the modem end answers at once, so
// the watchdog only has to outlast a busy machine's pause.
SerialModem::Timing fast()
{
    return {10, 1000};
}

class SerialModemTest : public ::testing::Test {
protected:
    // Without a pseudo-terminal no test here can run, so a failed open stops each one at set-up.
    void SetUp() override { ASSERT_TRUE(pty.isOpen()); }

    // Starts the modem and waits until the probe took a command or gave up.
    void probe()
    {
        ASSERT_TRUE(modem.open(pty.device()));
        // Either outcome ends the wait; 20 seconds is only a ceiling.
        ASSERT_TRUE(QTest::qWaitFor([&] { return modem.mode() == SerialModem::waitingMode() || modem.probeEnded(); },
                                    20000));
    }

    PtyModem pty;
    SerialModem modem{fast(), nullptr};
    // The spies are declared after modem, so they are built after it and can attach to its
    // signals.
    QSignalSpy numbers{&modem, &SerialModem::number};
    QSignalSpy statuses{&modem, &SerialModem::status};
    QSignalSpy failures{&modem, &SerialModem::failed};
};

TEST_F(SerialModemTest, ACommandTakesOnlyWhenTheModemSaysOk)
{
    struct Case {
        const char* name;
        int okAt;  // index of the first command answered OK; -1 never
        std::function<QByteArray(const QByteArray&)> otherwise;
    };
    const QList<Case> cases{
        {"OK at once", 0, echo},
        {"ERROR twice, then OK", 2, [](const QByteArray& c) { return echo(c) + "\r\nERROR\r\n"; }},
        {"OK on the last command", 4, [](const QByteArray& c) { return echo(c) + "\r\nERROR\r\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyModem modemEnd;
        SerialModem probeOf(fast(), nullptr);
        QSignalSpy failed(&probeOf, &SerialModem::failed);
        modemEnd.setAnswer([&](const QByteArray& command, int index) {
            // Only the command at okAt gets an echo and OK; every other command gets `otherwise`.
            return index == c.okAt ? echo(command) + "\r\nOK\r\n" : c.otherwise(command);
        });
        ASSERT_TRUE(probeOf.open(modemEnd.device()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return probeOf.mode() == SerialModem::waitingMode() || probeOf.probeEnded(); },
                                    20000));
        EXPECT_EQ(probeOf.mode(), SerialModem::waitingMode());
        // step counts the commands sent: OK at index 2 leaves step 3, and the modem end saw
        // exactly the first three commands.
        EXPECT_EQ(probeOf.step(), c.okAt + 1);
        EXPECT_EQ(modemEnd.commands(), kCommands.mid(0, c.okAt + 1));
        EXPECT_EQ(failed.count(), 0);
    }
}

TEST_F(SerialModemTest, AModemThatNeverSaysOkIsGivenUpOnceAfterFiveCommands)
{
    // An echo of the command is not an answer; nor is nothing at all.
    for (bool echoes : {true, false}) {
        SCOPED_TRACE(echoes ? "echo only" : "silent");
        PtyModem modemEnd;
        SerialModem probeOf(fast(), nullptr);
        QSignalSpy failed(&probeOf, &SerialModem::failed);
        QSignalSpy status(&probeOf, &SerialModem::status);
        modemEnd.setAnswer([&](const QByteArray& command, int) { return echoes ? echo(command) : QByteArray(); });
        ASSERT_TRUE(probeOf.open(modemEnd.device()));
        // Waits for the probe to end, not for waiting mode, because no command here is ever
        // answered OK.
        ASSERT_TRUE(QTest::qWaitFor([&] { return probeOf.probeEnded(); }, 20000));
        EXPECT_EQ(modemEnd.commands(), kCommands);
        // Giving up leaves the modem in probing mode rather than waiting.
        EXPECT_EQ(probeOf.mode(), SerialModem::probingMode());
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(),
                  QStringLiteral("该设置不支持来电显示或者软件不支持，如有疑问，请联系软件开发商。"));
        EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("第5种命令仍然无效"));
        EXPECT_TRUE(probeOf.log().contains(QStringLiteral("第4种请求未收到合适的返回，开始第5种请求")));

        // The modem coming to life later does not start reading numbers,
        // nor tell the operator again.
        modemEnd.send("OK\r\n" + kReport);
        QTest::qWait(50);
        EXPECT_EQ(failed.count(), 1);
        EXPECT_EQ(probeOf.mode(), SerialModem::probingMode());
    }
}

TEST_F(SerialModemTest, ADeviceThatCannotBeOpenedIsReported)
{
    // The open fails at once and reports a single failure with the missing-device message.
    EXPECT_FALSE(modem.open(QStringLiteral("/nonexistent/ttyS9")));
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).toString(), QStringLiteral("未找到来电显示设备！！"));
}

TEST_F(SerialModemTest, NumbersAreReadFromTheReportsAsTheyArrive)
{
    struct Case {
        const char* name;
        QList<QByteArray> chunks;
        QStringList expected;
    };
    const QByteArray second = "\r\nRING\r\n\r\nDATE = 1212\r\nTIME = 2034\r\nNMBR = 13812345678\r\n\r\nRING\r\n";
    // In the hung-up case the first report stops inside its number line and the second starts at
    // RING, so only the second caller's number comes out.
    const QList<Case> cases{
        {"in one piece", {kReport}, {QStringLiteral("013912345678")}},
        {"split across reads", {kReport.left(30), kReport.mid(30, 9), kReport.mid(39)}, {QStringLiteral("013912345678")}},
        {"after a caller who hung up", {"\r\nRING\r\n\r\nDATE = 1212\r\nTIME = 2033\r\nNMBR = 1391", second.mid(2)},
         {QStringLiteral("13812345678")}},
        {"two calls in the same second", {kReport + second}, {QStringLiteral("013912345678"), QStringLiteral("13812345678")}},
    };
    // Every command gets OK, so the probe settles after the first one.
    pty.setAnswer([](const QByteArray& command, int) { return echo(command) + "\r\nOK\r\n"; });
    probe();
    ASSERT_EQ(modem.mode(), SerialModem::waitingMode());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spy is cleared for each case, so each compares only its own numbers.
        numbers.clear();
        for (const QByteArray& chunk : c.chunks) {
            pty.send(chunk);
            // Give the port the chance to deliver each chunk on its own.
            QTest::qWait(20);
        }
        // Waits for at least the expected count; any extra number then fails the comparison.
        ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() >= c.expected.size(); }, 5000));
        QStringList got;
        for (const QList<QVariant>& n : numbers)
            got << n.at(0).toString();
        EXPECT_EQ(got, c.expected);
    }
}

// ---- the parser alone, where chunk boundaries are exact ----

QStringList feedAll(CallerIdParser& parser, const QList<QByteArray>& chunks)
{
    // Joins the numbers each chunk yields, in feed order.
    QStringList out;
    for (const QByteArray& c : chunks)
        out << parser.feed(c);
    return out;
}

TEST(CallerIdParserTest, AReportGivesItsNumberWhereverItIsSplit)
{
    // Every split from 1 to size - 1, so both pieces are non-empty.
    for (qsizetype at = 1; at < kReport.size(); ++at) {
        CallerIdParser parser;
        EXPECT_EQ(feedAll(parser, {kReport.left(at), kReport.mid(at)}), QStringList{QStringLiteral("013912345678")})
            << "split at " << at;
    }
    CallerIdParser byteByByte;
    QList<QByteArray> bytes;
    for (char c : kReport)
        bytes << QByteArray(1, c);
    // One byte at a time is the finest possible split.
    EXPECT_EQ(feedAll(byteByByte, bytes), QStringList{QStringLiteral("013912345678")});
}

TEST(CallerIdParserTest, ReportsAreReadAsTheModemMeantThem)
{
    struct Case {
        const char* name;
        QList<QByteArray> chunks;
        QStringList expected;
    };
    // A withheld "P" number yields nothing, an empty number line yields one empty string, and a
    // short number line is given out when the next number line or ring closes it.
    const QList<Case> cases{
        // Fewer than 18 characters after the "B": the number waits for more.
        {"short number waits", {"NMBR = 110\r\n"}, {}},
        {"short number, then the next ring", {"NMBR = 110\r\n", "\r\nRING\r\n\r\nRING\r\n"}, {QStringLiteral("110")}},
        {"no spaces", {"NMBR=13912345678\r\n\r\nRING\r\n"}, {QStringLiteral("13912345678")}},
        {"withheld number", {"NMBR = P\r\n\r\nRING\r\n\r\nRING\r\n"}, {}},
        {"empty number", {"NMBR = \r\n\r\nRING\r\n\r\nRING\r\n"}, {QString()}},
        {"international", {"NMBR = +8613912345678\r\n\r\nRING\r\n"}, {QStringLiteral("+8613912345678")}},
        {"noise before", {"BUSY\r\nNO CARRIER\r\n", kReport}, {QStringLiteral("013912345678")}},
        {"a report cut in the number line",
         {"NMBR = 139", "RING\r\nDATE = 1212\r\nNMBR = 13812345678\r\n\r\nRING\r\n"},
         {QStringLiteral("13812345678")}},
        {"a short number line, then the next call",
         {"NMBR = 1391\r\n", "NMBR = 13812345678\r\n\r\nRING\r\n"},
         {QStringLiteral("1391"), QStringLiteral("13812345678")}},
    };
    for (const Case& c : cases) {
        CallerIdParser parser;
        EXPECT_EQ(feedAll(parser, c.chunks), c.expected) << c.name;
    }
}

TEST(CallerIdParserTest, NoiseNeverGrowsTheBuffer)
{
    CallerIdParser parser;
    // 4096 bytes with no line end, then a number line that never ends: neither may push the buffer
    // past kMaxBuffer, and a following report must still give its number.
    const QByteArray noise(4096, 'x');
    EXPECT_TRUE(parser.feed(noise).isEmpty());
    EXPECT_TRUE(parser.feed("NMBR = " + QByteArray(4096, '7')).isEmpty());
    EXPECT_LE(parser.buffer().size(), CallerIdParser::kMaxBuffer);
    EXPECT_EQ(parser.feed(kReport), QStringList{QStringLiteral("013912345678")});
}

TEST(SerialDeviceTest, APortMapsToTheDeviceTheSettingsName)
{
    QTemporaryDir dir;
    // With no settings file, port n maps to ttyS(n - 1), so port 3 becomes ttyS2.
    EXPECT_EQ(serialDevicePath(dir.path(), 3), QStringLiteral("/dev/ttyS2"));
    QFile f(dir.filePath(QStringLiteral("shezhi.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[COM3]\r\n\xd6\xb5=/dev/pts/7\r\n");  // 值 in GB18030
    f.close();
    // The COM3 section overrides port 3 only; port 1 keeps the default mapping.
    EXPECT_EQ(serialDevicePath(dir.path(), 3), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(serialDevicePath(dir.path(), 1), QStringLiteral("/dev/ttyS0"));
}

} // namespace
} // namespace ts
