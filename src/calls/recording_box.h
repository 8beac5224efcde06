#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ts {

// The two USB telephone boxes that record calls. They keep the recording's
// name differently: the H-type box a name under the program folder, the
// Q-type box (model CC301) the whole path.
enum class RecorderModel { H, Q };

// Something that happened on a line of a recording box.
struct BoxEvent {
    enum Type {
        OffHook = 1,       // the station's handset was lifted
        OnHook = 2,        // and put down again
        Ringing = 3,       // text "0": the bell starts, anything else: it stops
        Number = 4,        // text: the calling number
        Missed = 5,        // the caller gave up before anyone answered
        DialEnd = 6,
        PlayEnd = 7,
        Dtmf = 15,         // text: the keys the caller pressed
        RemoteOffHook = 16,
        RemoteOnHook = 17,
        Busy = 18,
        DialTone = 19,
        LocalDial = 20,    // text: the digits dialled on the handset
        RingBack = 21,
        FlashDone = 24,
        RefuseDone = 25,
        RecordingEnded = 100,  // the box stopped a recording itself (full)
        Error = 199,       // result: 0 read, 1 write, 3 unplugged, 4 serial clash
    };
    int channel = 0;  // from 0
    int type = 0;     // a Type, or a code the box sends that the program does not know
    QString text;
    int result = 0;
};

// How the Q-type box writes a recording: the format's position in the
// panel's list (0 = the box's default, 8 kHz 16-bit PCM), echo cancelling
// and automatic gain.
struct RecordingOptions {
    int format = 0;
    bool echoCancel = false;
    bool autoGain = false;
};

// Switches of a line that the Q-type box offers on its panel.
enum class LineSwitch { OffHook, PhoneDisconnect, Speaker, LineToEarphone, PlayToEarphone, MicToLine, SpeakerFromLine };

// A USB recording box, seen through what its vendor library offers. The
// vendor's box writes the sound file itself; the program only names it.
class RecordingBox {
public:
    virtual ~RecordingBox() = default;

    // Opens the box for the line count picked at login; false when the box
    // or its driver is missing, or another program holds it.
    virtual bool open(int channels) = 0;
    virtual void close() = 0;
    virtual int channelCount() const = 0;
    // The line's description as the box reports it (ids and module flags).
    virtual QString describe(int channel) const = 0;

    // Starts writing the line's sound to `file` (a whole path); false when
    // the box could not.
    virtual bool startRecording(int channel, const QString& file, const RecordingOptions& options = {}) = 0;
    virtual void stopRecording(int channel) = 0;
    virtual bool isRecording(int channel) const = 0;

    // The next thing that happened on any line, in the order it happened.
    virtual std::optional<BoxEvent> nextEvent() = 0;
    // Called when events are waiting, so a box that posts its events (the
    // Q-type box) is answered at once instead of at the next poll.
    void setNotify(std::function<void()> notify) { notify_ = std::move(notify); }

    // The panel's manual controls of the Q-type box.
    virtual bool isOffHook(int channel) const = 0;
    virtual bool isRinging(int channel) const = 0;
    virtual void dial(int channel, const QString& number) = 0;
    virtual void refuse(int channel) = 0;
    virtual bool flash(int channel) = 0;
    virtual bool playOnLine(int channel, const QString& file) = 0;
    virtual void stopPlaying(int channel) = 0;
    virtual void setSwitch(int channel, LineSwitch what, bool on) = 0;
    virtual bool switchOn(int channel, LineSwitch what) const = 0;
    virtual int gain(int channel, bool microphone) const = 0;
    virtual void setGain(int channel, bool microphone, int value) = 0;

protected:
    void notify()
    {
        if (notify_)
            notify_();
    }

private:
    std::function<void()> notify_;
};

// No recording box attached: it never opens.
class NoRecordingBox : public RecordingBox {
public:
    bool open(int) override { return false; }
    void close() override {}
    int channelCount() const override { return 0; }
    QString describe(int) const override { return {}; }
    bool startRecording(int, const QString&, const RecordingOptions&) override { return false; }
    void stopRecording(int) override {}
    bool isRecording(int) const override { return false; }
    std::optional<BoxEvent> nextEvent() override { return std::nullopt; }
    bool isOffHook(int) const override { return false; }
    bool isRinging(int) const override { return false; }
    void dial(int, const QString&) override {}
    void refuse(int) override {}
    bool flash(int) override { return false; }
    bool playOnLine(int, const QString&) override { return false; }
    void stopPlaying(int) override {}
    void setSwitch(int, LineSwitch, bool) override {}
    bool switchOn(int, LineSwitch) const override { return false; }
    int gain(int, bool) const override { return 0; }
    void setGain(int, bool, int) override {}
};

// A recording box driven from code or a script instead of a telephone line.
// It records a steady tone, as long as the call lasted in script seconds,
// into a real 8 kHz 16-bit mono wave file.
//
// A script line is one second of the telephone's life:
//   "<line> <number>"  the line rings with that number ("1 13912345678")
//   "<line> 摘机"       the station lifts the handset on that line
//   "<line> 挂机"       and puts it down
//   "<line> 按键 <digits>"  the caller presses keys
//   "<line> 未接"       the caller gives up before an answer
//   "<line> 错误"       the box fails when that line is read
//   "等待"              nothing happens this second
// Lines count from 1; empty lines and lines starting with "#" are skipped and
// take no time.
class SimulatedRecordingBox : public RecordingBox {
public:
    explicit SimulatedRecordingBox(bool present = true) : present_(present) {}

    bool open(int channels) override;
    void close() override;
    int channelCount() const override { return channels_; }
    QString describe(int channel) const override;
    // Every format is written as the default one: the tone is for playing
    // back, not for judging a codec.
    bool startRecording(int channel, const QString& file, const RecordingOptions& options = {}) override;
    const RecordingOptions& lastOptions() const { return lastOptions_; }
    void stopRecording(int channel) override;
    bool isRecording(int channel) const override { return recordings_.contains(channel); }
    std::optional<BoxEvent> nextEvent() override;
    bool isOffHook(int channel) const override { return offHook_.value(channel); }
    bool isRinging(int channel) const override { return ringing_.value(channel); }
    void dial(int channel, const QString& number) override;
    void refuse(int channel) override;
    bool flash(int channel) override;
    bool playOnLine(int channel, const QString& file) override;
    void stopPlaying(int channel) override;
    void setSwitch(int channel, LineSwitch what, bool on) override;
    bool switchOn(int channel, LineSwitch what) const override;
    int gain(int channel, bool microphone) const override;
    void setGain(int channel, bool microphone, int value) override;

    // One script line; false, with the reason, for a line it cannot read.
    bool apply(const QString& scriptLine, QString* error = nullptr);
    // Seconds since the box opened, by the script's clock.
    int seconds() const { return seconds_; }
    // What was dialled on each line, for the one who watches the box.
    const QStringList& dialled() const { return dialled_; }

private:
    void post(int channel, int type, const QString& text = {}, int result = 0);

    bool present_;
    bool opened_ = false;
    int channels_ = 0;
    int seconds_ = 0;
    QList<BoxEvent> pending_;
    QHash<int, bool> offHook_;
    QHash<int, bool> ringing_;
    struct Running {
        QString file;
        int startedAt;
    };
    QHash<int, Running> recordings_;
    QHash<int, int> switches_;  // bit per LineSwitch
    QHash<int, int> micGain_;
    QHash<int, int> earGain_;
    QStringList dialled_;
    RecordingOptions lastOptions_;
};

// Writes `seconds` of a steady 440 Hz tone as an 8 kHz 16-bit mono PCM wave
// file, the box's default format; false with the reason when it cannot.
bool writeToneWave(const QString& file, int seconds, QString* error = nullptr);

// A new recording's file, claimed on disk so that no other box, and no other
// station writing the same folder, is handed the same name.
struct RecordingFile {
    QString path;    // the whole path the box writes
    QString stored;  // what the call's window keeps: relative for H, whole for Q
};

// Claims "录音文件/<key>.wav" under the program folder (creating the folder).
// The key is the time to the millisecond followed by a random part; the
// file is created exclusively, so even two claims in one millisecond get two
// names. Empty when the folder cannot be written, with the reason.
std::optional<RecordingFile> claimRecordingFile(const QString& programDir, RecorderModel model,
                                                 QString* error = nullptr);

} // namespace ts
