/*
 * Stands in for a USB recording box. Script lines or direct calls queue line events, which
 * nextEvent() hands out first in, first out, and each queued event triggers the notify callback.
 * Hook, ringing, switch and gain state is kept per channel. A script clock counts one second per
 * acted-on line and sets how long each recording lasts. When a recording stops, it is written as a
 * tone wave, and claimRecordingFile reserves a unique file name before recording starts.
 */
#include "calls/recording_box.h"

#include "session/clock.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cmath>
#include <numbers>

namespace ts {

namespace {

// Serves as the sample rate, and doubled as the byte rate, because each sample is two bytes.
constexpr int kSampleRate = 8000;
// These caps bound setGain; gain() reports 4 and 8 for a channel that was never set.
constexpr int kMicGainMax = 7;
constexpr int kEarGainMax = 15;

const QString kFolder = QStringLiteral("录音文件");

} // namespace

// Fails when the box was built as absent. The line count is clamped, so open(0) gives 1 channel
// and open(40) gives 16. The script clock and event queue restart, while hook and ringing state
// are kept.
bool SimulatedRecordingBox::open(int channels)
{
    if (!present_)
        return false;
    opened_ = true;
    channels_ = qBound(1, channels, 16);
    seconds_ = 0;
    pending_.clear();
    return true;
}

// Running recordings are stopped first, so each file is written with its length from the clock
// before it resets.
void SimulatedRecordingBox::close()
{
    for (int channel : recordings_.keys())
        stopRecording(channel);
    opened_ = false;
    channels_ = 0;
    pending_.clear();
    offHook_.clear();
    ringing_.clear();
}

QString SimulatedRecordingBox::describe(int channel) const
{
    // Speaker, caller ID, handset dialling, phone disconnect, playback to the
    // phone, soft hook and headset: what a CC301 line reports.
    return QStringLiteral("通道ID=%1 设备ID=%2 序列号=%3 设备类型=%4 芯片类型=%5 模块=%6")
        .arg(channel)
        .arg(0)
        .arg(20260000 + channel)
        .arg(301)
        .arg(1)
        .arg(QStringLiteral("有喇叭/有来电显示/话机拨号/断开电话机/播放语音到电话机/软摘机/有耳机/MIC/"));
}

// Remembers the start second, so stopping can work out the length.
bool SimulatedRecordingBox::startRecording(int channel, const QString& file, const RecordingOptions& options)
{
    if (!opened_ || channel < 0 || channel >= channels_ || file.isEmpty())
        return false;
    lastOptions_ = options;
    recordings_.insert(channel, {file, seconds_});
    return true;
}

// The length is the script seconds since the start: a start at 3 and a stop at 10 gives 7 s. A
// file that cannot be written becomes an Error event with result 1, a write failure.
void SimulatedRecordingBox::stopRecording(int channel)
{
    const auto it = recordings_.constFind(channel);
    if (it == recordings_.constEnd())
        return;
    const Running r = *it;
    recordings_.erase(it);
    QString error;
    if (!writeToneWave(r.file, seconds_ - r.startedAt, &error))
        post(channel, BoxEvent::Error, {}, 1);
}

std::optional<BoxEvent> SimulatedRecordingBox::nextEvent()
{
    if (pending_.isEmpty())
        return std::nullopt;
    return pending_.takeFirst();
}

// The event is queued before notify runs, so a listener that calls nextEvent() at once finds it.
void SimulatedRecordingBox::post(int channel, int type, const QString& text, int result)
{
    pending_.append({channel, type, text, result});
    notify();
}

void SimulatedRecordingBox::dial(int channel, const QString& number)
{
    // Lines are recorded counting from 1, as scripts count them.
    dialled_ << QStringLiteral("%1 %2").arg(channel + 1).arg(number);
    post(channel, BoxEvent::DialEnd);
}

void SimulatedRecordingBox::refuse(int channel)
{
    ringing_.insert(channel, false);
    post(channel, BoxEvent::RefuseDone);
}

bool SimulatedRecordingBox::flash(int channel)
{
    // A flash is refused unless the line is off hook, whether that came from a script line or the
    // OffHook switch.
    if (!offHook_.value(channel))
        return false;
    post(channel, BoxEvent::FlashDone);
    return true;
}

bool SimulatedRecordingBox::playOnLine(int channel, const QString& file)
{
    if (!opened_ || !QFile::exists(file))
        return false;
    post(channel, BoxEvent::PlayEnd);
    return true;
}

void SimulatedRecordingBox::stopPlaying(int) {}

void SimulatedRecordingBox::setSwitch(int channel, LineSwitch what, bool on)
{
    // Each LineSwitch is one bit, so Speaker, at position 2, is bit 4.
    const int bit = 1 << int(what);
    int& bits = switches_[channel];
    bits = on ? (bits | bit) : (bits & ~bit);
    // Mirrored so that isOffHook and flash see a hook lifted from the panel.
    if (what == LineSwitch::OffHook)
        offHook_.insert(channel, on);
}

bool SimulatedRecordingBox::switchOn(int channel, LineSwitch what) const
{
    return (switches_.value(channel) & (1 << int(what))) != 0;
}

int SimulatedRecordingBox::gain(int channel, bool microphone) const
{
    return microphone ? micGain_.value(channel, 4) : earGain_.value(channel, 8);
}

void SimulatedRecordingBox::setGain(int channel, bool microphone, int value)
{
    if (microphone)
        micGain_.insert(channel, qBound(0, value, kMicGainMax));
    else
        earGain_.insert(channel, qBound(0, value, kEarGainMax));
}

// Each line that triggers an event costs one script second. Blank and "#" lines cost none, and a
// wait costs one second with no event. The line number is not checked against the opened line
// count.
bool SimulatedRecordingBox::apply(const QString& scriptLine, QString* error)
{
    const QString text = scriptLine.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
        return true;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto bad = [&] {
        if (error)
            *error = QStringLiteral("看不懂这一行：%1").arg(text);
        return false;
    };
    if (parts.size() == 1 && (parts.at(0) == QStringLiteral("等待") || parts.at(0) == QStringLiteral("wait"))) {
        ++seconds_;
        return true;
    }
    bool ok = false;
    const int line = parts.value(0).toInt(&ok);
    if (!ok || line < 1 || parts.size() < 2 || parts.size() > 3)
        return bad();
    const int channel = line - 1;
    const QString what = parts.at(1);
    // Only the key-press line has three parts, and its third part becomes the DTMF text.
    if (parts.size() == 3) {
        if (what != QStringLiteral("按键"))
            return bad();
        post(channel, BoxEvent::Dtmf, parts.at(2));
    } else if (what == QStringLiteral("摘机")) {
        ringing_.insert(channel, false);
        offHook_.insert(channel, true);
        post(channel, BoxEvent::OffHook);
    } else if (what == QStringLiteral("挂机")) {
        offHook_.insert(channel, false);
        post(channel, BoxEvent::OnHook);
    } else if (what == QStringLiteral("未接")) {
        ringing_.insert(channel, false);
        post(channel, BoxEvent::Missed);
    } else if (what == QStringLiteral("错误") || what.compare(QLatin1String("error"), Qt::CaseInsensitive) == 0) {
        post(channel, BoxEvent::Error, {}, 0);
    } else {
        // Any other second word is taken as the calling number, without checking its digits. It
        // gives a bell start, text "0", then the number.
        ringing_.insert(channel, true);
        post(channel, BoxEvent::Ringing, QStringLiteral("0"));
        post(channel, BoxEvent::Number, what);
    }
    ++seconds_;
    return true;
}

bool writeToneWave(const QString& file, int seconds, QString* error)
{
    // A negative length gives zero samples and a header-only file. For 3 s: 24000 samples and
    // 48000 data bytes.
    const quint32 samples = quint32(qMax(0, seconds)) * kSampleRate;
    const quint32 dataBytes = samples * 2;
    QByteArray wave;
    wave.reserve(int(44 + dataBytes));
    QDataStream out(&wave, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size excludes its own eight bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data chunk header.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVE", 4);
    out.writeRawData("fmt ", 4);
    // Chunk size 16, PCM, one channel, the rate, 16000 bytes per second, 2 bytes per frame, 16
    // bits.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kSampleRate) << quint32(kSampleRate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(std::lround(8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / kSampleRate)));

    // Written whole or not at all: a player never meets half a header.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(wave) != wave.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

std::optional<RecordingFile> claimRecordingFile(const QString& programDir, RecorderModel model, QString* error)
{
    QDir dir(programDir);
    if (!dir.mkpath(kFolder)) {
        if (error)
            *error = QStringLiteral("不能建立录音文件夹：%1").arg(dir.filePath(kFolder));
        return std::nullopt;
    }
    // The time keeps the names in the order the calls came; the random part
    // and the exclusive create keep them apart when two boxes, or two
    // stations sharing the folder, lift a handset in the same millisecond.
    // The program's clock counts whole seconds, so the stamp does too.
    const QString stamp = clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    // A name that already exists is retried with a new random part. Any other open failure ends
    // the claim, and after 16 collisions it gives up.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The 32-bit random value is written in hex and padded to eight digits, so keys have a
        // fixed length.
        const QString key =
            stamp + QLatin1Char('-') + QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
        const QString name = key + QStringLiteral(".wav");
        const QString path = dir.filePath(kFolder + QLatin1Char('/') + name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (f.exists())
                continue;
            if (error)
                *error = f.errorString();
            return std::nullopt;
        }
        // The empty file stays on disk and holds the name until the box overwrites it.
        f.close();
        // The H-type box keeps the name under the program folder with the
        // backslash of the stations this data comes from; the Q-type box
        // keeps the whole path.
        return RecordingFile{path, model == RecorderModel::H ? kFolder + QLatin1Char('\\') + name : path};
    }
    if (error)
        *error = QStringLiteral("不能为录音取得新的文件名");
    return std::nullopt;
}

} // namespace ts
