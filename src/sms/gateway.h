#pragma once

#include <QByteArray>
#include <QString>
#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QObject;

namespace ts::sms {

// The account the station sends with, as the gateway knows it.
struct Account {
    QString user;
    QString password;  // as typed, never as stored
    QString signature;
    QString gateway;   // "网关1" or "网关2"
};

// One of the SMS services the station can send through. Each speaks its own
// query keys and answers with its own texts; the host is the station's
// setting, so a station can point it at any server.
class Gateway {
public:
    virtual ~Gateway() = default;

    virtual QString name() const = 0;
    virtual QUrl sendUrl(const Account& a, const QString& numbers, const QString& text) const = 0;
    // The page that tells whether the account exists and what it holds.
    virtual QUrl balanceUrl(const Account& a) const = 0;
    // What a send answer says, as the send log shows it.
    virtual QString resultOf(const QString& answer) const = 0;
    // Whether the balance page accepted the name and password.
    virtual bool accepts(const QString& answer) const = 0;
    // The balance the page shows, as the account form tells it; none when
    // the gateway's page is not read for one.
    virtual std::optional<QString> balanceOf(const QString& answer) const = 0;

    // The host as the settings give it ("host", "host:port" or a whole
    // "http://host:port" address); invalid when the station has none.
    const QUrl& base() const { return base_; }
    bool configured() const { return base_.isValid() && !base_.host().isEmpty(); }

protected:
    explicit Gateway(QUrl base) : base_(std::move(base)) {}
    // The base with its path and the query built from GB18030 values, each
    // percent-encoded, so that "&", "#", "+" or a Chinese character in a
    // message arrives as typed instead of cutting the query short.
    QUrl build(const QString& path, const QList<std::pair<QString, QString>>& query) const;

private:
    QUrl base_;
};

// "网关2" when the account names it, else "网关1" (an empty choice included).
QString gatewayName(const QString& stored);

// The gateway by its name, its host read from shezhi.ini in `programDir`
// (section 短信网关1 or 短信网关2, key 值).
std::unique_ptr<Gateway> gatewayFor(const QString& name, const QString& programDir);
// The same with the host given.
std::unique_ptr<Gateway> gatewayAt(const QString& name, const QString& host);

// The settings section that holds a gateway's host.
QString hostSection(const QString& gatewayName);

// What came back from one request: the page, or why there was none. The
// reason is the program's own text and never the network library's, whose
// error texts carry the address and with it the password.
struct Answer {
    bool answered = false;
    QString page;
    QString failure;
};

// Requests the address and calls `done` with what came back, once, on the
// thread of `context`, unless `context` is gone by then. Gives up after
// `timeoutMs` without data.
void fetch(QNetworkAccessManager& network, const QUrl& url, int timeoutMs, QObject* context,
           std::function<void(const Answer&)> done);

// The failure texts.
QString noHostText();
QString timeoutText();
QString unreachableText();

} // namespace ts::sms
