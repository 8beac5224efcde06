/*
 * Takes in a customer's advance payment. The customer list hands the customer's row to prepare,
 * which shows number, name, code, contact and remaining balance and readies the amount box. pay
 * asks for confirmation, records the amount through CustomerMoneyDesk under the operator's name,
 * shows the outcome's message and closes the dialog on success.
 */
#include "customers/Uyushou_huokuan.h"

#include "customers/customer_money_desk.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "storage/money.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

TFyushou_huokuan::TFyushou_huokuan(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFyushou_huokuan"));
    setWindowTitle(str("预收货款"));
    // The shown fields are bare labels named after their captions; only prepare gives them text.
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(str(name));
        return l;
    };
    number_ = label("客户编号");
    name_ = label("客户姓名");
    code_ = label("手工编号");
    phone_ = label("联系电话");
    address_ = label("联系地址");
    balance_ = label("剩余货款");
    amount_ = makeLineEdit(str("本次交纳"), this);
    // Pressing Enter in the amount box pays, the same as 确定.
    connect(amount_, &QLineEdit::returnPressed, this, &TFyushou_huokuan::pay);

    auto* form = new QFormLayout;
    for (const auto& [caption, widget] : {std::pair{"客户编号", number_}, {"客户姓名", name_}, {"手工编号", code_},
                                         {"联系电话", phone_}, {"联系地址", address_}, {"剩余货款", balance_}})
        form->addRow(str(caption), widget);
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(amount_);
    amountRow->addWidget(new QLabel(str("元"), this));
    form->addRow(str("本次交纳"), amountRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("确定"), [this] { pay(); }, this));
    buttons->addWidget(makeButton(str("取消"), [this] { reject(); }, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(420, 300);
}

void TFyushou_huokuan::prepare(const QVariantMap& c)
{
    customerId_ = c.value(QStringLiteral("id")).toLongLong();
    number_->setText(QString::number(customerId_));
    name_->setText(c.value(str("客户姓名")).toString());
    code_->setText(c.value(str("手工编码")).toString());
    phone_->setText(c.value(str("联系电话")).toString());
    address_->setText(c.value(str("联系地址")).toString());
    // The remaining balance goes through Money for display, rather than the raw value of 预付款剩余.
    balance_->setText(Money::fromVariant(c.value(str("预付款剩余"))).toDisplayString());
    // Starting at "0" with all of it selected lets the first keystroke replace it.
    amount_->setText(QStringLiteral("0"));
    amount_->selectAll();
    amount_->setFocus();
}

void TFyushou_huokuan::pay()
{
    const LoginValues& login = LoginValues::current();
    // Answering "no" returns with nothing recorded; the question text comes from
    // CustomerMoneyDesk.
    if (!Messages::instance().question(this, login.companyShortName + QStringLiteral("rivodaz"), CustomerMoneyDesk::payQuestion()))
        return;
    // The amount goes over as typed; on failure the dialog stays open with the text kept.
    const Outcome o = runAction(this, [&] { return CustomerMoneyDesk(appDb(), login.operatorName).pay(customerId_, amount_->text()); });
    if (!o)
        return;
    Messages::instance().information(this, o.message);
    // The dialog closes only after a payment was recorded.
    accept();
}

} // namespace ts
