#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace ts::test {

// A real HTTP server on 127.0.0.1 that plays an SMS gateway for the tests:
// it answers each GET with the page it is given, or answers late, never,
// with bytes that are no HTTP at all, or is not there (connection refused).
class HttpGateway : public QObject {
public:
    enum class Mode {
        Answer,   // status and page at once
        Late,     // the page after `lateMs`
        Silent,   // reads the request and says nothing
        Garbage,  // bytes that are no HTTP answer, then closes
    };

    struct Request {
        QByteArray target;  // as the request line carried it
        QString path;
        // The query's values, percent-decoded and read as GB18030.
        QMap<QString, QString> query;
    };

    HttpGateway();
    ~HttpGateway() override;

    bool listen();
    // Stops listening: connecting is refused from now on.
    void refuse();
    quint16 port() const { return port_; }
    QString host() const;  // "127.0.0.1:port"

    void setMode(Mode mode) { mode_ = mode; }
    void setLateMs(int ms) { lateMs_ = ms; }
    void setStatus(int status) { status_ = status; }
    // The page every request gets, in GB18030 unless `charset` says other.
    void setPage(const QString& page, const QByteArray& charset = "gb2312");
    // Or a page made per request.
    void setPageFor(std::function<QString(const Request&)> page) { pageFor_ = std::move(page); }

    const QList<Request>& requests() const { return requests_; }

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& r);

    QTcpServer* server_;
    quint16 port_ = 0;
    Mode mode_ = Mode::Answer;
    int lateMs_ = 0;
    int status_ = 200;
    QString page_;
    QByteArray charset_ = "gb2312";
    std::function<QString(const Request&)> pageFor_;
    QList<Request> requests_;
};

} // namespace ts::test
