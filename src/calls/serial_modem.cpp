#include "calls/serial_modem.h"

#include "session/clock.h"
#include "storage/dates.h"
#include "storage/settings_files.h"

#include <QRegularExpression>
#include <QSerialPort>

#include <algorithm>
#include <array>

namespace ts {

namespace {

struct ProbeStep {
    const char* command;  // sent with a carriage return
    const char* sending;  // log line when it goes out
    const char* received; // log line when something comes back
    const char* giveUp;   // log line when nothing fit (the last step gives up)
};

const std::array<ProbeStep, 5> kSteps{{
    {"at+vcid=1", "发送at+vcid=1来进行测试", "以第一种方式接收到信息：", "第一种请求未收到合适的返回，开始第2种请求"},
    {"at#cid=1", "发送at#cid=1来进行测试", "以第二种方式接收到信息：", "第2种请求未收到合适的返回，开始第3种请求"},
    {"at%ccid=1", "发送at%ccid=1来进行测试", "以第3种方式接收到信息：", "第3种请求未收到合适的返回，开始第4种请求"},
    {"at#cc1", "发送at#cc1来进行测试", "以第4种方式接收到信息：", "第4种请求未收到合适的返回，开始第5种请求"},
    {"at*id1", "发送at*id1来进行测试", "以第5种方式接收到信息：", "第5种命令仍然无效"},
}};

const QStringList& reportStarts()
{
    static const QStringList starts{QStringLiteral("RING"), QStringLiteral("DATE"), QStringLiteral("TIME"),
                                    QStringLiteral("NMBR"), QStringLiteral("NAME")};
    return starts;
}

QString now()
{
    return dbDateTime(clock::now());
}

} // namespace

bool isCallingNumber(const QString& number)
{
    const QString digits = number.startsWith(QLatin1Char('+')) ? number.mid(1) : number;
    if (digits.isEmpty() || digits.size() > kLongestCallingNumber)
        return false;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QStringList CallerIdParser::feed(const QByteArray& chunk)
{
    QStringList numbers;
    // A chunk of line ends alone is kept: the end of the number line may
    // come on its own, and without it the next report would run into it.
    buffer_ += QString::fromLatin1(chunk);
    const QStringView text(buffer_);
    auto reportStartsAt = [&](qsizetype i) {
        for (const QString& start : reportStarts())
            if (text.sliced(i).startsWith(start))
                return true;
        return false;
    };
    // Everything before `done` is read or dropped. Each round looks at no
    // more than one line's length past a "B" and moves `done` past what it
    // looked at, so a chunk costs time in proportion to its length.
    qsizetype done = 0;
    for (;;) {
        const qsizetype b = buffer_.indexOf(QLatin1Char('B'), done);
        if (b < 0) {
            // Without a "B" nothing in the buffer can become part of a number.
            done = buffer_.size();
            break;
        }
        done = b;  // the "B" opens the number line; its "R" follows
        const qsizetype scanEnd = std::min(buffer_.size(), b + kLongestLine + 1);
        qsizetype lineEnd = -1;
        qsizetype restart = -1;
        for (qsizetype i = b + 1; i < scanEnd && lineEnd < 0 && restart < 0; ++i) {
            if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n'))
                lineEnd = i;
            // A new report inside the number line: the caller before hung
            // up half-way and this text belongs to the next call.
            else if (i >= b + 2 && reportStartsAt(i))
                restart = i;
        }
        if (restart >= 0) {
            done = restart;
            continue;
        }
        if (buffer_.size() - 1 - b < 18)
            break;
        if (lineEnd < 0) {
            if (scanEnd - b <= kLongestLine)
                break;  // the line may still end in the next chunk
            // Longer than any report's line: noise. Its last characters
            // stay, for they may begin the next report.
            done = scanEnd - 3;
            continue;
        }
        QString n = buffer_.mid(b + 2, std::max<qsizetype>(0, lineEnd - b - 2)).trimmed();
        n.remove(QLatin1Char('='));
        n.remove(QLatin1Char(' '));
        n = n.trimmed();
        const qsizetype r = n.indexOf(QLatin1Char('R'));
        if (r >= 0)
            n = n.left(r).trimmed();
        done = lineEnd;
        if (n.isEmpty() || isCallingNumber(n))
            numbers << n;
    }
    buffer_.remove(0, done);
    return numbers;
}

QString serialDevicePath(const QString& programDir, int port)
{
    return readSetting(programDir, kStationFile, QStringLiteral("COM%1").arg(port), valueKey(),
                       QStringLiteral("/dev/ttyS%1").arg(port - 1));
}

SerialModem::SerialModem(QObject* parent) : SerialModem(Timing{}, parent) {}

SerialModem::SerialModem(Timing timing, QObject* parent)
    : QObject(parent), timing_(timing), port_(new QSerialPort(this))
{
    commandTimer_.setSingleShot(true);
    commandTimer_.setInterval(timing_.commandDelayMs);
    watchdog_.setInterval(timing_.watchdogMs);
    connect(&commandTimer_, &QTimer::timeout, this, &SerialModem::sendCommand);
    connect(&watchdog_, &QTimer::timeout, this, &SerialModem::commandUnanswered);
    connect(port_, &QSerialPort::readyRead, this, &SerialModem::received);
}

SerialModem::~SerialModem() = default;

QString SerialModem::probingMode()
{
    return QStringLiteral("请求猫");
}

QString SerialModem::waitingMode()
{
    return QStringLiteral("等待来电");
}

bool SerialModem::open(const QString& device)
{
    if (port_->isOpen())
        return true;
    port_->setPortName(device);
    port_->setBaudRate(QSerialPort::Baud9600);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!port_->open(QIODevice::ReadWrite)) {
        addLog(QStringLiteral("打开%1失败：%2").arg(device, port_->errorString()));
        emit failed(QStringLiteral("未找到来电显示设备！！"));
        return false;
    }
    port_->clear(QSerialPort::Input);
    // A line without modem control lines (a pseudo-terminal, some adapters)
    // refuses DTR and RTS; the modem may still talk, so the probe decides.
    if (!port_->setDataTerminalReady(true) || !port_->setRequestToSend(true))
        addLog(QStringLiteral("DTR/RTS未能打开：%1").arg(port_->errorString()));
    port_->clearError();
    addLog(QStringLiteral("版本号：2011.03.08.00.00开始检测来电显示设备") + now());
    step_ = 1;
    commandTimer_.start();
    return true;
}

void SerialModem::sendCommand()
{
    if (ended_ || step_ < 1)
        return;
    const ProbeStep& s = kSteps.at(step_ - 1);
    mode_ = probingMode();
    addLog(QString::fromUtf8(s.sending) + now());
    emit status(QString::fromUtf8(s.sending));
    // Whatever an earlier command brought back is not this command's answer.
    reply_.clear();
    port_->write(QByteArray(s.command) + '\r');
    // A modem that never answers must still be given up on.
    if (!watchdog_.isActive())
        watchdog_.start();
}

void SerialModem::commandUnanswered()
{
    if (mode_ != probingMode() || ended_)
        return;
    const ProbeStep& s = kSteps.at(step_ - 1);
    addLog(QString::fromUtf8(s.giveUp));
    emit status(QString::fromUtf8(s.giveUp));
    if (step_ < int(kSteps.size())) {
        ++step_;
        commandTimer_.start();
        return;
    }
    ended_ = true;
    watchdog_.stop();
    commandTimer_.stop();
    emit failed(QStringLiteral("该设置不支持来电显示或者软件不支持，如有疑问，请联系软件开发商。"));
}

bool SerialModem::replyAccepted() const
{
    // The modem echoes what it is sent and says ERROR to a command it does
    // not know: only its own OK means the command took.
    const QStringList lines = reply_.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (line.trimmed().compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void SerialModem::received()
{
    const QByteArray chunk = port_->readAll();
    if (ended_)
        return;
    if (mode_ == probingMode()) {
        if (!watchdog_.isActive())
            watchdog_.start();
        reply_ += QString::fromLatin1(chunk);
        addLog(QString::fromUtf8(kSteps.at(step_ - 1).received) + reply_ + now());
        if (!replyAccepted())
            return;
        mode_ = waitingMode();
        watchdog_.stop();
        commandTimer_.stop();
        callerId_.clear();
        reply_.clear();
        emit status(mode_);
    }
    if (mode_ == waitingMode())
        readCallerId(chunk);
}

void SerialModem::readCallerId(const QByteArray& chunk)
{
    for (const QString& n : callerId_.feed(chunk))
        emit number(n);
}

void SerialModem::addLog(const QString& line)
{
    log_ << line;
    // The log is for looking into a modem that misbehaves, not a record.
    if (log_.size() > 200)
        log_.removeFirst();
}

} // namespace ts
