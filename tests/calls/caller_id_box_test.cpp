/*
 * Tests CallerIdBoxPoller over SimulatedCallerIdBox and NoCallerIdBox, along with boxTypeCode,
 * CallerIdScript and ArrivalQueue. start(type, port) gets a code from boxTypeCode, passes it to
 * the box and learns how many lines to read, or emits failed when the code is 0 or the box does
 * not start. Each poll() reads the lines and emits number for each accepted number, dropping one
 * leading zero. A script applies its lines to the box on a timer, and ArrivalQueue hands pushed
 * numbers to its handler later from the event loop, one at a time.
 */
#include "calls/call_arrival.h"
#include "calls/caller_id_box.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace ts {
namespace {

QStringList texts(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toString();
    return out;
}

struct TypeCase {
    const char* type;
    int port;
    int code;   // 0: the box does not start
    int lines;
};

TEST(CallerIdBoxTest, TheTypeCodeSaysHowManyLinesTheBoxPolls)
{
    // The cases fit code = 3 × (port − 1) + 1, 2 or 3 for 一路, 二路 and 四路: 四路 on port 4 gives 12.
    // Port 0, 四路 on port 5 and MODEM give 0.
    const QList<TypeCase> cases{
        {"一路", 1, 1, 1},  {"一路", 4, 10, 1}, {"二路", 1, 2, 2}, {"二路", 3, 8, 2}, {"四路", 2, 6, 4},
        {"四路", 4, 12, 4}, {"四路", 5, 0, 0},  {"一路", 0, 0, 0}, {"MODEM", 1, 0, 0},
    };
    for (const TypeCase& c : cases) {
        const QString type = QString::fromUtf8(c.type);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(type).arg(c.port).toStdString());
        EXPECT_EQ(boxTypeCode(type, c.port), c.code);

        SimulatedCallerIdBox box;
        CallerIdBoxPoller poller(box);
        QSignalSpy numbers(&poller, &CallerIdBoxPoller::number);
        QSignalSpy failed(&poller, &CallerIdBoxPoller::failed);
        // start succeeds, keeps polling and emits no failure exactly when the code is nonzero.
        EXPECT_EQ(poller.start(type, c.port), c.code != 0);
        EXPECT_EQ(poller.isPolling(), c.code != 0);
        EXPECT_EQ(failed.count(), c.code != 0 ? 0 : 1);
        if (c.code == 0)
            continue;
        EXPECT_EQ(box.typeCode(), c.code);
        EXPECT_EQ(poller.lines(), c.lines);
        // A ring on the box's last line is heard; a line it does not have is not.
        box.ring(c.lines, QStringLiteral("13912345678"));
        box.ring(c.lines + 1, QStringLiteral("13800000000"));
        poller.poll();
        EXPECT_EQ(texts(numbers), QStringList{QStringLiteral("13912345678")});
    }
}

TEST(CallerIdBoxTest, ABoxNumberLosesOneLeadingZero)
{
    SimulatedCallerIdBox box;
    CallerIdBoxPoller poller(box);
    QSignalSpy numbers(&poller, &CallerIdBoxPoller::number);
    ASSERT_TRUE(poller.start(QStringLiteral("二路"), 1));
    // 02512345678 becomes 2512345678, while 0013912345678 loses only its first zero.
    box.ring(1, QStringLiteral("02512345678"));
    box.ring(2, QStringLiteral("0013912345678"));
    poller.poll();
    // 17 bytes fill the box's buffer without an end mark.
    box.ring(1, QStringLiteral("01234567890123456789"));
    // The first 17 characters 01234567890123456 fill the buffer, and dropping the zero leaves 16
    // digits.
    poller.poll();
    EXPECT_EQ(texts(numbers), (QStringList{QStringLiteral("2512345678"), QStringLiteral("013912345678"),
                                           QStringLiteral("1234567890123456")}));
}

TEST(CallerIdBoxTest, OnlyWhatTheModemPathTakesAsANumberOpensACall)
{
    const struct {
        const char* box;       // what the box wrote
        const char* expected;  // empty: nothing
    } cases[] = {
        {"013912345678", "13912345678"},
        {"+8613912345678", "+8613912345678"},
        {" 62345678 ", "62345678"},
        {"P", ""},
        {"O", ""},
        {"0", ""},
        {"139 1234 5678", ""},
        {"1391234567x", ""},
        {"--", ""},
        {"\x01\x02", ""},
    };
    for (const auto& c : cases) {
        SimulatedCallerIdBox box;
        CallerIdBoxPoller poller(box);
        QSignalSpy numbers(&poller, &CallerIdBoxPoller::number);
        ASSERT_TRUE(poller.start(QStringLiteral("一路"), 1));
        box.ring(1, QString::fromLatin1(c.box));
        poller.poll();
        EXPECT_EQ(texts(numbers), *c.expected ? QStringList{QString::fromLatin1(c.expected)} : QStringList{}) << c.box;
    }
}

TEST(CallerIdBoxTest, AFailingLineDoesNotHoldUpTheOthersInTheSameTick)
{
    SimulatedCallerIdBox box;
    CallerIdBoxPoller poller(box);
    QSignalSpy numbers(&poller, &CallerIdBoxPoller::number);
    ASSERT_TRUE(poller.start(QStringLiteral("四路"), 1));
    ASSERT_TRUE(box.apply(QStringLiteral("1 错误")));
    ASSERT_TRUE(box.apply(QStringLiteral("3 13912345678")));
    ASSERT_TRUE(box.apply(QStringLiteral("4 error")));
    poller.poll();
    EXPECT_EQ(texts(numbers), QStringList{QStringLiteral("13912345678")});
    // The failure was given out once; the next tick reads normally.
    box.ring(1, QStringLiteral("13800000000"));
    poller.poll();
    EXPECT_EQ(texts(numbers).last(), QStringLiteral("13800000000"));
    EXPECT_TRUE(poller.isPolling());
}

TEST(CallerIdBoxTest, ABoxThatDoesNotStartIsToldAndNeverPolled)
{
    NoCallerIdBox box;
    CallerIdBoxPoller poller(box);
    QSignalSpy failed(&poller, &CallerIdBoxPoller::failed);
    EXPECT_FALSE(poller.start(QStringLiteral("一路"), 1));
    EXPECT_FALSE(poller.isPolling());
    // The failure message is the same text used for the 2-line serial box, even though 一路 was
    // asked for.
    EXPECT_EQ(texts(failed), QStringList{QStringLiteral("发生错误，检查2路串口号码来电盒是否安装!")});
}

TEST(CallerIdBoxTest, AScriptRingsLineByLineOnTheTimer)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("calls.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A comment line, two rings, a blank line and a line that is not a command; the two rings must
    // arrive in file order.
    f.write("# two calls\n2 13912345678\n\n1 02512345678\nnonsense\n");
    f.close();

    SimulatedCallerIdBox box;
    CallerIdScript script(box, nullptr, 5);
    CallerIdBoxPoller poller(box, nullptr, 5);
    QSignalSpy numbers(&poller, &CallerIdBoxPoller::number);
    QString error;
    ASSERT_TRUE(script.load(file, &error)) << error.toStdString();
    ASSERT_TRUE(poller.start(QStringLiteral("二路"), 1));
    script.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() >= 2; }, 5000));
    EXPECT_EQ(texts(numbers), (QStringList{QStringLiteral("13912345678"), QStringLiteral("2512345678")}));

    // The box itself rejects the line that is not a command and sets error, and loading a missing
    // file fails.
    EXPECT_FALSE(box.apply(QStringLiteral("nonsense"), &error));
    EXPECT_FALSE(error.isEmpty());
    CallerIdScript missing(box);
    EXPECT_FALSE(missing.load(dir.filePath(QStringLiteral("none.txt")), &error));
}

TEST(ArrivalQueueTest, CallsArriveOneAtATimeAfterTheEventThatBroughtThem)
{
    QStringList arrived;
    int depth = 0;
    int deepest = 0;
    // The handler needs the queue to push into, so it reaches it through this pointer, set once q
    // exists.
    ArrivalQueue* queue = nullptr;
    ArrivalQueue q([&](const QString& n) {
        ++depth;
        deepest = std::max(deepest, depth);
        arrived << n;
        // A call that comes in while the one before is being taken (its
        // window asks the operator something) waits its turn.
        if (n == QStringLiteral("13912345678")) {
            queue->push(QStringLiteral("13700000000"));
            // Pumping events inside the handler must not start the next call: deepest stays 1, and
            // the number pushed here comes after 13812345678, which was queued before it.
            QCoreApplication::processEvents();
        }
        --depth;
    });
    queue = &q;
    q.push(QStringLiteral("13912345678"));
    q.push(QStringLiteral("13812345678"));
    // push only queues, so nothing arrives until the event loop runs.
    EXPECT_TRUE(arrived.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.size() == 3; }, 5000));
    EXPECT_EQ(arrived, (QStringList{QStringLiteral("13912345678"), QStringLiteral("13812345678"),
                                    QStringLiteral("13700000000")}));
    EXPECT_EQ(deepest, 1);
}

} // namespace
} // namespace ts
