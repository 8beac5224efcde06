#pragma once

#include "calls/simulation_script.h"

#include "calls/recording_box.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

namespace ts {

// The program's side of a USB recording box: it hands each calling number
// on, names and starts a recording when the handset is lifted and stops it
// when the handset goes down, and tells what it sees in the box's own words.
//
// The H-type box is polled once a second; the Q-type box posts its events,
// which are answered as soon as the event that brought them is over.
class CallRecorder : public QObject {
    Q_OBJECT
public:
    CallRecorder(RecordingBox& box, RecorderModel model, const QString& programDir, QObject* parent = nullptr,
                 int pollMs = 1000);
    ~CallRecorder() override;

    // What each model says when its box does not open.
    static QString startFailure(RecorderModel model);

    // Opens the box for the line count picked at login. `record` false uses
    // the box for caller ID only. A box that does not open is reported
    // through failed() and nothing more happens.
    bool start(int channels, bool record = true);
    // 关闭设备 / 退出: stops every recording and closes the box.
    void stop();
    bool isStarted() const { return started_; }
    int channels() const { return channels_; }
    RecorderModel model() const { return model_; }
    RecordingBox& box() { return box_; }

    // Handles what the box has waiting (the poll timer and the box's
    // notification call it).
    void poll();

    // The format and flags the panel picked, for the recordings to come.
    void setRecordingOptions(const RecordingOptions& options) { options_ = options; }

    // 文件录音 / 停止录音 by hand on a line, under a new name.
    void recordByHand(int channel);
    void stopByHand(int channel);

    // The number last heard on a line (lines 1–4 only), and the name of the
    // line's last recording as it is stored.
    QString numberOn(int channel) const { return numbers_.value(channel); }
    QString lastRecording() const { return lastRecording_; }

signals:
    // A calling number, to go into the quick-entry box and to the call
    // arrival (an open window of the number is left as it is).
    void number(const QString& number);
    // A recording began on a line whose caller was heard: the name the
    // number's call window keeps. `number` is empty when the call was
    // answered before its number came.
    void recordingStarted(const QString& number, const QString& stored);
    void recordingStopped(const QString& stored);
    // A line for the device's message list or status box.
    void message(const QString& text);
    void failed(const QString& message);

private:
    void handleH(const BoxEvent& e);
    void handleQ(const BoxEvent& e);
    bool startRecording(int channel, QString* stored);
    void finishRecording(int channel);
    void remember(int channel, const QString& number);
    QString channelText(int channel, const QString& text) const;

    RecordingBox& box_;
    RecorderModel model_;
    QString programDir_;
    QTimer timer_;
    bool started_ = false;
    bool record_ = true;
    bool polling_ = false;
    bool pollQueued_ = false;
    int channels_ = 0;
    QHash<int, QString> numbers_;
    QHash<int, QString> recordings_;  // channel → file being written
    QString lastRecording_;
    RecordingOptions options_;
};

// Feeds a script to a simulated recording box one line a second, so a
// station without a box can be shown what a recorded call does.
class RecordingBoxScript : public SimulationScript {
public:
    RecordingBoxScript(SimulatedRecordingBox& box, QObject* parent = nullptr, int intervalMs = 1000)
        : SimulationScript([&box](const QString& line, QString* error) { return box.apply(line, error); }, parent,
                           intervalMs)
    {
    }
};

} // namespace ts
