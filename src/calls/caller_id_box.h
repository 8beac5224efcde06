#pragma once

#include "calls/simulation_script.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace ts {

// A USB caller-ID box with one, two or four telephone lines, seen through
// the calls its vendor library offers.
class CallerIdBox {
public:
    virtual ~CallerIdBox() = default;
    // 0 when the box or its driver is missing, anything else when ready.
    virtual int init() = 0;
    // The box type code (see boxTypeCode).
    virtual void setType(int code) = 0;
    // Lines to poll; below 1 means none.
    virtual int count() = 0;
    // -1: the device failed; 0: no number on this line (channel from 0);
    // anything else: a number was written to `buffer` as text, ended by a
    // zero byte or filling all 17 bytes.
    virtual int receive(int channel, char buffer[17]) = 0;
    virtual void reset() = 0;
};

// The code that tells the box how many lines it has and where it sits:
// "一路" 3(P−1)+1, "二路" 3(P−1)+2, "四路" 3(P−1)+3 for port P 1–4; 0 for
// any other type or port.
int boxTypeCode(const QString& boxType, int port);

// No box attached: it never starts.
class NoCallerIdBox : public CallerIdBox {
public:
    int init() override { return 0; }
    void setType(int) override {}
    int count() override { return 0; }
    int receive(int, char*) override { return 0; }
    void reset() override {}
};

// A box driven from code or from a script instead of a telephone line: what
// is put on a line is given out by the next receive() of that line.
//
// A script line reads "<line> <number>" (line 2 rings with that number:
// "2 13912345678") or "<line> 错误" / "<line> error" (the device fails when
// that line is read). Lines count from 1; empty lines and lines starting
// with "#" are skipped.
class SimulatedCallerIdBox : public CallerIdBox {
public:
    explicit SimulatedCallerIdBox(bool present = true) : present_(present) {}

    int init() override { return present_ ? 1 : 0; }
    void setType(int code) override;
    int count() override;
    int receive(int channel, char buffer[17]) override;
    void reset() override { pending_.clear(); }

    void ring(int line, const QString& number);
    void fail(int line);
    // One script line; false, with the reason, for a line it cannot read.
    bool apply(const QString& scriptLine, QString* error = nullptr);

    int typeCode() const { return type_; }

private:
    struct Event {
        int channel;
        std::optional<QByteArray> number;  // none: a device error
    };
    bool present_;
    int type_ = 0;
    QList<Event> pending_;
};

// Polls a box once a second (Timer1 of the receiver) and gives out the
// numbers it brings.
class CallerIdBoxPoller : public QObject {
    Q_OBJECT
public:
    CallerIdBoxPoller(CallerIdBox& box, QObject* parent = nullptr, int intervalMs = 1000);

    // Starts the box for the receiver type and port picked at login. A box
    // that does not start is reported through failed() and nothing is
    // polled.
    bool start(const QString& boxType, int port);
    bool isPolling() const { return timer_.isActive(); }
    int lines() const { return lines_; }

    // One tick of the timer.
    void poll();

signals:
    // The calling number, without the one leading "0" the box reports;
    // only text that passes isCallingNumber() (serial_modem.h).
    void number(const QString& number);
    void failed(const QString& message);

private:
    CallerIdBox& box_;
    QTimer timer_;
    int lines_ = 0;
};

// Feeds a script to a simulated box one line a second, so a station without
// a box can be shown what a call does.
class CallerIdScript : public SimulationScript {
public:
    CallerIdScript(SimulatedCallerIdBox& box, QObject* parent = nullptr, int intervalMs = 1000)
        : SimulationScript([&box](const QString& line, QString* error) { return box.apply(line, error); }, parent,
                           intervalMs)
    {
    }
};

} // namespace ts
