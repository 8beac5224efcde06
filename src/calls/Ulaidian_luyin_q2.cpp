/*
 * A hand-operated panel for the recording box behind CallRecorder. It opens and closes the device,
 * chooses a channel, records by hand, dials, refuses and flashes, plays a wave file on the line,
 * and sets the channel's switches and gains. Every button acts on the channel chosen in
 * channelBox_, and most do nothing until the recorder has started. The recorder's signals feed the
 * message list, the recording field and a deferred message box. readChannel copies the box's gains
 * and switches into the controls with their signals blocked, so showing a channel never writes
 * back to it.
 */
#include "calls/Ulaidian_luyin_q2.h"

#include "calls/call_recorder.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const char* const kFormats[] = {
    "BRI_WAV_FORMAT_DEFAULT (BRI_AUDIO_FORMAT_PCM8K16B)",
    "BRI_WAV_FORMAT_ALAW8K (8k/s)",
    "BRI_WAV_FORMAT_ULAW8K (8k/s)",
    "BRI_WAV_FORMAT_IMAADPCM8K4B (4k/s)",
    "BRI_WAV_FORMAT_PCM8K8B (8k/s)",
    "BRI_WAV_FORMAT_PCM8K16B (16k/s)",
    "BRI_WAV_FORMAT_MP38K8B (1.2k/s)",
    "BRI_WAV_FORMAT_MP38K16B( 2.4k/s)",
    "BRI_WAV_FORMAT_TM8K1B (1.5k/s)",
    "BRI_WAV_FORMAT_GSM6108K(2.2k/s)",
};

struct SwitchSpec {
    const char* caption;
    LineSwitch which;
};
// The order of kSwitches is also the order of switches_, which lets readChannel pair check box i
// with kSwitches[i].which.
const SwitchSpec kSwitches[] = {
    {"摘机/接听", LineSwitch::OffHook},
    {"断开电话机", LineSwitch::PhoneDisconnect},
    {"打开喇叭", LineSwitch::Speaker},
    {"打开线路声音到耳机", LineSwitch::LineToEarphone},
    {"播放的声音到耳机", LineSwitch::PlayToEarphone},
    {"打开mic声音到线路", LineSwitch::MicToLine},
};

} // namespace

TFlaidian_luyin_q2::TFlaidian_luyin_q2(CallRecorder& recorder, int channels, QWidget* parent)
    : Form(parent), recorder_(recorder), loginChannels_(channels)
{
    setObjectName(QStringLiteral("TFlaidian_luyin_q2"));
    setWindowTitle(str("CC301开发演示程序 1.1"));
    // The panel stands beside the board all day; it never holds the
    // operator back from the call windows.
    setWindowModality(Qt::NonModal);

    // Device and channel.
    auto* device = new QHBoxLayout;
    device->addWidget(makeButton(str("打开设备"), [this] { openDevice(); }, this));
    device->addWidget(makeButton(str("关闭设备"), [this] { closeDevice(); }, this));
    device->addWidget(new QLabel(str("通道"), this));
    channelBox_ = makeComboBox(str("通道"), this);
    fitWidthTo(channelBox_, str("通道16"));
    device->addWidget(channelBox_);
    device->addStretch();

    // Recording.
    auto* recordBox = new QGroupBox(str("录音"), this);
    auto* rg = new QGridLayout(recordBox);
    format_ = makeComboBox(str("录音格式"), recordBox);
    // The position in this list is what applyOptions hands the recorder as the format, so the
    // entries keep this order.
    for (const char* f : kFormats)
        format_->addItem(QString::fromLatin1(f));
    format_->setCurrentIndex(0);
    echo_ = makeCheckBox(str("回音抵消"), recordBox);
    autoGain_ = makeCheckBox(str("自动增益"), recordBox);
    recording_ = makeReadOnlyLineEdit(str("录音文件"), recordBox);
    rg->addWidget(new QLabel(str("录音格式"), recordBox), 0, 0);
    rg->addWidget(format_, 0, 1, 1, 3);
    rg->addWidget(echo_, 1, 1);
    rg->addWidget(autoGain_, 1, 2);
    rg->addWidget(new QLabel(str("录音文件"), recordBox), 2, 0);
    rg->addWidget(recording_, 2, 1, 1, 3);
    rg->addWidget(makeButton(str("文件录音"), [this] { record(); }, recordBox), 3, 1);
    rg->addWidget(makeButton(str("停止录音"), [this] { stopRecord(); }, recordBox), 3, 2);
    // Any change of format, echo cancelling or automatic gain is passed to the recorder at once.
    connect(format_, &QComboBox::currentIndexChanged, this, [this] { applyOptions(); });
    connect(echo_, &QCheckBox::toggled, this, [this] { applyOptions(); });
    connect(autoGain_, &QCheckBox::toggled, this, [this] { applyOptions(); });

    // The line: dialling, refusing, the hook, playing a file to the caller.
    auto* lineBox = new QGroupBox(str("线路"), this);
    auto* lg = new QGridLayout(lineBox);
    number_ = makeLineEdit(str("号码"), lineBox);
    file_ = makeLineEdit(str("语音文件"), lineBox);
    lg->addWidget(new QLabel(str("号码"), lineBox), 0, 0);
    lg->addWidget(number_, 0, 1);
    lg->addWidget(makeButton(str("拨号"), [this] { dial(); }, lineBox), 0, 2);
    lg->addWidget(makeButton(str("拒接来电"), [this] { refuse(); }, lineBox), 0, 3);
    lg->addWidget(makeButton(str("拍插簧"), [this] { flash(); }, lineBox), 0, 4);
    lg->addWidget(new QLabel(str("语音文件"), lineBox), 1, 0);
    lg->addWidget(file_, 1, 1);
    lg->addWidget(makeButton(str("选择"), [this] {
                      const QString f = QFileDialog::getOpenFileName(this, str("选择语音文件"), QString(),
                                                                     str("语音文件 (*.wav)"));
                      if (!f.isEmpty())
                          file_->setText(f);
                  }, lineBox), 1, 2);
    lg->addWidget(makeButton(str("播放文件"), [this] { playFile(); }, lineBox), 1, 3);
    lg->addWidget(makeButton(str("停止播放"), [this] { stopFile(); }, lineBox), 1, 4);

    // Switches and gains of the channel.
    auto* soundBox = new QGroupBox(str("声音"), this);
    auto* sg = new QGridLayout(soundBox);
    int i = 0;
    for (const SwitchSpec& s : kSwitches) {
        QCheckBox* box = makeCheckBox(str(s.caption), soundBox);
        const LineSwitch which = s.which;
        // Clicks reach the box only while the recorder runs. clicked, unlike toggled, does not
        // fire on setChecked.
        connect(box, &QCheckBox::clicked, this, [this, which](bool on) {
            if (recorder_.isStarted())
                recorder_.box().setSwitch(channel(), which, on);
        });
        switches_ << box;
        // Three boxes to a row: the fifth switch, i = 4, lands in row 1, column 1.
        sg->addWidget(box, i / 3, i % 3);
        ++i;
    }
    speakerSource_ = makeComboBox(str("喇叭声音"), soundBox);
    speakerSource_->addItems({str("播放的语音到喇叭"), str("线路语音到喇叭")});
    // activated fires only on the user's choice. Index 1, the line, turns SpeakerFromLine on, and
    // index 0 turns it off.
    connect(speakerSource_, &QComboBox::activated, this, [this](int index) {
        if (recorder_.isStarted())
            recorder_.box().setSwitch(channel(), LineSwitch::SpeakerFromLine, index == 1);
    });
    earGain_ = new QSpinBox(soundBox);
    earGain_->setObjectName(str("耳机增益"));
    earGain_->setRange(0, 15);
    micGain_ = new QSpinBox(soundBox);
    micGain_->setObjectName(str("麦克风增益"));
    micGain_->setRange(0, 7);
    // setGain's bool is false for the earphone (0 to 15) and true for the microphone (0 to 7), the
    // same way readChannel reads them back.
    connect(earGain_, &QSpinBox::valueChanged, this, [this](int v) {
        if (recorder_.isStarted())
            recorder_.box().setGain(channel(), false, v);
    });
    connect(micGain_, &QSpinBox::valueChanged, this, [this](int v) {
        if (recorder_.isStarted())
            recorder_.box().setGain(channel(), true, v);
    });
    sg->addWidget(new QLabel(str("喇叭声音"), soundBox), 2, 0);
    sg->addWidget(speakerSource_, 2, 1, 1, 2);
    sg->addWidget(new QLabel(str("耳机增益"), soundBox), 3, 0);
    sg->addWidget(earGain_, 3, 1);
    sg->addWidget(new QLabel(str("麦克风增益"), soundBox), 4, 0);
    sg->addWidget(micGain_, 4, 1);

    messages_ = new QListWidget(this);
    messages_->setObjectName(str("消息"));

    auto* controls = new QVBoxLayout;
    controls->addWidget(recordBox);
    controls->addWidget(lineBox);
    controls->addWidget(soundBox);
    controls->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(controls);
    body->addWidget(messages_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(device);
    layout->addLayout(body, 1);
    resize(900, 520);

    connect(&recorder_, &CallRecorder::message, this, &TFlaidian_luyin_q2::say);
    // When the recorder starts a recording, the field shows its stored name.
    connect(&recorder_, &CallRecorder::recordingStarted, this,
            [this](const QString&, const QString& stored) { recording_->setText(stored); });
    connect(&recorder_, &CallRecorder::failed, this, [this](const QString& text) {
        // Told once the click or start-up that found it is over.
        QPointer<TFlaidian_luyin_q2> self = this;
        // The QPointer guards the delayed call: if the panel has closed first, no box appears.
        QTimer::singleShot(0, this, [self, text] {
            if (self)
                Messages::instance().information(self, text);
        });
    });
    // Choosing another channel shows that channel's current settings.
    connect(channelBox_, &QComboBox::currentIndexChanged, this, [this] { readChannel(); });
}

int TFlaidian_luyin_q2::channel() const
{
    // An empty channel list gives index -1, which is read as channel 0.
    return qMax(0, channelBox_->currentIndex());
}

void TFlaidian_luyin_q2::say(const QString& text)
{
    messages_->addItem(text);
    messages_->setCurrentRow(messages_->count() - 1);
}

void TFlaidian_luyin_q2::applyOptions()
{
    recorder_.setRecordingOptions({format_->currentIndex(), echo_->isChecked(), autoGain_->isChecked()});
}

void TFlaidian_luyin_q2::readChannel()
{
    if (!recorder_.isStarted())
        return;
    RecordingBox& box = recorder_.box();
    const int c = channel();
    // Signals are blocked while filling; otherwise valueChanged would send the same gains back to
    // the box.
    const QSignalBlocker e(earGain_), m(micGain_);
    earGain_->setValue(box.gain(c, false));
    micGain_->setValue(box.gain(c, true));
    for (qsizetype i = 0; i < switches_.size(); ++i) {
        const QSignalBlocker b(switches_.at(i));
        switches_.at(i)->setChecked(box.switchOn(c, kSwitches[i].which));
    }
    speakerSource_->setCurrentIndex(box.switchOn(c, LineSwitch::SpeakerFromLine) ? 1 : 0);
}

void TFlaidian_luyin_q2::openDevice()
{
    // The list is cleared first, so a failed start leaves no channels to choose.
    channelBox_->clear();
    // Options are applied before start, so the recorder opens with the current format, echo and
    // gain settings.
    applyOptions();
    if (!recorder_.start(loginChannels_))
        return;
    // Filling the list with its signals blocked avoids a readChannel for each added item;
    // readChannel is called once at the end.
    const QSignalBlocker b(channelBox_);
    for (int c = 0; c < recorder_.channels(); ++c)
        channelBox_->addItem(str("通道%1").arg(c + 1));
    channelBox_->setCurrentIndex(0);
    readChannel();
}

void TFlaidian_luyin_q2::closeDevice()
{
    recorder_.stop();
    // After closing, channel() falls back to 0, and every action checks isStarted first.
    channelBox_->clear();
}

void TFlaidian_luyin_q2::record()
{
    if (!recorder_.isStarted())
        return;
    recorder_.recordByHand(channel());
    // The field shows the recorder's last file name as soon as recording starts.
    recording_->setText(recorder_.lastRecording());
}

void TFlaidian_luyin_q2::stopRecord()
{
    if (recorder_.isStarted())
        recorder_.stopByHand(channel());
}

void TFlaidian_luyin_q2::dial()
{
    if (!recorder_.isStarted())
        return;
    // Spaces at either end are trimmed before dialling.
    const QString n = number_->text().trimmed();
    if (n.isEmpty()) {
        Messages::instance().information(this, str("请输入号码,一个逗号可以延迟1秒"));
        return;
    }
    recorder_.box().dial(channel(), n);
}

void TFlaidian_luyin_q2::refuse()
{
    if (!recorder_.isStarted())
        return;
    // Refusing and flashing check the line state first, so the operator gets a message instead of
    // a call the box cannot apply.
    if (!recorder_.box().isRinging(channel())) {
        Messages::instance().information(this, str("没有来电，无效的拒接"));
        return;
    }
    recorder_.box().refuse(channel());
}

void TFlaidian_luyin_q2::flash()
{
    if (!recorder_.isStarted())
        return;
    if (!recorder_.box().isOffHook(channel())) {
        Messages::instance().information(this, str("没有摘机状态/PSTN空闲状态，无效的拍插簧"));
        return;
    }
    if (!recorder_.box().flash(channel()))
        Messages::instance().information(this, str("拍插簧失败"));
}

void TFlaidian_luyin_q2::playFile()
{
    if (!recorder_.isStarted())
        return;
    // The result of playOnLine decides which line goes into the message list.
    if (recorder_.box().playOnLine(channel(), file_->text()))
        say(str("开始播放文件"));
    else
        say(str("播放文件出错"));
}

void TFlaidian_luyin_q2::stopFile()
{
    if (!recorder_.isStarted())
        return;
    recorder_.box().stopPlaying(channel());
    say(str("停止播放"));
}

} // namespace ts
