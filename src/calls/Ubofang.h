#pragma once

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;
class QWidget;

namespace ts {

// The program's one player of recorded calls, shared by the call log and the
// board. A file it cannot play is told to the operator with the player's own
// reason.
class RecordingPlayer : public QObject {
    Q_OBJECT
public:
    // Messages about files it cannot play appear over `window`.
    explicit RecordingPlayer(QWidget* window, QObject* parent = nullptr);
    ~RecordingPlayer() override;

    void play(const QString& file);
    void stop();

private:
    void ensurePlayer();

    QWidget* window_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
};

} // namespace ts
