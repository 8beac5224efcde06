#include "calls/Ubofang.h"

#include "widgets/messages.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace ts {

RecordingPlayer::RecordingPlayer(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

RecordingPlayer::~RecordingPlayer() = default;

void RecordingPlayer::ensurePlayer()
{
    if (player_)
        return;
    // Made on first use: a station that never plays a call never starts
    // the sound system.
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
        // The player reports from its own events; the box waits for them to
        // finish.
        QPointer<QWidget> window = window_;
        QTimer::singleShot(0, this, [window, text] { Messages::instance().error(window, text); });
    });
}

void RecordingPlayer::play(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile()) {
        Messages::instance().error(window_, QStringLiteral("无法打开录音文件：%1").arg(file));
        return;
    }
    ensurePlayer();
    player_->stop();
    player_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    player_->play();
}

void RecordingPlayer::stop()
{
    if (player_)
        player_->stop();
}

} // namespace ts
