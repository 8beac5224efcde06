/*
 * Builds request addresses and reads answers for two SMS gateways. Gateway1 and Gateway2 differ in
 * path, query keys, the texts that mean success, and whether a balance is read. Both build their
 * queries through Gateway::build, which encodes every value as GB18030 and then percent-encodes
 * it. gatewayFor reads the host from the station settings in the section hostSection names, and
 * hostUrl reduces it to a bare scheme, host and port. fetch sends a GET and hands back an Answer
 * whose failure texts are fixed strings.
 */
#include "sms/gateway.h"

#include "storage/ini_file.h"
#include "storage/settings_files.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QStringEncoder>

namespace ts::sms {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The first gateway listens on its own port unless the setting names one.
constexpr int kGateway1Port = 8000;

// The value is turned into GB18030 bytes and each byte is percent-encoded. A Chinese character
// becomes several %XX groups and "&" becomes %26, so no value can start a new key.
QByteArray queryValue(const QString& value)
{
    QStringEncoder encode("GB18030");
    const QByteArray bytes = encode(value);
    return bytes.toPercentEncoding();
}

QString decodePage(const QByteArray& body, const QString& contentType)
{
    // Only a Content-Type naming utf-8 switches to UTF-8. A missing header or any other charset is
    // read as GB18030.
    if (contentType.contains(QLatin1String("utf-8"), Qt::CaseInsensitive)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        return utf8(body);
    }
    // The gateways answer in GB2312 unless they say otherwise.
    QStringDecoder gb("GB18030");
    return gb(body);
}

class Gateway1 final : public Gateway {
public:
    explicit Gateway1(QUrl base) : Gateway(std::move(base)) {}
    QString name() const override { return str("网关1"); }
    QUrl sendUrl(const Account& a, const QString& numbers, const QString& text) const override
    {
        // The numbers go as one value, joined as the caller gave them. charset declares gb2312,
        // which the GB18030 encoding from build covers.
        return build(QStringLiteral("/"), {{QStringLiteral("user"), a.user},
                                           {QStringLiteral("password"), a.password},
                                           {QStringLiteral("phonenumber"), numbers},
                                           {QStringLiteral("text"), text},
                                           {QStringLiteral("charset"), QStringLiteral("gb2312")}});
    }
    QUrl balanceUrl(const Account& a) const override
    {
        return build(QStringLiteral("/ye.htm"),
                     {{QStringLiteral("user"), a.user}, {QStringLiteral("password"), a.password}});
    }
    // Answers are matched by substring in this order. A page matching none of them, an empty page
    // included, is logged as 其他原因.
    QString resultOf(const QString& answer) const override
    {
        if (answer.contains(str("您所发送的信息已经成功提交")))
            return str("发送成功");
        if (answer.contains(QLatin1String("Invalid Parameter")))
            return str("发送的号码存在错误");
        if (answer.contains(QLatin1String("Message Quota Exceeded")))
            return str("余额不足");
        return str("其他原因");
    }
    // This gateway only checks the account. balanceOf gives none, so its balance is seen on the
    // page the account form opens.
    bool accepts(const QString& answer) const override { return answer.contains(str("余额查询")); }
    std::optional<QString> balanceOf(const QString&) const override { return std::nullopt; }
};

class Gateway2 final : public Gateway {
public:
    explicit Gateway2(QUrl base) : Gateway(std::move(base)) {}
    QString name() const override { return str("网关2"); }
    QUrl sendUrl(const Account& a, const QString& numbers, const QString& text) const override
    {
        return build(QStringLiteral("/UserInterface/SendSmsBatch.asp"), {{QStringLiteral("UserName"), a.user},
                                                                         {QStringLiteral("Password"), a.password},
                                                                         {QStringLiteral("Mobile"), numbers},
                                                                         {QStringLiteral("MsgContent"), text}});
    }
    QUrl balanceUrl(const Account& a) const override
    {
        return build(QStringLiteral("/UserInterface/GetUserInfo.asp"),
                     {{QStringLiteral("UserName"), a.user}, {QStringLiteral("Password"), a.password}});
    }
    // In this order: a result code of 500 also reads as 50, as it always has.
    QString resultOf(const QString& answer) const override
    {
        if (answer.contains(QLatin1String("ResultCode=0")))
            return str("发送成功");
        if (answer.contains(QLatin1String("ResultCode=30")))
            return str("发送的号码存在错误");
        if (answer.contains(QLatin1String("ResultCode=50")))
            return str("余额不足");
        return str("其他原因");
    }
    // Any page containing 成功 counts as accepted.
    bool accepts(const QString& answer) const override { return answer.contains(str("成功")); }
    // The page gives the balance in thousandths of a yuan.
    std::optional<QString> balanceOf(const QString& answer) const override
    {
        const QString open = QStringLiteral("Balance=");
        // The number is the text between "Balance=" and the next ";BalanceUsed=". If either marker
        // is missing, or the text between them is not an integer, the result is none.
        const int from = int(answer.indexOf(open));
        if (from < 0)
            return std::nullopt;
        const int to = int(answer.indexOf(QLatin1String(";BalanceUsed="), from));
        if (to < 0)
            return std::nullopt;
        bool ok = false;
        const qint64 thousandths = answer.mid(from + open.size(), to - from - open.size()).trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        // Worked examples: 12345 gives whole 12 and part 345, so "12.345". 1500 gives "1.5" and
        // 2000 gives "2". For -500, whole is 0, so the sign is added by hand: "-0.5".
        const qint64 whole = thousandths / 1000;
        const qint64 part = (thousandths < 0 ? -thousandths : thousandths) % 1000;
        QString text = (thousandths < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
        if (part != 0) {
            // The part is first padded to three digits, so 5 thousandths reads ".005", and then
            // trailing zeros are dropped.
            QString fraction = QStringLiteral("%1").arg(part, 3, 10, QLatin1Char('0'));
            while (fraction.endsWith(QLatin1Char('0')))
                fraction.chop(1);
            text += QLatin1Char('.') + fraction;
        }
        return text;
    }
};

QUrl hostUrl(const QString& name, const QString& host)
{
    QString h = host.trimmed();
    // An empty host, or the ini file's default text, gives an invalid URL, which configured()
    // reports as false.
    if (h.isEmpty() || h == IniFile::defaultText())
        return {};
    if (!h.contains(QLatin1String("://")))
        h = QStringLiteral("http://") + h;
    QUrl url(h, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    if (name != str("网关2") && url.port() == -1)
        url.setPort(kGateway1Port);
    // Any path or query in the setting is dropped, because build supplies both for each request.
    url.setPath({});
    url.setQuery(QString());
    return url;
}

} // namespace

QUrl Gateway::build(const QString& path, const QList<std::pair<QString, QString>>& query) const
{
    // Keys are appended as Latin-1 without encoding; only values pass through queryValue. The
    // query text is then set whole, already encoded.
    QByteArray encoded;
    for (const auto& [key, value] : query) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += key.toLatin1() + '=' + queryValue(value);
    }
    QUrl url = base_;
    url.setPath(path);
    url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}

QString gatewayName(const QString& stored)
{
    // Only an empty value or exactly 网关1 means gateway 1. Any other text, even an unknown one,
    // counts as 网关2.
    return stored.isEmpty() || stored == str("网关1") ? str("网关1") : str("网关2");
}

QString hostSection(const QString& gatewayName)
{
    return gatewayName == str("网关2") ? str("短信网关2") : str("短信网关1");
}

std::unique_ptr<Gateway> gatewayAt(const QString& name, const QString& host)
{
    const QString n = gatewayName(name);
    const QUrl base = hostUrl(n, host);
    if (n == str("网关2"))
        return std::make_unique<Gateway2>(base);
    return std::make_unique<Gateway1>(base);
}

std::unique_ptr<Gateway> gatewayFor(const QString& name, const QString& programDir)
{
    const QString n = gatewayName(name);
    // A missing setting reads as an empty string, which hostUrl turns into an invalid base.
    return gatewayAt(n, readSetting(programDir, kStationFile, hostSection(n), valueKey(), QString()));
}

QString noHostText()
{
    return str("未设置短信网关地址");
}

QString timeoutText()
{
    return str("短信网关无应答");
}

QString unreachableText()
{
    return str("无法连接短信网关");
}

void fetch(QNetworkAccessManager& network, const QUrl& url, int timeoutMs, QObject* context,
           std::function<void(const Answer&)> done)
{
    QNetworkRequest request(url);
    // A transfer that stalls longer than timeoutMs is aborted. Both the abort and a timeout error
    // give timeoutText.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
        // Deleted later rather than now, because the reply is still emitting finished and is read
        // below.
        reply->deleteLater();
        Answer a;
        const QNetworkReply::NetworkError error = reply->error();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (error == QNetworkReply::NoError) {
            a.answered = true;
            a.page = decodePage(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toString());
        } else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
            a.failure = timeoutText();
        } else if (status >= 400) {
            a.failure = str("短信网关出错（HTTP %1）").arg(status);
        } else {
            a.failure = unreachableText();
        }
        done(a);
    });
}

} // namespace ts::sms
