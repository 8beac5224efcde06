#include "calls/call_recorder.h"

#include "calls/serial_modem.h"

#include <QFile>
#include <QStringList>
#include <QMetaObject>

namespace ts {

namespace {

// Lines past the fourth are not remembered: the boxes sold have at most four
// that ring with a number.
constexpr int kRememberedLines = 4;

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString qEventText(const BoxEvent& e)
{
    switch (e.type) {
    case BoxEvent::Ringing:
        return e.text == QStringLiteral("0") ? str("来电响铃开始") : str("来电响铃静音");
    case BoxEvent::Missed:
        return str("对方停止呼入产生一个未接电话 ");
    case BoxEvent::DialEnd:
        return str("拨号结束");
    case BoxEvent::PlayEnd:
        return str("播放文件结束");
    case 8:
        return str("多文件连播结束");
    case BoxEvent::Dtmf:
        return str("检测到DTMF按键:") + e.text;
    case BoxEvent::RemoteOffHook:
        return str("检测到对方摘机");
    case BoxEvent::RemoteOnHook:
        return str("检测到对方挂机");
    case BoxEvent::Busy:
        return str("检测到忙音信号/可能未通或者通话已结束");
    case BoxEvent::DialTone:
        return str("检测到拨号音");
    case BoxEvent::LocalDial:
        return str("本地话机拨号:") + e.text;
    case BoxEvent::RingBack:
        return str("检测到回铃音");
    case BoxEvent::FlashDone:
        return str("拍插簧完成");
    case BoxEvent::RefuseDone:
        return str("拒接完成");
    case BoxEvent::Error:
        switch (e.result) {
        case 0:
            return str("读取数据错误");
        case 1:
            return str("写入数据错误");
        case 3:
            return str("设备已经被拔掉");
        case 4:
            return str("序列号冲突");
        default:
            return str("未知错误");
        }
    default:
        return str("其它事件 id=%1 result=%2").arg(e.type).arg(e.result);
    }
}

} // namespace

CallRecorder::CallRecorder(RecordingBox& box, RecorderModel model, const QString& programDir, QObject* parent,
                           int pollMs)
    : QObject(parent), box_(box), model_(model), programDir_(programDir)
{
    timer_.setInterval(pollMs);
    connect(&timer_, &QTimer::timeout, this, &CallRecorder::poll);
}

CallRecorder::~CallRecorder()
{
    // A call still on the line when the program ends keeps what was said.
    // Nothing is announced any more: the windows that listen may be going
    // down around this recorder.
    blockSignals(true);
    box_.setNotify({});
    if (started_)
        stop();
}

QString CallRecorder::startFailure(RecorderModel model)
{
    return model == RecorderModel::H
               ? str("发生错误，检查USB电话录音盒是否安装!")
               : str("打开设备失败,请检查设备是否已经插入并安装了驱动,并且没有其它程序已经打开设备");
}

bool CallRecorder::start(int channels, bool record)
{
    if (started_)
        stop();
    record_ = record;
    // The Q-type box is closed before it is opened, in case another start
    // left it open.
    if (model_ == RecorderModel::Q)
        box_.close();
    if (!box_.open(channels)) {
        emit failed(startFailure(model_));
        return false;
    }
    started_ = true;
    channels_ = box_.channelCount();
    numbers_.clear();
    if (model_ == RecorderModel::H) {
        emit message(str("共%1线").arg(channels_));
        timer_.start();
        return true;
    }
    emit message(str("初始化设备成功,总共通道：%1").arg(channels_));
    for (int channel = 0; channel < channels_; ++channel)
        emit message(box_.describe(channel));
    emit message(str("初始化通道参数完成"));
    box_.setNotify([this] {
        // The box tells from inside its own work; the answer comes after it,
        // as a posted window message would.
        if (pollQueued_)
            return;
        pollQueued_ = true;
        QMetaObject::invokeMethod(this, [this] {
            pollQueued_ = false;
            poll();
        }, Qt::QueuedConnection);
    });
    return true;
}

void CallRecorder::stop()
{
    timer_.stop();
    box_.setNotify({});
    for (int channel : recordings_.keys())
        finishRecording(channel);
    box_.close();
    started_ = false;
    if (model_ == RecorderModel::Q)
        emit message(str("设备已关闭"));
}

void CallRecorder::poll()
{
    // A slot connected to what is emitted here may run the event loop (a
    // window opens); the events it lets in wait for this round to end.
    if (polling_ || !started_)
        return;
    polling_ = true;
    struct Done {
        bool& polling;
        ~Done() { polling = false; }
    } done{polling_};
    while (started_) {
        const std::optional<BoxEvent> e = box_.nextEvent();
        if (!e)
            break;
        if (model_ == RecorderModel::Q) {
            handleQ(*e);
            continue;
        }
        if (e->type == BoxEvent::Error) {
            // The rest of the lines are read at the next second.
            emit message(str("检查USB电话录音盒是否安装!"));
            break;
        }
        handleH(*e);
    }
}

QString CallRecorder::channelText(int channel, const QString& text) const
{
    if (model_ == RecorderModel::H)
        return str("线%1:%2").arg(channel).arg(text);
    return str("通道%1: %2").arg(channel + 1).arg(text);
}

void CallRecorder::remember(int channel, const QString& number)
{
    if (channel >= 0 && channel < kRememberedLines)
        numbers_.insert(channel, number);
}

void CallRecorder::handleH(const BoxEvent& e)
{
    const bool recording = recordings_.contains(e.channel);
    switch (e.type) {
    case BoxEvent::Number: {
        emit message(channelText(e.channel, e.text));
        QString n = e.text.trimmed();
        if (n.startsWith(QLatin1Char('0')))
            n.remove(0, 1);
        remember(e.channel, n);
        // Whatever the line brought is shown; only a number opens a call.
        if (isCallingNumber(n))
            emit number(n);
        break;
    }
    case BoxEvent::OffHook: {
        if (!record_ || recording)
            break;
        emit message(channelText(e.channel, str("电话摘机!")));
        QString stored;
        if (!startRecording(e.channel, &stored)) {
            emit message(str("文件录音出错!"));
            break;
        }
        emit recordingStarted(numbers_.value(e.channel), stored);
        emit message(channelText(e.channel, str("正在录音...")));
        break;
    }
    case BoxEvent::Dtmf:
        if (recording)
            emit message(channelText(e.channel, e.text));
        break;
    case BoxEvent::RecordingEnded:
        // The box's file is full: it stops here, the line stays busy until
        // the handset goes down.
        if (recording)
            box_.stopRecording(e.channel);
        break;
    case BoxEvent::OnHook:
        if (!recording)
            break;
        finishRecording(e.channel);
        emit message(channelText(e.channel, str(" 电话挂机,停止录音!")));
        break;
    default:
        break;
    }
}

void CallRecorder::handleQ(const BoxEvent& e)
{
    switch (e.type) {
    case BoxEvent::OffHook: {
        emit message(channelText(e.channel, str("本地话机摘机")));
        // Each line records its own call, so two callers on two lines keep
        // two recordings.
        QString stored;
        if (startRecording(e.channel, &stored)) {
            emit message(str("通道%1开始文件录音").arg(e.channel + 1));
            emit recordingStarted(numbers_.value(e.channel), stored);
        } else {
            emit message(str("通道%1文件录音出错").arg(e.channel + 1));
        }
        break;
    }
    case BoxEvent::OnHook:
        emit message(channelText(e.channel, str("本地话机挂机")));
        if (recordings_.contains(e.channel)) {
            finishRecording(e.channel);
            emit message(channelText(e.channel, str("停止")));
        }
        break;
    case BoxEvent::Number:
        emit message(channelText(e.channel, str("获取到来电号码 ") + e.text));
        remember(e.channel, e.text.trimmed());
        if (isCallingNumber(e.text.trimmed()))
            emit number(e.text.trimmed());
        break;
    default:
        emit message(channelText(e.channel, qEventText(e)));
        break;
    }
}

void CallRecorder::recordByHand(int channel)
{
    QString stored;
    if (startRecording(channel, &stored))
        emit message(str("通道%1开始文件录音").arg(channel + 1));
    else
        emit message(str("通道%1文件录音出错").arg(channel + 1));
}

void CallRecorder::stopByHand(int channel)
{
    if (!recordings_.contains(channel))
        return;
    finishRecording(channel);
    emit message(channelText(channel, str("停止")));
}

bool CallRecorder::startRecording(int channel, QString* stored)
{
    if (recordings_.contains(channel)) {
        finishRecording(channel);
        emit message(channelText(channel, str("停止")));
    }
    QString error;
    const std::optional<RecordingFile> file = claimRecordingFile(programDir_, model_, &error);
    if (!file) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    if (!box_.startRecording(channel, file->path, options_)) {
        // No recording: the name is not handed on, and its place is freed.
        QFile::remove(file->path);
        return false;
    }
    recordings_.insert(channel, file->stored);
    lastRecording_ = file->stored;
    *stored = file->stored;
    return true;
}

void CallRecorder::finishRecording(int channel)
{
    const QString stored = recordings_.take(channel);
    box_.stopRecording(channel);
    emit recordingStopped(stored);
}

} // namespace ts
