/*
 * Takes back unused tickets a customer returns. The customer comes only from the customer list,
 * through the 查询 button in mode 回收水票, or from prepare before opening. It fills read-only boxes
 * plus a hidden id. takeBack bundles the customer, the receiving employee, product, count,
 * returned cash, the tracking flag and the listed numbers into a TicketDesk::TakeBack and hands it
 * over. On success it clears only the count, the cash and the number range, so the same customer
 * can return another product. 水票回收查询 opens the query form by its object name.
 */
#include "prepaid/Ushuipiao_huishou.h"

#include "prepaid/Uprepaid_customer.h"
#include "prepaid/Uticket_numbers.h"
#include "prepaid/ticket_desk.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "storage/typed_input.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

Tshuipiao_huishou::Tshuipiao_huishou(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tshuipiao_huishou"));
    setWindowTitle(str("水票回收"));

    employee_ = makeComboBox(str("收票人"), this);
    fitWidthTo(employee_, str("欧阳明明"));
    // The customer comes from the list; the boxes show who it is.
    name_ = makeReadOnlyLineEdit(str("客户姓名"), this);
    phone_ = makeReadOnlyLineEdit(str("联系电话"), this);
    address_ = makeReadOnlyLineEdit(str("联系地址"), this);
    product_ = makeComboBox(str("商品名称"), this);
    fitWidthTo(product_, str("18.9升桶装纯净水"));
    count_ = makeLineEdit(str("回收数量"), this);
    cash_ = makeLineEdit(str("返还现金"), this);
    // The placeholder asks for the returned cash as a negative amount.
    cash_->setPlaceholderText(str("负数，如 -50"));

    auto* grid = new QGridLayout;
    int row = 0;
    // row is captured by reference, so each call fills the next grid row. An optional third widget
    // goes in column 2.
    const auto add = [&](const char* label, QWidget* input, QWidget* beside = nullptr) {
        grid->addWidget(new QLabel(str(label), this), row, 0);
        grid->addWidget(input, row, 1);
        if (beside)
            grid->addWidget(beside, row, 2);
        ++row;
    };
    add("收 票 人", employee_);
    // Without a registered pick hook the button does nothing, and the read-only boxes cannot be
    // filled any other way except through prepare.
    add("客户姓名", name_, makeButton(str("查询"), [this] {
            if (const auto& pick = prepaidCustomerHooks().pick)
                pick(str("回收水票"), this);
        }, this));
    add("联系电话", phone_);
    add("联系地址", address_);
    add("商品名称", product_);
    add("回收数量", count_);
    add("返还现金", cash_);
    grid->setColumnStretch(1, 1);

    tracking_ = makeCheckBox(str("水票跟踪"), this);
    numbers_ = new TicketNumbers(this);
    numbers_->setVisible(false);
    // The numbers list shows only while tracking is checked.
    connect(tracking_, &QCheckBox::toggled, numbers_, &QWidget::setVisible);

    auto* trackingBox = new QGroupBox(str("水票跟踪"), this);
    auto* trackingLayout = new QVBoxLayout(trackingBox);
    trackingLayout->addWidget(tracking_);
    trackingLayout->addWidget(numbers_, 1);
    trackingLayout->addStretch();

    auto* explanation = new QLabel(str("名词解释：水票回收\n水票销售出后客户没有使用的水票，退回给水站的水票"), this);
    explanation->setStyleSheet(QStringLiteral("color: red"));

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addWidget(explanation);
    left->addStretch();
    top->addLayout(left, 1);
    top->addWidget(trackingBox, 1);

    auto* buttons = new QHBoxLayout;
    // The query form is opened modally, with this form as its parent.
    buttons->addWidget(makeButton(str("水票回收查询"), [this] { openModal(QStringLiteral("Tshuipiao_huishou_chaxun"), this); }, this));
    buttons->addStretch();
    buttons->addWidget(makeButton(str("确定"), [this] { takeBack(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(720, 420);
}

void Tshuipiao_huishou::prepare(qint64 customerId)
{
    preset_ = customerId;
}

// The customer, amounts and tracking are always cleared. Employee and product lists are refilled
// along with their current texts, so earlier choices can carry over. The preset customer, if any,
// is read in the same action once the lists are loaded.
void Tshuipiao_huishou::reload()
{
    customerId_ = 0;
    for (QLineEdit* e : {name_, phone_, address_, count_, cash_})
        e->clear();
    tracking_->setChecked(false);
    numbers_->clearAll();
    runAction(this, [this] {
        TicketDesk desk(appDb());
        setChoices(employee_, desk.employees(), employee_->currentText());
        setChoices(product_, desk.allProducts(), product_->currentText());
        if (preset_ > 0) {
            const QVariantMap row = desk.customer(preset_);
            if (!row.isEmpty())
                fillCustomer(row);
        }
    });
}

void Tshuipiao_huishou::fillCustomer(const QVariantMap& row)
{
    name_->setText(row.value(str("客户姓名")).toString());
    phone_->setText(row.value(str("联系电话")).toString());
    address_->setText(row.value(str("联系地址")).toString());
    // A missing column gives empty text, and a missing id gives 0.
    customerId_ = row.value(QStringLiteral("id")).toLongLong();
}

QStringList Tshuipiao_huishou::numbers() const
{
    return numbers_->numbers();
}

void Tshuipiao_huishou::takeBack()
{
    // Every field is copied as text; checking is left to TicketDesk::takeBack.
    TicketDesk::TakeBack t;
    t.customerId = customerId_;
    t.customerName = name_->text();
    t.phone = phone_->text();
    t.address = address_->text();
    t.employee = employee_->currentText();
    t.product = product_->currentText();
    t.count = count_->text();
    t.cash = cash_->text();
    t.tracking = tracking_->isChecked();
    t.numbers = numbers();
    t.operatorName = LoginValues::current().operatorName;
    const Outcome o = runAction(this, [&] { return TicketDesk(appDb()).takeBack(t); });
    // On failure every input stays as it is for correction.
    if (!o)
        return;
    if (!o.message.isEmpty())
        Messages::instance().information(this, o.message);
    // The same customer may bring another kind: he stays, the counts go.
    for (QLineEdit* e : {count_, cash_})
        e->clear();
    // Employee, product, customer and the tracking check are kept for the next return; only this
    // take-back's number range is cleared.
    numbers_->clearRange();
}

} // namespace ts
