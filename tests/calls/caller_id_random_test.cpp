// Whatever a modem or a box sends, only calling numbers come out, the
// buffer stays short and a report after the noise is still read.

#include "calls/caller_id_box.h"
#include "calls/serial_modem.h"
#include "storage/random_text.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ts {
namespace {

const QByteArray kReport = "\r\nRING\r\n\r\nDATE = 1212\r\nTIME = 2034\r\nNMBR = 013912345678\r\n\r\nRING\r\n";

// Pieces a modem prints, to be run together in any order and cut anywhere.
QByteArray modemNoise(test::RandomText& random)
{
    static const QList<QByteArray> pieces{"RING",  "DATE = 1212", "TIME = 2034", "NMBR = ", "NAME = ", "\r\n", "\r",
                                          "\n",    "B",           "BR",          "NMB",     "0139",    "=",     " ",
                                          "+86",   "P",           "O",           "R"};
    QByteArray out;
    for (int n = random.below(40); n > 0; --n)
        out += random.chance(15) ? random.bytes(8) : pieces.at(random.below(int(pieces.size())));
    return out;
}

void expectCallingNumbers(const QStringList& numbers)
{
    for (const QString& n : numbers) {
        ASSERT_TRUE(n.isEmpty() || isCallingNumber(n)) << n.toStdString();
    }
}

TEST(CallerIdRandom, TheSerialParserGivesOnlyNumbersAndKeepsLittle)
{
    test::RandomText random;
    SCOPED_TRACE(random.trace());
    for (int round = 0; round < 300; ++round) {
        CallerIdParser parser;
        const QByteArray noise = modemNoise(random);
        for (qsizetype at = 0; at < noise.size();) {
            const qsizetype n = 1 + random.below(12);
            expectCallingNumbers(parser.feed(noise.mid(at, n)));
            ASSERT_LE(parser.buffer().size(), CallerIdParser::kMaxBuffer);
            at += n;
        }
        // The line the noise left open ends; the next call is read whole.
        QStringList after = parser.feed("\r\n" + kReport);
        expectCallingNumbers(after);
        ASSERT_FALSE(after.isEmpty());
        ASSERT_EQ(after.last(), QStringLiteral("013912345678")) << noise.toStdString();
    }
}

TEST(CallerIdRandom, ALongLineWithoutAnEndCostsItsLengthOnly)
{
    test::RandomText random;
    SCOPED_TRACE(random.trace());
    // Half a megabyte of what would keep a number line open for ever, in one
    // chunk and then in small ones: a parser that went back over its buffer
    // for each character would not finish.
    QByteArray open = "NMBR = ";
    while (open.size() < 512 * 1024)
        open += random.chance(50) ? QByteArray("B7") : QByteArray(1, char('0' + random.below(10)));
    CallerIdParser whole;
    expectCallingNumbers(whole.feed(open));
    EXPECT_LE(whole.buffer().size(), CallerIdParser::kMaxBuffer);
    // What was left open ends with the report's first line end.
    const QStringList after = whole.feed(kReport);
    expectCallingNumbers(after);
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.last(), QStringLiteral("013912345678"));

    CallerIdParser pieces;
    for (qsizetype at = 0; at < open.size(); at += 61)
        expectCallingNumbers(pieces.feed(open.mid(at, 61)));
    EXPECT_LE(pieces.buffer().size(), CallerIdParser::kMaxBuffer);
    const QStringList last = pieces.feed("\r\n" + kReport);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(last.last(), QStringLiteral("013912345678"));
}

TEST(CallerIdRandom, TheBoxGivesOnlyWhatTheSerialPathWouldTake)
{
    test::RandomText random;
    SCOPED_TRACE(random.trace());
    SimulatedCallerIdBox box;
    CallerIdBoxPoller poller(box);
    QSignalSpy numbers(&poller, &CallerIdBoxPoller::number);
    ASSERT_TRUE(poller.start(QStringLiteral("四路"), 1));
    for (int i = 0; i < 2000; ++i) {
        QString text = random.chance(50) ? random.digits(20) : random.text(u"0123456789+ PO-#*", 20);
        if (random.chance(20))
            text = QString::fromLatin1(random.bytes(20));
        box.ring(1 + random.below(4), text);
        poller.poll();
    }
    for (const QList<QVariant>& args : numbers) {
        ASSERT_TRUE(isCallingNumber(args.at(0).toString())) << args.at(0).toString().toStdString();
    }
    EXPECT_GT(numbers.size(), 0);
}

} // namespace
} // namespace ts
