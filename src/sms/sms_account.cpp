/*
 * Stores and checks the station's SMS gateway account. Accounts reads and writes the single row of
 * 短信帐户, encoding the password on the way in and decoding it on the way out. AccountDesk checks a
 * typed account first. confirm sends an asynchronous balance request and sets busy_. answered gets
 * the reply and, if another write of this station is still open, waits until it has closed. It
 * then asks the gateway whether the page accepts the account, saves it through Accounts, and hands
 * the outcome to the caller's callback, with the balance as a notice when the page gives one.
 */
#include "sms/sms_account.h"

#include "sms/sms_password.h"
#include "storage/db.h"

#include <QNetworkAccessManager>
#include <QTimer>

#include <cstdio>

namespace ts::sms {

namespace {

// Turns a UTF-8 literal into a QString, so the Chinese column names and messages read the same on
// every build locale.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The delay before answered tries again while another write of this station is still open.
constexpr int kRetryWriteMs = 200;

} // namespace

std::optional<Account> Accounts::load()
{
    // Reads only the first row; the table is meant to hold a single row, which save keeps.
    const Rows r = db_.select(QStringLiteral("select 用户名,密码,短信尾,网关 from 短信帐户 limit 1"));
    if (r.isEmpty())
        return std::nullopt;
    Account a;
    a.user = r.text(0, str("用户名"));
    a.password = decodePassword(r.text(0, str("密码")));
    a.signature = r.text(0, str("短信尾"));
    a.gateway = gatewayName(r.text(0, str("网关")));
    return a;
}

void Accounts::save(const Account& a)
{
    // Serialising on the table before the update-or-insert stops two stations from each finding
    // the table empty and each inserting a row.
    db_.write([&] {
        // Two stations saving at once must still leave one row.
        db_.serialise(str("短信帐户"));
        const Binds binds{{QStringLiteral("user"), a.user},
                          {QStringLiteral("password"), encodePassword(a.password)},
                          {QStringLiteral("signature"), a.signature},
                          {QStringLiteral("gateway"), gatewayName(a.gateway)}};
        // The update has no where clause, so it rewrites every row; 0 rows changed means the table
        // is empty, and only then is the row inserted.
        if (db_.run(QStringLiteral("update 短信帐户 set 用户名=:user,密码=:password,短信尾=:signature,网关=:gateway"),
                    binds) == 0)
            db_.run(QStringLiteral("insert into 短信帐户 (用户名,密码,短信尾,网关) values (:user,:password,:signature,:gateway)"),
                    binds);
    });
}

void Accounts::remove()
{
    // Deletes every row, after which load gives none and the sender reports no account.
    db_.write([&] { db_.run(QStringLiteral("delete from 短信帐户")); });
}

AccountDesk::AccountDesk(Db& db, QString programDir, QObject* parent)
    : QObject(parent), db_(db), programDir_(std::move(programDir)), network_(new QNetworkAccessManager(this))
{
}

QUrl AccountDesk::balancePage(const Account& typed) const
{
    const std::unique_ptr<Gateway> gateway = gatewayFor(typed.gateway, programDir_);
    // An unconfigured gateway gives an invalid QUrl, which the form reads as having no host.
    return gateway->configured() ? gateway->balanceUrl(typed) : QUrl();
}

void AccountDesk::confirm(const Account& typed, std::function<void(const Outcome&)> done)
{
    if (busy_) {
        done(Outcome::refused(str("正在查询短信帐户，请稍候！！")));
        return;
    }
    const std::unique_ptr<Gateway> gateway = gatewayFor(typed.gateway, programDir_);
    // Refused before busy_ is set, so no request is left pending and the next confirm is not
    // blocked.
    if (!gateway->configured()) {
        done(Outcome::refused(noHostText() + str("！！")));
        return;
    }
    busy_ = true;
    // The name is kept because the gateway object dies when confirm returns; answered rebuilds one
    // from this name.
    const QString name = gateway->name();
    fetch(*network_, gateway->balanceUrl(typed), timeoutMs_, this,
          [this, typed, name, done = std::move(done)](const Answer& answer) { answered(typed, name, answer, done); });
}

void AccountDesk::answered(const Account& typed, const QString& gatewayName, const Answer& answer,
                           const std::function<void(const Outcome&)>& done)
{
    // busy_ stays true through these retries, so a second confirm is still refused until the save
    // can run.
    if (db_.inTransaction()) {
        // The answer came while another operation of this station writes
        // (its progress box runs the event loop): the save waits for it.
        QTimer::singleShot(kRetryWriteMs, this,
                           [this, typed, gatewayName, answer, done] { answered(typed, gatewayName, answer, done); });
        return;
    }
    // Cleared before any outcome is given, failures included, so the operator can try again
    // straight away.
    busy_ = false;
    if (!answer.answered) {
        // Not the account's fault: the operator is told why, so that he
        // does not retype a password that was right.
        done(Outcome::refused(answer.failure + str("！！")));
        return;
    }
    // Rebuilt from the name alone with an empty program dir, only to judge and read the page that
    // came back.
    const std::unique_ptr<Gateway> g = gatewayAt(gatewayName, QString());
    if (!g->accepts(answer.page)) {
        done(Outcome::refused(str("短信帐户和密码错误！！")));
        return;
    }
    Account saved = typed;
    saved.gateway = gatewayName;
    Outcome o = Outcome::done(str("短信帐户设置完毕！！"));
    // DbBusy carries a message meant for the operator; any other database error is logged to
    // stderr and only a generic retry request is shown.
    try {
        Accounts(db_).save(saved);
    } catch (const DbBusy& e) {
        done(Outcome::refused(e.message()));
        return;
    } catch (const DbError& e) {
        std::fprintf(stderr, "tongshui: SMS account not saved: %s\n", e.message().toLocal8Bit().constData());
        done(Outcome::refused(str("短信帐户未能保存，请重试！！")));
        return;
    }
    // The balance notice is added only after the save succeeded, and only when the gateway's page
    // states one.
    if (const std::optional<QString> balance = g->balanceOf(answer.page))
        o.notices << str("账户余额：") + *balance;
    done(o);
}

} // namespace ts::sms
