/*
 * Tests CallRecorder driven by a SimulatedRecordingBox for both recorder models, plus
 * claimRecordingFile. Each test builds a box and a recorder over it with a folder, and spies on
 * number, recordingStarted (number, stored name), recordingStopped, message and failed. start must
 * succeed before script lines are applied to the box, and poll() after each line passes the box's
 * events on to the recorder. Each recording is checked by resolving its stored name through
 * recordingPath and parsing the written file's RIFF/WAVE header with readWave.
 */
#include "calls/call_log.h"
#include "calls/call_recorder.h"
#include "calls/recording_box.h"
#include "support/builders.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ts {
namespace {

using namespace ts::test;

// What a wave file's header says, read the way a player reads it.
struct Wave {
    // True only when a fmt chunk with a consistent byte rate comes before a data chunk whose bytes
    // are all present.
    bool valid = false;
    quint16 format = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 bits = 0;
    quint32 dataBytes = 0;
    qint64 fileBytes = 0;
    // Data bytes divided by bytes per second: 48000 bytes at 8000 Hz, mono, 16-bit is 48000 /
    // (8000 × 1 × 2) = 3.0.
    double seconds() const { return double(dataBytes) / (rate * channels * (bits / 8)); }
};

// Any open failure, wrong tag or inconsistent size returns the Wave as read so far, with valid
// still false.
Wave readWave(const QString& path)
{
    Wave w;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return w;
    const QByteArray all = f.readAll();
    w.fileBytes = all.size();
    QDataStream in(all);
    in.setByteOrder(QDataStream::LittleEndian);
    char tag[4];
    quint32 riffSize = 0;
    in.readRawData(tag, 4);
    if (QByteArray(tag, 4) != "RIFF")
        return w;
    in >> riffSize;
    in.readRawData(tag, 4);
    // The RIFF size counts everything after its own 8-byte header, so the file must be exactly
    // riffSize + 8 bytes long.
    if (QByteArray(tag, 4) != "WAVE" || riffSize + 8 != quint32(all.size()))
        return w;
    bool fmt = false;
    while (!in.atEnd()) {
        quint32 size = 0;
        if (in.readRawData(tag, 4) != 4)
            return w;
        in >> size;
        const QByteArray id(tag, 4);
        if (id == "fmt ") {
            quint32 byteRate = 0;
            quint16 align = 0;
            in >> w.format >> w.channels >> w.rate >> byteRate >> align >> w.bits;
            // Only 16 bytes of the fmt chunk are read; the rest of a longer chunk is skipped so
            // the next tag is read in place.
            in.skipRawData(int(size) - 16);
            // The byte rate must equal the rate times the block align, e.g. 8000 × 2 = 16000 for
            // mono 16-bit.
            fmt = byteRate == w.rate * align;
        } else if (id == "data") {
            w.dataBytes = size;
            // Stops at the first data chunk; a file cut short fails the skip and stays invalid.
            w.valid = fmt && in.skipRawData(int(size)) == int(size);
            return w;
        } else {
            // Chunks other than fmt and data are stepped over by their declared size.
            in.skipRawData(int(size));
        }
    }
    return w;
}

// Collects the first argument of each emission the spy recorded.
QStringList firsts(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toString();
    return out;
}

// Feeds script lines to the box, answering after each as the program does.
void play(SimulatedRecordingBox& box, CallRecorder& recorder, const QStringList& script)
{
    // Polling after every line makes the recorder see each box event on its own, in script order;
    // an ASSERT failure here returns only from this helper.
    for (const QString& line : script) {
        QString error;
        ASSERT_TRUE(box.apply(line, &error)) << error.toStdString();
        recorder.poll();
    }
}

struct ModelCase {
    RecorderModel model;
    const char* mode;  // the login's mode for playback
    const char* lifted;
    const char* started;
    const char* stopped;
};

const QList<ModelCase> kModels{
    {RecorderModel::H, "录音登陆H型", "线1:电话摘机!", "线1:正在录音...", "线1: 电话挂机,停止录音!"},
    {RecorderModel::Q, "录音登陆Q型", "通道2: 本地话机摘机", "通道2开始文件录音", "通道2: 本地话机挂机"},
};

TEST(CallRecorderTest, ARingingAnsweredCallIsRecordedToARealWaveAsLongAsItLasted)
{
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.mode);
        QTemporaryDir dir;
        SimulatedRecordingBox box;
        CallRecorder recorder(box, c.model, dir.path());
        QSignalSpy numbers(&recorder, &CallRecorder::number);
        QSignalSpy started(&recorder, &CallRecorder::recordingStarted);
        QSignalSpy stopped(&recorder, &CallRecorder::recordingStopped);
        QSignalSpy messages(&recorder, &CallRecorder::message);
        ASSERT_TRUE(recorder.start(2));
        EXPECT_EQ(recorder.channels(), 2);

        // Number, lift, two waits and hang-up: the length check below expects exactly 3.0 seconds
        // of audio from this script.
        play(box, recorder, {"2 13912345678", "2 摘机", "等待", "等待", "2 挂机"});
        EXPECT_EQ(firsts(numbers), QStringList{"13912345678"});
        ASSERT_EQ(started.count(), 1);
        EXPECT_EQ(started.at(0).at(0).toString(), "13912345678");
        const QString stored = started.at(0).at(1).toString();
        // The stop signal names the same stored reference that the start signal gave.
        EXPECT_EQ(firsts(stopped), QStringList{stored});

        // The H-type box keeps a name under the program folder, the Q-type
        // box the whole path; playback finds the file from either.
        if (c.model == RecorderModel::H) {
            EXPECT_TRUE(stored.startsWith(QStringLiteral("录音文件\\"))) << stored.toStdString();
        } else {
            EXPECT_TRUE(QFileInfo(stored).isAbsolute()) << stored.toStdString();
            EXPECT_TRUE(stored.startsWith(dir.path()));
        }
        const QString file = recordingPath(stored, QString::fromUtf8(c.mode), dir.path());
        EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(dir.filePath("录音文件")).absolutePath());
        const Wave w = readWave(file);
        ASSERT_TRUE(w.valid) << file.toStdString();
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 8000u);
        EXPECT_EQ(w.bits, 16);
        // 3 s at 8000 Hz, mono, 16-bit means a data chunk of 48000 bytes.
        EXPECT_DOUBLE_EQ(w.seconds(), 3.0);

        // The lines the device shows, with the line numbered as each box does.
        const QStringList shown = firsts(messages);
        for (const char* text : {c.lifted, c.started, c.stopped})
            EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.join('\n').toStdString();
    }
}

TEST(CallRecorderTest, EachLineKeepsItsOwnCallerAndAnAnswerBeforeTheNumberStaysUnattached)
{
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.mode);
        QTemporaryDir dir;
        SimulatedRecordingBox box;
        CallRecorder recorder(box, c.model, dir.path());
        QSignalSpy started(&recorder, &CallRecorder::recordingStarted);
        ASSERT_TRUE(recorder.start(4));

        play(box, recorder, {"3 摘机", "1 13911112222", "2 02588889999", "1 摘机", "2 摘机", "1 挂机", "2 挂机", "3 挂机"});
        ASSERT_EQ(started.count(), 3);
        EXPECT_EQ(started.at(0).at(0).toString(), "");
        EXPECT_EQ(started.at(1).at(0).toString(), "13911112222");
        // The H-type box drops the one leading zero of its numbers.
        EXPECT_EQ(started.at(2).at(0).toString(), c.model == RecorderModel::H ? "2588889999" : "02588889999");
        QSet<QString> names;
        for (const QList<QVariant>& args : started)
            names << args.at(1).toString();
        // Three distinct stored names, each resolving to its own valid wave file.
        EXPECT_EQ(names.size(), 3);
        for (const QString& stored : names)
            EXPECT_TRUE(readWave(recordingPath(stored, QString::fromUtf8(c.mode), dir.path())).valid);
    }
}

TEST(CallRecorderTest, TheHTypeBoxWithoutRecordingOnlyHandsOnNumbersAndAFailingLineWaitsASecond)
{
    QTemporaryDir dir;
    SimulatedRecordingBox box;
    CallRecorder recorder(box, RecorderModel::H, dir.path());
    QSignalSpy numbers(&recorder, &CallRecorder::number);
    QSignalSpy started(&recorder, &CallRecorder::recordingStarted);
    QSignalSpy messages(&recorder, &CallRecorder::message);
    // The second argument turns recording off, so starting emits only the line-count message.
    ASSERT_TRUE(recorder.start(2, false));
    EXPECT_EQ(firsts(messages), QStringList{"共2线"});

    ASSERT_TRUE(box.apply("1 错误"));
    ASSERT_TRUE(box.apply("2 013800001111"));
    recorder.poll();
    EXPECT_EQ(firsts(messages).last(), "检查USB电话录音盒是否安装!");
    EXPECT_TRUE(numbers.isEmpty());
    recorder.poll();
    // The number queued behind the failure comes only on the next poll, with its one leading zero
    // dropped.
    EXPECT_EQ(firsts(numbers), QStringList{"13800001111"});
    EXPECT_EQ(firsts(messages).last(), "线1:013800001111");

    play(box, recorder, {"2 摘机", "2 挂机"});
    // With recording off, lift and hang-up start nothing and leave no file in 录音文件, if that folder
    // exists at all.
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(QDir(dir.filePath("录音文件")).exists() &&
                 !QDir(dir.filePath("录音文件")).entryList(QDir::Files).isEmpty());
}

// The H type gives the same message whether there is no box or a simulated box that is absent; the
// Q type has its own message.
TEST(CallRecorderTest, ABoxThatIsNotThereFailsWithItsModelsMessage)
{
    struct Case {
        RecorderModel model;
        bool simulatedButAbsent;
        const char* message;
    };
    const QList<Case> cases{
        {RecorderModel::H, false, "发生错误，检查USB电话录音盒是否安装!"},
        {RecorderModel::H, true, "发生错误，检查USB电话录音盒是否安装!"},
        {RecorderModel::Q, false, "打开设备失败,请检查设备是否已经插入并安装了驱动,并且没有其它程序已经打开设备"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        NoRecordingBox none;
        SimulatedRecordingBox absent(false);
        // The cast gives both branches of the conditional the common base type RecordingBox&.
        RecordingBox& box = c.simulatedButAbsent ? static_cast<RecordingBox&>(absent) : none;
        CallRecorder recorder(box, c.model, QDir::tempPath());
        QSignalSpy failed(&recorder, &CallRecorder::failed);
        EXPECT_FALSE(recorder.start(1));
        EXPECT_FALSE(recorder.isStarted());
        EXPECT_EQ(firsts(failed), QStringList{QString::fromUtf8(c.message)});
    }
}

TEST(CallRecorderTest, RecordingsClaimedInTheSameMillisecondGetTheirOwnFiles)
{
    // Two boxes, or two stations sharing the folder, lifting at the same
    // instant: the time alone would give both one name.
    HeldClock clock(QDateTime(QDate(2026, 12, 11), QTime(9, 30, 15)));
    QTemporaryDir dir;
    for (RecorderModel model : {RecorderModel::H, RecorderModel::Q}) {
        const std::optional<RecordingFile> a = claimRecordingFile(dir.path(), model);
        const std::optional<RecordingFile> b = claimRecordingFile(dir.path(), model);
        ASSERT_TRUE(a && b);
        EXPECT_NE(a->path, b->path);
        EXPECT_NE(a->stored, b->stored);
        // The name starts with the held time followed by a dash and something that tells same-time
        // files apart.
        EXPECT_TRUE(QFileInfo(a->path).fileName().startsWith("20261211093015-")) << a->path.toStdString();
        // Claiming creates the file on disk, so a second claim sees the first.
        EXPECT_TRUE(QFile::exists(a->path) && QFile::exists(b->path));
        const QString mode = model == RecorderModel::H ? "录音登陆H型" : "录音登陆Q型";
        EXPECT_EQ(QFileInfo(recordingPath(a->stored, mode, dir.path())).canonicalFilePath(),
                  QFileInfo(a->path).canonicalFilePath());
        // Only the Q type stores an absolute path; the H type stores one relative to the program
        // folder.
        EXPECT_EQ(QFileInfo(a->stored).isAbsolute(), model == RecorderModel::Q);
    }
    // Two claims for each of the two models make 4 files.
    EXPECT_EQ(QDir(dir.filePath("录音文件")).entryList(QDir::Files).size(), 4);

    // A folder that cannot be made is told, not papered over.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(claimRecordingFile(dir.filePath("blocked"), RecorderModel::H, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace ts
