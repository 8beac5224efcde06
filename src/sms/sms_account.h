#pragma once

#include "sms/gateway.h"
#include "storage/outcome.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace ts {

class Db;

namespace sms {

// The station's one gateway account, 短信帐户.
class Accounts {
public:
    explicit Accounts(Db& db) : db_(db) {}

    // The stored account with its password decoded; none when there is no
    // row. A row with an empty name means SMS is off.
    std::optional<Account> load();
    // Replaces the account, keeping the one row the table holds. Inside the
    // caller's transaction or as its own.
    void save(const Account& a);
    // 删除帐户.
    void remove();

private:
    Db& db_;
};

// What the account form does with the network: checks the typed account at
// its gateway's balance page and, when the gateway knows it, saves it.
class AccountDesk : public QObject {
    Q_OBJECT
public:
    AccountDesk(Db& db, QString programDir, QObject* parent = nullptr);

    void setTimeout(int ms) { timeoutMs_ = ms; }

    // 确定 (and 查询余额 of the second gateway): `done` is called once with
    // the outcome when the gateway has answered or failed to. Done: the
    // account was saved, with the balance as a notice where the gateway
    // tells one. A request already on its way is not doubled: refused.
    void confirm(const Account& typed, std::function<void(const Outcome&)> done);
    bool busy() const { return busy_; }

    // The balance page a browser opens for the first gateway's 查询余额;
    // invalid when the station has no host for it.
    QUrl balancePage(const Account& typed) const;

private:
    void answered(const Account& typed, const QString& gatewayName, const Answer& answer,
                  const std::function<void(const Outcome&)>& done);

    Db& db_;
    QString programDir_;
    QNetworkAccessManager* network_;
    int timeoutMs_ = 30'000;
    bool busy_ = false;
};

} // namespace sms
} // namespace ts
