#include "calls/caller_id_box.h"

#include "calls/serial_modem.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace ts {

int boxTypeCode(const QString& boxType, int port)
{
    if (port < 1 || port > 4)
        return 0;
    int offset = 0;
    if (boxType == QStringLiteral("一路"))
        offset = 1;
    else if (boxType == QStringLiteral("二路"))
        offset = 2;
    else if (boxType == QStringLiteral("四路"))
        offset = 3;
    else
        return 0;
    return 3 * (port - 1) + offset;
}

void SimulatedCallerIdBox::setType(int code)
{
    type_ = code;
}

int SimulatedCallerIdBox::count()
{
    if (type_ < 1 || type_ > 12)
        return 0;
    static const int lines[] = {1, 2, 4};
    return lines[(type_ - 1) % 3];
}

int SimulatedCallerIdBox::receive(int channel, char buffer[17])
{
    for (qsizetype i = 0; i < pending_.size(); ++i) {
        if (pending_.at(i).channel != channel)
            continue;
        const Event e = pending_.takeAt(i);
        if (!e.number)
            return -1;
        // As the vendor's box does: the text fills at most 17 bytes, ended
        // by a zero byte only when it is shorter.
        std::memset(buffer, 0, 17);
        std::memcpy(buffer, e.number->constData(), std::min<size_t>(17, size_t(e.number->size())));
        return 1;
    }
    return 0;
}

void SimulatedCallerIdBox::ring(int line, const QString& number)
{
    pending_.append({line - 1, number.toLatin1()});
}

void SimulatedCallerIdBox::fail(int line)
{
    pending_.append({line - 1, std::nullopt});
}

bool SimulatedCallerIdBox::apply(const QString& scriptLine, QString* error)
{
    const QString text = scriptLine.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
        return true;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const int line = parts.value(0).toInt(&ok);
    if (parts.size() != 2 || !ok || line < 1) {
        if (error)
            *error = QStringLiteral("看不懂这一行：%1").arg(text);
        return false;
    }
    const QString what = parts.at(1);
    if (what == QStringLiteral("错误") || what.compare(QLatin1String("error"), Qt::CaseInsensitive) == 0)
        fail(line);
    else
        ring(line, what);
    return true;
}

CallerIdBoxPoller::CallerIdBoxPoller(CallerIdBox& box, QObject* parent, int intervalMs)
    : QObject(parent), box_(box)
{
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &CallerIdBoxPoller::poll);
}

bool CallerIdBoxPoller::start(const QString& boxType, int port)
{
    const int code = boxTypeCode(boxType, port);
    if (code == 0 || box_.init() == 0) {
        emit failed(QStringLiteral("发生错误，检查2路串口号码来电盒是否安装!"));
        return false;
    }
    box_.setType(code);
    lines_ = box_.count();
    timer_.start();
    return true;
}

void CallerIdBoxPoller::poll()
{
    lines_ = box_.count();
    for (int channel = 0; channel < lines_; ++channel) {
        char buffer[17] = {};
        const int r = box_.receive(channel, buffer);
        // A failing line must not keep the callers on the other lines
        // waiting: the rest are still read in this tick.
        if (r == -1 || r == 0)
            continue;
        QString n = QString::fromLatin1(buffer, qsizetype(strnlen(buffer, sizeof buffer))).trimmed();
        if (n.startsWith(QLatin1Char('0')))
            n.remove(0, 1);
        // The box hands over whatever its line brought; only a number the
        // modem path would take too opens a call form.
        if (isCallingNumber(n))
            emit number(n);
    }
}

} // namespace ts
