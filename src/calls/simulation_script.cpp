/*
 * Feeds a loaded file to the apply callback one line per timer tick. load() replaces the pending
 * lines and start() runs the timer. next() consumes lines until one is applied or none remain,
 * then stops the timer.
 */
#include "calls/simulation_script.h"

#include <QFile>

namespace ts {

SimulationScript::SimulationScript(Apply apply, QObject* parent, int intervalMs)
    : QObject(parent), apply_(std::move(apply))
{
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &SimulationScript::next);
}

bool SimulationScript::load(const QString& file, QString* error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Splits on LF only; the CR that a CRLF file leaves at the end of each line is removed later
    // by trimmed() in next().
    lines_ = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    return true;
}

void SimulationScript::next()
{
    // Skipped lines cost no tick, so blank or # lines before a command still let that command run
    // in the same tick.
    while (!lines_.isEmpty()) {
        const QString line = lines_.takeFirst().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString error;
        if (!apply_(line, &error))
            qWarning("%s", qPrintable(error));
        return;
    }
    timer_.stop();
}

} // namespace ts
