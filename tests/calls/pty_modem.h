/*
 * A fake modem for serial tests. It opens a pseudo-terminal pair and sets the terminal end raw, so
 * bytes pass through unchanged. A socket notifier watches the controlling end; bytes that arrive
 * there are gathered, cut into commands at each carriage return, recorded in order and answered
 * through the installed callback, whose reply send writes back. Tests pass device() to the code
 * under test and check commands() afterwards. If openpty fails, isOpen() is false and nothing else
 * is set up.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

namespace ts::test {

// The modem end of a pseudo-terminal pair: the program opens the other end
// as its serial port. Each command the program sends (a line ended by a
// carriage return) is answered by `answer`, given the command and how many
// came before it.
class PtyModem : public QObject {
public:
    using Answer = std::function<QByteArray(const QByteArray& command, int index)>;

    PtyModem()
    {
        char name[256] = {};
        // On failure both descriptors stay -1, device_ stays empty and no notifier is made.
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
            return;
        device_ = QString::fromLocal8Bit(name);
        termios t{};
        tcgetattr(slave_, &t);
        // Raw mode stops the line discipline from echoing, translating returns or holding back
        // lines, so the program reads exactly what send writes.
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        // Non-blocking, so the read loop in readCommands ends once the data is drained instead of
        // waiting.
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { readCommands(); });
    }
    ~PtyModem() override
    {
        // Deleted before its descriptor is closed, so it never watches a closed descriptor.
        delete notifier_;
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
    }

    bool isOpen() const { return master_ >= 0; }
    QString device() const { return device_; }
    void setAnswer(Answer a) { answer_ = std::move(a); }
    const QList<QByteArray>& commands() const { return commands_; }

    void send(const QByteArray& data)
    {
        qsizetype done = 0;
        while (done < data.size()) {
            // Loops because write may take only part of the data; a zero or failed write fails the
            // calling test and returns.
            const ssize_t n = ::write(master_, data.constData() + done, size_t(data.size() - done));
            ASSERT_GT(n, 0);
            done += n;
        }
    }

private:
    void readCommands()
    {
        char buf[256];
        ssize_t n;
        while ((n = ::read(master_, buf, sizeof buf)) > 0)
            pending_.append(buf, n);
        qsizetype cr;
        // The carriage return is dropped. A tail without one waits in pending_: "at#cid=1\rat"
        // records "at#cid=1" and keeps "at".
        while ((cr = pending_.indexOf('\r')) >= 0) {
            const QByteArray command = pending_.left(cr);
            pending_.remove(0, cr + 1);
            commands_ << command;
            if (answer_)
                send(answer_(command, int(commands_.size()) - 1));
        }
    }

    int master_ = -1;
    int slave_ = -1;
    QString device_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray pending_;
    QList<QByteArray> commands_;
    Answer answer_;
};

} // namespace ts::test
