/*
 * Enters one income or expense by hand: a fund name from the income or expense categories, an
 * amount, a handler and a day. newEntry or editEntry sets the key before the form shows; reload
 * then fills the lists and, for a key, loads the row's values. confirm adds or changes the row
 * through HandEntries and reports its message. Tfeiyong_dengji is the income form.
 */
#include "money/Ufeiyong_dengji.h"

#include "money/Ushouru_lb.h"
#include "money/Uzhichu_lb.h"
#include "money/hand_entries.h"
#include "money/money_categories.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

HandEntryForm::HandEntryForm(bool income, QWidget* parent) : Form(parent), income_(income)
{
    // The label reads 资金类型 though the value is the row's 资金名称.
    name_ = makeComboBox(QStringLiteral("资金类型"), this);
    amount_ = makeLineEdit(QStringLiteral("金额"), this);
    // The expense form's hint asks for a negative amount, e.g. -30; the income form shows none.
    amount_->setPlaceholderText(income ? QString() : QStringLiteral("支出请填写负数，如 -30"));
    handler_ = makeComboBox(QStringLiteral("经手人"), this, true);
    day_ = makeDateEdit(QStringLiteral("时间"), this);
    day_->setDate(clock::today());
    fitWidthTo(name_, QStringLiteral("接话员工资支出接话员"));

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(makeButton(QStringLiteral("自定义"), [this] { editCategories(); }, this));
    auto* inputs = new QFormLayout;
    inputs->addRow(QStringLiteral("资金类型"), nameRow);
    inputs->addRow(QStringLiteral("金额"), amount_);
    inputs->addRow(QStringLiteral("经手人"), handler_);
    inputs->addRow(QStringLiteral("时间"), day_);

    QPushButton* ok = makeButton(QStringLiteral("确定"), [this] { confirm(); }, this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(makeButton(QStringLiteral("取消"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(inputs);
    layout->addLayout(buttons);
    setTabOrder(name_, amount_);
    setTabOrder(amount_, handler_);
    setTabOrder(handler_, day_);
}

void HandEntryForm::newEntry()
{
    // A zero key marks a new entry in reload and confirm.
    key_ = 0;
    name_->setCurrentIndex(-1);
    amount_->clear();
    handler_->setEditText(QString());
    day_->setDate(clock::today());
}

void HandEntryForm::editEntry(qint64 id)
{
    // Only the key is stored; the row's values are read by reload when the form shows.
    key_ = id;
}

void HandEntryForm::fillNames(const QString& keep)
{
    // The categories come from the income or expense list according to income_.
    setChoices(name_, MoneyCategories(appDb(), income_ ? MoneyCategories::Kind::Income : MoneyCategories::Kind::Expense)
                          .names(),
               keep);
    // A row filed under a name that is no longer listed keeps it.
    if (!keep.isEmpty() && name_->currentIndex() < 0) {
        name_->addItem(keep);
        name_->setCurrentIndex(name_->count() - 1);
    }
}

void HandEntryForm::reload()
{
    runAction(this, [this] {
        HandEntries entries(appDb());
        setChoices(handler_, entries.handlers(), handler_->currentText());
        // A new entry keeps the name already chosen, if any.
        if (key_ == 0) {
            fillNames(name_->currentText());
            return;
        }
        const std::optional<HandEntries::Entry> e = entries.load(key_);
        // A key with no row behind it clears the inputs and sets today's date.
        fillNames(e ? e->name : QString());
        amount_->setText(e ? e->amount : QString());
        handler_->setEditText(e ? e->handler : QString());
        day_->setDate(e ? e->day : clock::today());
    });
}

void HandEntryForm::editCategories()
{
    QDialog* list = income_ ? static_cast<QDialog*>(FormRegistry::instance().get<TFshouru_lb>())
                            : static_cast<QDialog*>(FormRegistry::instance().get<TFzhichu_lb>());
    if (list)
        execOver(list, this);
    // The names are read again after the list closes, keeping the current choice, so categories
    // added or removed there show at once.
    runAction(this, [this] { fillNames(name_->currentText()); });
}

void HandEntryForm::confirm()
{
    const HandEntries::Entry e{income_, name_->currentText(), amount_->text(), handler_->currentText(), day_->date()};
    // The key is copied so the action and the rest of confirm see the key confirm started with.
    const qint64 key = key_;
    const Outcome o = runAction(this, [&] {
        HandEntries entries(appDb());
        return key == 0 ? entries.add(e) : entries.change(key, e);
    });
    // On failure the inputs stay as typed.
    if (!o)
        return;
    Messages::instance().information(this, o.message);
    if (key != 0) {
        accept();
        return;
    }
    // After a new entry the inputs clear for the next one but the date stays, so several entries
    // for one day follow each other.
    name_->setCurrentIndex(-1);
    amount_->clear();
    handler_->setEditText(QString());
    name_->setFocus();
}

Tfeiyong_dengji::Tfeiyong_dengji(QWidget* parent) : HandEntryForm(true, parent)
{
    setObjectName(QStringLiteral("Tfeiyong_dengji"));
    setWindowTitle(QStringLiteral("其他收入登记"));
}

} // namespace ts
