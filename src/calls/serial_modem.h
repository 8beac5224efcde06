#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QSerialPort;

namespace ts {

// Picks the calling numbers out of what a caller-ID modem prints after it
// was switched to caller-ID presentation: a report of lines such as
// "RING", "DATE = 1212", "TIME = 2034", "NMBR = 13912345678". The number is
// what follows the first "B" (of "NMBR") once at least 18 characters stand
// after it, without "=" and spaces, up to the first "R" (of the next RING).
//
// A caller who hangs up half-way leaves a report that never completes; the
// next report must not be read as its continuation, so a new report start
// inside an unfinished number line drops the old text, and the buffer is
// kept short while no number is in sight. A number line longer than any
// report's line is noise and dropped. Reading takes time in proportion to
// what was read, whatever the modem sends.
class CallerIdParser {
public:
    // Takes the next chunk the port delivered; gives the numbers it
    // completed, in order. An empty number stands for a report without one
    // (the modem had nothing to show): the caller clears what it shows.
    QStringList feed(const QByteArray& chunk);
    void clear() { buffer_.clear(); }
    const QString& buffer() const { return buffer_; }

    // The longest line a report has: "NMBR = " and a number, a date, a
    // name, with room to spare.
    static constexpr int kLongestLine = 80;
    // What the buffer may hold while waiting for a number.
    static constexpr int kMaxBuffer = kLongestLine + 1;

private:
    QString buffer_;
};

// A number is digits only, after an optional leading "+", and no longer
// than a telephone number gets (fifteen digits, with room for a trunk
// prefix); anything else the modem or the box prints where a number stands
// ("P", "O", noise) is not a number.
inline constexpr int kLongestCallingNumber = 20;
bool isCallingNumber(const QString& number);

// The device that stands for serial port `port` (1–20, as picked at login):
// shezhi.ini, section "COM<port>", key 值; "/dev/ttyS<port-1>" when unset.
QString serialDevicePath(const QString& programDir, int port);

// The caller-ID modem on a serial port: opens it, finds out by trying five
// AT commands in turn which one switches the modem to caller-ID
// presentation, then reads the calling numbers.
class SerialModem : public QObject {
    Q_OBJECT
public:
    // The pause before each command is sent, and how long the modem is given
    // to answer before the next command is tried.
    struct Timing {
        int commandDelayMs = 1000;
        int watchdogMs = 3000;
    };

    explicit SerialModem(QObject* parent = nullptr);
    SerialModem(Timing timing, QObject* parent);
    ~SerialModem() override;

    // Opens the device at 9600 baud, no parity, 8 data bits, 1 stop bit,
    // with DTR and RTS on, and starts the probe. A device that cannot be
    // opened is reported through failed() and false.
    bool open(const QString& device);

    static QString probingMode();  // 请求猫
    static QString waitingMode();  // 等待来电

    QString mode() const { return mode_; }
    int step() const { return step_; }
    bool probeEnded() const { return ended_; }
    // The diagnostic log: never shown, kept for whoever looks into a modem
    // that does not work.
    const QStringList& log() const { return log_; }

signals:
    void number(const QString& number);
    void status(const QString& text);
    void failed(const QString& message);

private:
    void sendCommand();       // Timer1lu
    void commandUnanswered(); // Timerjianshi
    void received();          // a port event
    void readCallerId(const QByteArray& chunk);
    void addLog(const QString& line);
    bool replyAccepted() const;

    Timing timing_;
    QSerialPort* port_;
    QTimer commandTimer_;
    QTimer watchdog_;
    QString mode_;
    int step_ = 0;
    bool ended_ = false;
    QString reply_;
    CallerIdParser callerId_;
    QStringList log_;
};

} // namespace ts
