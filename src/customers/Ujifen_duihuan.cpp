/*
 * Lets an operator look a customer up by manual code, choose a gift and its points, and record a
 * points redemption. findByCode() either fills the read-only customer boxes from a single match,
 * or opens the customer list in 积分兑换 mode, which hands a row back through fillCustomer().
 * customerId_ holds the chosen customer and is 0 when there is none. redeem() passes it to
 * CustomerMoneyDesk with the raw gift, points, date and note inputs, and the dialog closes only
 * when that succeeds.
 */
#include "customers/Ujifen_duihuan.h"

#include "customers/Ukehu_list.h"
#include "customers/customer_list.h"
#include "prepaid/ticket_desk.h"
#include "customers/customer_money_desk.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/money.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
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
// Mode name used by both pick() calls that open the customer list.
const QString kMode = QString::fromUtf8("积分兑换");
} // namespace

TFjifen_duihuan::TFjifen_duihuan(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFjifen_duihuan"));
    setWindowTitle(str("积分兑换"));
    level_ = makeReadOnlyLineEdit(str("会员级别"), this);
    code_ = makeLineEdit(str("手工编码"), this);
    connect(code_, &QLineEdit::returnPressed, this, &TFjifen_duihuan::findByCode);
    name_ = makeReadOnlyLineEdit(str("客户姓名"), this);
    company_ = makeReadOnlyLineEdit(str("客户单位"), this);
    address_ = makeReadOnlyLineEdit(str("联系地址"), this);
    phone_ = makeReadOnlyLineEdit(str("电话号码"), this);
    points_ = makeReadOnlyLineEdit(str("当前积分"), this);

    auto* customer = new QGroupBox(str("客户信息"), this);
    auto* grid = new QGridLayout(customer);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(code_, 1);
    codeRow->addWidget(makeButton(str("查询"), [this] { findByCode(); }, customer));
    grid->addWidget(new QLabel(str("会员级别"), customer), 0, 0);
    grid->addWidget(level_, 0, 1);
    grid->addWidget(new QLabel(str("手工编码"), customer), 0, 2);
    grid->addLayout(codeRow, 0, 3);
    // Two label/box pairs per row, starting at row 1. i=0 and i=1 fill row 1 at columns 0-1 and
    // 2-3; i=2 and i=3 fill row 2 the same way. The address then spans columns 1-3 of row 3.
    const std::pair<const char*, QLineEdit*> rest[] = {
        {"客户姓名", name_}, {"客户单位", company_}, {"电话号码", phone_}, {"当前积分", points_}};
    int i = 0;
    for (const auto& [label, box] : rest) {
        grid->addWidget(new QLabel(str(label), customer), 1 + i / 2, (i % 2) * 2);
        grid->addWidget(box, 1 + i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    grid->addWidget(new QLabel(str("联系地址"), customer), 3, 0);
    grid->addWidget(address_, 3, 1, 1, 3);

    gift_ = makeComboBox(str("兑换商品"), this);
    // Sized to a long sample product name so that typical gift names are not cut off.
    fitWidthTo(gift_, str("18.9升桶装纯净水"));
    spend_ = makeLineEdit(str("等价积分"), this);
    day_ = makeDateEdit(str("兑换日期"), this);
    note_ = makeLineEdit(str("兑换备注"), this);
    auto* exchange = new QGroupBox(str("兑换信息"), this);
    auto* form = new QGridLayout(exchange);
    const std::pair<const char*, QWidget*> inputs[] = {
        {"兑换商品", gift_}, {"等价积分", spend_}, {"兑换日期", day_}, {"兑换备注", note_}};
    i = 0;
    for (const auto& [label, box] : inputs) {
        form->addWidget(new QLabel(str(label), exchange), i, 0);
        form->addWidget(box, i, 1);
        ++i;
    }
    auto* hint = new QLabel(str("积分是在使用帐户订餐、收款和退款时发生变化"), this);
    hint->setStyleSheet(QStringLiteral("color: red"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("兑换(&S)"), [this] { redeem(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(customer);
    layout->addWidget(exchange);
    layout->addWidget(hint);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(620, 440);
}

void TFjifen_duihuan::reload()
{
    runAction(this, [this] {
        // Refills the gift choices from all products and passes the current gift text so the
        // choice survives the refill.
        setChoices(gift_, TicketDesk(appDb()).allProducts(), gift_->currentText());
    });
}

void TFjifen_duihuan::start()
{
    clearCustomer();
    code_->clear();
    // Index -1 leaves no gift selected, so currentText() is empty until one is chosen.
    gift_->setCurrentIndex(-1);
    spend_->clear();
    note_->clear();
    day_->setDate(clock::today());
}

void TFjifen_duihuan::clearCustomer()
{
    customerId_ = 0;
    // Only the customer display boxes are cleared; code_ is left alone, so a search that finds
    // nothing keeps the typed code.
    for (QLineEdit* e : {level_, name_, company_, address_, phone_, points_})
        e->clear();
}

void TFjifen_duihuan::fillCustomer(const QVariantMap& row)
{
    // The id comes from the lowercase id key. The shown fields come from columns named in Chinese:
    // 联系电话 fills the phone box and 客户类型 fills the level box.
    customerId_ = row.value(QStringLiteral("id")).toLongLong();
    level_->setText(row.value(str("客户类型")).toString());
    code_->setText(row.value(str("手工编码")).toString());
    name_->setText(row.value(str("客户姓名")).toString());
    company_->setText(row.value(str("客户单位")).toString());
    address_->setText(row.value(str("联系地址")).toString());
    phone_->setText(row.value(str("联系电话")).toString());
    // Points go through Money, so they are displayed like an amount.
    points_->setText(Money::fromVariant(row.value(str("积分"))).toDisplayString());
}

void TFjifen_duihuan::findByCode()
{
    const QString code = code_->text().trimmed();
    // An empty code opens the full customer list instead of searching.
    if (code.isEmpty()) {
        Tkehu_list::pick(kMode, this);
        return;
    }
    QList<QVariantMap> found;
    // Asks for at most 2 matches, which is enough to tell one customer from several. If the action
    // fails, the form stays as it was.
    if (!runAction(this, [&] { found = TicketDesk(appDb()).findCustomers(TicketDesk::FindBy::Code, code, 2); }))
        return;
    if (found.isEmpty()) {
        // No match clears any customer chosen earlier, so redeem() does not reuse an old id.
        clearCustomer();
        Messages::instance().information(this, str("没有找到该客户信息，自动识别为新客户，如果您认为是老客户，请重新选择"));
        return;
    }
    if (found.size() > 1) {
        Messages::instance().information(
            this, str("对不起，您设置的搜索条件太简单，找到的客户数量不唯一，无法进行准确的客户定位！！"));
        // The picker opens already filtered by the typed code, so the user chooses among the
        // matches.
        CustomerFilter preset;
        preset.code = code;
        Tkehu_list::pick(kMode, this, preset);
        return;
    }
    fillCustomer(found.first());
}

void TFjifen_duihuan::redeem()
{
    const LoginValues& login = LoginValues::current();
    // The inputs are passed as unparsed text, together with the current customerId_, which may be
    // 0.
    const Outcome o = runAction(this, [&] {
        return CustomerMoneyDesk(appDb(), login.operatorName)
            .redeem({customerId_, gift_->currentText(), spend_->text(), day_->date(), note_->text()});
    });
    // On failure the dialog stays open with its inputs for another try.
    if (!o)
        return;
    Messages::instance().information(this, o.message);
    accept();
}

} // namespace ts
