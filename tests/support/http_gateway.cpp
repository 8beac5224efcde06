/*
 * Serves canned HTTP replies on a loopback port for tests of SMS sending. Each new connection goes
 * to serve(), which buffers bytes until the blank line that ends the headers, parses the request
 * line into a path and a GB18030-decoded query, records the request in requests_, and then replies
 * according to mode_. answer() builds the reply from status_, charset_ and either pageFor_ or
 * page_, then closes the connection.
 */
#include "support/http_gateway.h"

#include <QHostAddress>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace ts::test {

namespace {

HttpGateway::Request parseRequest(const QByteArray& head)
{
    HttpGateway::Request r;
    // Only the text before the first CRLF is read; element 1 of the space-split request line is
    // the target, so "GET /sms?a=1 HTTP/1.1" gives "/sms?a=1", and a malformed line gives an empty
    // target.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    r.target = requestLine.value(1);
    const qsizetype q = r.target.indexOf('?');
    r.path = QString::fromLatin1(q < 0 ? r.target : r.target.left(q));
    if (q >= 0) {
        // Each pair splits at its first '='; a pair without one maps to an empty value, and a
        // repeated key keeps its last value because QMap::insert replaces.
        for (const QByteArray& pair : r.target.mid(q + 1).split('&')) {
            const qsizetype eq = pair.indexOf('=');
            const QByteArray key = eq < 0 ? pair : pair.left(eq);
            const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
            QStringDecoder gb("GB18030");
            r.query.insert(QString::fromLatin1(QByteArray::fromPercentEncoding(key)),
                           gb(QByteArray::fromPercentEncoding(value)));
        }
    }
    return r;
}

} // namespace

HttpGateway::HttpGateway() : server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = server_->nextPendingConnection())
            serve(s);
    });
}

HttpGateway::~HttpGateway() = default;

bool HttpGateway::listen()
{
    // Port 0 lets the system pick a free port; port_ keeps the real one for host().
    if (!server_->listen(QHostAddress::LocalHost, 0))
        return false;
    port_ = server_->serverPort();
    return true;
}

void HttpGateway::refuse()
{
    server_->close();
}

QString HttpGateway::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

void HttpGateway::setPage(const QString& page, const QByteArray& charset)
{
    page_ = page;
    charset_ = charset;
}

void HttpGateway::serve(QTcpSocket* socket)
{
    auto* buffer = new QByteArray;
    // Each connection has its own heap buffer, freed together with the socket on disconnect.
    connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
        delete buffer;
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        // A request may arrive in pieces, so nothing happens until the header's blank line is in;
        // any body after it is discarded by clear().
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const Request r = parseRequest(buffer->left(end));
        buffer->clear();
        requests_ << r;
        switch (mode_) {
        case Mode::Answer:
            answer(socket, r);
            break;
        case Mode::Late:
            // Because the timer uses the socket as its context, a socket deleted before lateMs_
            // elapses never receives the reply.
            QTimer::singleShot(lateMs_, socket, [this, socket, r] { answer(socket, r); });
            break;
        // The connection stays open with no reply until the client gives up.
        case Mode::Silent:
            break;
        case Mode::Garbage:
            socket->write(QByteArray("\x01\xff garbage \x7f\r\n\r\n\x02", 18));
            socket->disconnectFromHost();
            break;
        }
    });
}

void HttpGateway::answer(QTcpSocket* socket, const Request& r)
{
    const QString page = pageFor_ ? pageFor_(r) : page_;
    QByteArray body;
    // Only "utf-8", in any letter case, selects UTF-8; every other label is encoded as GB18030,
    // while the header still names the label as given.
    if (charset_.compare("utf-8", Qt::CaseInsensitive) == 0) {
        body = page.toUtf8();
    } else {
        QStringEncoder gb("GB18030");
        body = gb(page);
    }
    // Any status other than 200 gets the reason "Error", so 500 yields "HTTP/1.1 500 Error".
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status_) + (status_ == 200 ? " OK" : " Error") + "\r\n";
    reply += "Content-Type: text/html; charset=" + charset_ + "\r\n";
    // The length counts encoded bytes, not characters.
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    reply += "Connection: close\r\n\r\n";
    reply += body;
    socket->write(reply);
    socket->disconnectFromHost();
}

} // namespace ts::test
