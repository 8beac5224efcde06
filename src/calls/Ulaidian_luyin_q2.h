#pragma once

#include "widgets/form_registry.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace ts {

class CallRecorder;

// "CC301开发演示程序 1.1": the small control panel of the Q-type recording
// box. It lists what the box reports, shows the current recording's name,
// and offers the box's manual controls on the chosen channel.
class TFlaidian_luyin_q2 : public Form {
    Q_OBJECT
public:
    // `channels` is the line count picked at login.
    TFlaidian_luyin_q2(CallRecorder& recorder, int channels, QWidget* parent = nullptr);

    QListWidget* messageList() const { return messages_; }

    void openDevice();   // 打开设备
    void closeDevice();  // 关闭设备
    void record();       // 文件录音
    void stopRecord();   // 停止录音
    void dial();         // 拨号
    void refuse();       // 拒接来电
    void flash();        // 拍插簧
    void playFile();     // 播放文件
    void stopFile();     // 停止播放

private:
    int channel() const;
    void say(const QString& text);
    void readChannel();
    void applyOptions();

    CallRecorder& recorder_;
    int loginChannels_;
    QListWidget* messages_;
    QComboBox* channelBox_;
    QComboBox* format_;
    QCheckBox* echo_;
    QCheckBox* autoGain_;
    QLineEdit* recording_;
    QLineEdit* number_;
    QLineEdit* file_;
    QComboBox* speakerSource_;
    QSpinBox* earGain_;
    QSpinBox* micGain_;
    QList<QCheckBox*> switches_;
};

} // namespace ts
