#pragma once

#include "widgets/form_registry.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ts {

struct Outcome;

namespace sms {
class AccountDesk;
struct Account;
} // namespace sms

// "短信帐户设置": the gateway account the station sends with. It is saved
// only once its gateway has answered that it knows the name and password;
// the question goes over the network while the window stays usable.
class TFduanxin_zhanghu : public Form {
    Q_OBJECT
public:
    explicit TFduanxin_zhanghu(QWidget* parent = nullptr);

    void confirm();        // 确定
    void removeAccount();  // 删除帐户
    void queryBalance();   // 查询余额

    // A check is on its way to the gateway.
    bool isChecking() const { return checking_; }

signals:
    // The account was saved: the station may send from now on.
    void accountSaved();
    // 删除帐户: nothing is sent any more.
    void accountRemoved();

protected:
    void reload() override;

private:
    sms::Account typed() const;
    sms::AccountDesk& desk();
    void check();
    void checked(const Outcome& o);
    void setChecking(bool on);

    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* signature_;
    QRadioButton* gateway1_;
    QRadioButton* gateway2_;
    QPushButton* ok_;
    QPushButton* remove_;
    QPushButton* balance_;
    QLabel* busy_;
    sms::AccountDesk* desk_ = nullptr;
    bool checking_ = false;
};

} // namespace ts
