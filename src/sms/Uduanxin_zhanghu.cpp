#include "sms/Uduanxin_zhanghu.h"

#include "session/app_context.h"
#include "session/login_values.h"
#include "sms/gateway.h"
#include "sms/sms_account.h"
#include "storage/outcome.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include <initializer_list>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TFduanxin_zhanghu::TFduanxin_zhanghu(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFduanxin_zhanghu"));
    setWindowTitle(str("短信帐户设置"));

    user_ = makeLineEdit(str("帐户名"), this);
    password_ = makeLineEdit(str("密码"), this);
    password_->setEchoMode(QLineEdit::Password);
    signature_ = makeLineEdit(str("自动发短信尾部文字"), this);
    fitWidthTo(signature_, str("【北京市海淀区清泉水站】"));
    auto* inputs = new QFormLayout;
    inputs->addRow(str("帐户名"), user_);
    inputs->addRow(str("密码"), password_);
    inputs->addRow(str("自动发短信尾部文字："), signature_);

    auto* gatewayBox = new QGroupBox(str("短信网关"), this);
    gateway1_ = new QRadioButton(str("短信网关1"), gatewayBox);
    gateway1_->setObjectName(str("短信网关1"));
    gateway2_ = new QRadioButton(str("短信网关2"), gatewayBox);
    gateway2_->setObjectName(str("短信网关2"));
    auto* group = new QButtonGroup(this);
    group->addButton(gateway1_);
    group->addButton(gateway2_);
    gateway1_->setChecked(true);
    auto* gl = new QHBoxLayout(gatewayBox);
    gl->addWidget(gateway1_);
    gl->addWidget(gateway2_);
    gl->addStretch();

    // Shown while the gateway is asked, which may take as long as the
    // network lets it.
    busy_ = new QLabel(str("正在向短信网关查询帐户，请稍候……"), this);
    busy_->setObjectName(str("正在查询"));
    busy_->setVisible(false);

    ok_ = makeButton(str("确定"), [this] { confirm(); }, this);
    ok_->setDefault(true);
    remove_ = makeButton(str("删除帐户"), [this] { removeAccount(); }, this);
    balance_ = makeButton(str("查询余额"), [this] { queryBalance(); }, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(busy_, 1);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(remove_);
    buttons->addWidget(balance_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(inputs);
    layout->addWidget(gatewayBox);
    layout->addStretch();
    layout->addLayout(buttons);
    setTabOrder(user_, password_);
    setTabOrder(password_, signature_);
}

void TFduanxin_zhanghu::reload()
{
    // What is typed stays while its check is on the way.
    if (checking_)
        return;
    runAction(this, [this] {
        const std::optional<sms::Account> stored = sms::Accounts(appDb()).load();
        const sms::Account a = stored.value_or(sms::Account{});
        user_->setText(a.user);
        password_->setText(a.password);
        // The signature is shown too: 确定 saves what the box holds, and an
        // empty box would wipe the one the order forms append.
        signature_->setText(a.signature);
        (sms::gatewayName(a.gateway) == str("网关2") ? gateway2_ : gateway1_)->setChecked(true);
    });
}

sms::Account TFduanxin_zhanghu::typed() const
{
    return {user_->text().trimmed(), password_->text(), signature_->text(),
            gateway2_->isChecked() ? str("网关2") : str("网关1")};
}

sms::AccountDesk& TFduanxin_zhanghu::desk()
{
    // Made on first use: the window may be created before the program has
    // its database.
    if (!desk_)
        desk_ = new sms::AccountDesk(appDb(), programDir(), this);
    return *desk_;
}

void TFduanxin_zhanghu::confirm()
{
    check();
}

void TFduanxin_zhanghu::queryBalance()
{
    if (gateway2_->isChecked()) {
        // The second gateway tells the balance on the page that checks the
        // account, and a page that says so saves it as 确定 does.
        check();
        return;
    }
    const QUrl page = desk().balancePage(typed());
    if (!page.isValid()) {
        Messages::instance().information(this, sms::noHostText() + str("！！"));
        return;
    }
    // The address carries the password: a failure must not show it.
    openWithDesktop(this, page, str("没有能打开网页的程序，请先安装浏览器！！"));
}

void TFduanxin_zhanghu::check()
{
    if (checking_)
        return;
    setChecking(true);
    desk().confirm(typed(), [this](const Outcome& o) {
        // Told after the network's own event has ended, never inside it.
        QMetaObject::invokeMethod(this, [this, o] { checked(o); }, Qt::QueuedConnection);
    });
}

void TFduanxin_zhanghu::checked(const Outcome& o)
{
    setChecking(false);
    if (o)
        emit accountSaved();
    runAction(this, [&o] { return o; });
    if (o)
        Messages::instance().information(this, o.message);
}

void TFduanxin_zhanghu::setChecking(bool on)
{
    checking_ = on;
    busy_->setVisible(on);
    for (QWidget* w : std::initializer_list<QWidget*>{user_, password_, signature_, gateway1_, gateway2_, ok_,
                                                       remove_, balance_})
        w->setEnabled(!on);
    if (on)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TFduanxin_zhanghu::removeAccount()
{
    if (checking_)
        return;
    if (!Messages::instance().question(this, LoginValues::current().companyShortName + QStringLiteral("rivodaz"),
                                       str("确实要删除短信帐户吗？")))
        return;
    if (!runAction(this, [] { sms::Accounts(appDb()).remove(); }))
        return;
    user_->clear();
    password_->clear();
    emit accountRemoved();
}

} // namespace ts
