/*
 * Records a dispenser loan: the typed product, count, date, deposit, warehouse and note, with the
 * chosen customer, go as one DispenserDesk::Loan to DispenserDesk::lend. The customer's name,
 * phone and address are read-only. fillCustomer sets them and keeps the id in customerId_, and 查询
 * asks the prepaid customer hook to pick one. Choosing a dispenser refills the warehouse list with
 * those holding it. reload refreshes dispensers, then warehouses, and resets the date to today.
 */
#include "buckets/Uyinshuiji_jieyong.h"

#include "buckets/dispenser_desk.h"
#include "prepaid/Uprepaid_customer.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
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

Tyinshuiji_jieyong::Tyinshuiji_jieyong(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tyinshuiji_jieyong"));
    setWindowTitle(str("饮水机借用"));
    product_ = makeComboBox(str("饮水机名称"), this);
    fitWidthTo(product_, str("立式温热饮水机"));
    // Only warehouses that stock the dispenser can lend it.
    connect(product_, &QComboBox::currentTextChanged, this, [this] { fillWarehouses(); });
    count_ = makeLineEdit(str("租借数量"), this);
    name_ = makeReadOnlyLineEdit(str("客户姓名"), this);
    phone_ = makeReadOnlyLineEdit(str("联系电话"), this);
    address_ = makeReadOnlyLineEdit(str("联系地址"), this);
    day_ = makeDateEdit(str("租借日期"), this);
    deposit_ = makeLineEdit(str("押金收取"), this);
    warehouse_ = makeComboBox(str("库房名称"), this);
    note_ = makeLineEdit(str("备注"), this);

    auto* grid = new QGridLayout;
    int row = 0;
    // Places a label in column 0, its input in column 1 and an optional extra widget in column 2,
    // then moves row on by one; row is captured by reference for that.
    const auto add = [&](const char* label, QWidget* input, QWidget* beside = nullptr) {
        grid->addWidget(new QLabel(str(label), this), row, 0);
        grid->addWidget(input, row, 1);
        if (beside)
            grid->addWidget(beside, row, 2);
        ++row;
    };
    add("饮水机名称", product_);
    add("租借数量", count_);
    add("客户姓名", name_, makeButton(str("查询"), [this] {
            // Without a pick hook set, the button does nothing.
            if (const auto& pick = prepaidCustomerHooks().pick)
                pick(str("饮水机借用"), this);
        }, this));
    add("联系电话", phone_);
    add("联系地址", address_);
    add("租借日期", day_);
    auto* hint = new QLabel(str("--》如果是借用，金额请填写0"), this);
    hint->setStyleSheet(QStringLiteral("color: red"));
    // The hint beside the deposit: a free loan is entered with amount 0.
    add("押金收取", deposit_, hint);
    add("库房名称", warehouse_);
    add("备注", note_);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("确定"), [this] { lend(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(560, 400);
}

void Tyinshuiji_jieyong::reload()
{
    runAction(this, [this] { setChoices(product_, DispenserDesk(appDb(), {}).dispensers(), product_->currentText()); });
    // Runs after the dispenser list is refreshed so the warehouses follow the product now shown.
    fillWarehouses();
    day_->setDate(clock::today());
}

void Tyinshuiji_jieyong::fillWarehouses()
{
    runAction(this, [this] {
        DispenserDesk desk(appDb(), {});
        const QString product = product_->currentText();
        // With no product chosen the whole warehouse list is offered, otherwise only
        // warehousesHolding for that product.
        setChoices(warehouse_, product.isEmpty() ? desk.warehouses() : desk.warehousesHolding(product), warehouse_->currentText());
        if (warehouse_->currentIndex() < 0 && warehouse_->count() > 0)
            warehouse_->setCurrentIndex(0);
    });
}

void Tyinshuiji_jieyong::fillCustomer(const QVariantMap& row)
{
    // A row without an id leaves customerId_ at 0.
    customerId_ = row.value(QStringLiteral("id")).toLongLong();
    name_->setText(row.value(str("客户姓名")).toString());
    phone_->setText(row.value(str("联系电话")).toString());
    address_->setText(row.value(str("联系地址")).toString());
}

void Tyinshuiji_jieyong::clearInputs()
{
    // The customer is forgotten too, so the next loan needs a new pick; product, date and
    // warehouse are kept.
    customerId_ = 0;
    for (QLineEdit* e : {count_, name_, phone_, address_, deposit_, note_})
        e->clear();
}

void Tyinshuiji_jieyong::lend()
{
    const LoginValues& login = LoginValues::current();
    // Count and deposit go as the raw typed text; lend gets them unparsed.
    const DispenserDesk::Loan l{customerId_,  product_->currentText(),   count_->text(), day_->date(),
                                deposit_->text(), warehouse_->currentText(), note_->text()};
    const Outcome o = runAction(this, [&] { return DispenserDesk(appDb(), login.operatorName).lend(l); });
    // On failure every input stays, so the operator can correct and retry.
    if (!o)
        return;
    clearInputs();
    Messages::instance().information(this, o.message);
}

} // namespace ts
