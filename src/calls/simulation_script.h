#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace ts {

// Plays a simulation file into a simulated box, one line a tick: the
// caller-ID box and the recording box read the same kind of file. Empty
// lines and lines starting with "#" are skipped; a line the box does not
// understand is warned about and the next tick goes on.
class SimulationScript : public QObject {
    Q_OBJECT
public:
    using Apply = std::function<bool(const QString& line, QString* error)>;

    SimulationScript(Apply apply, QObject* parent = nullptr, int intervalMs = 1000);
    // False, with the reason, when the file cannot be read.
    bool load(const QString& file, QString* error);
    void start() { timer_.start(); }

private:
    void next();

    Apply apply_;
    QTimer timer_;
    QStringList lines_;
};

} // namespace ts
