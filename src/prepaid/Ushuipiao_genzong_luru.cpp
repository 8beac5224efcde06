/*
 * Marks one tracked ticket as used by hand. The clerk types the ticket number and presses Enter,
 * which runs lookUp. lookUp asks TicketDesk for the ticket and fills the read-only buyer boxes,
 * copying the buyer into the editable user boxes as a default. confirm hands number, user,
 * address, receiving employee and date to TicketDesk::recordUse, shows any message it returns, and
 * clears the form for the next ticket. reload refreshes the employee list together with the
 * current choice and resets the date to today.
 */
#include "prepaid/Ushuipiao_genzong_luru.h"

#include "prepaid/ticket_desk.h"
#include "session/app_context.h"
#include "session/clock.h"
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

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds a titled box with one label and input row per pair, in the order given. The input column
// takes the spare width, and adding the inputs to the box's layout makes the box their parent.
QGroupBox* pairBox(const char* title, std::initializer_list<std::pair<const char*, QWidget*>> fields, QWidget* parent)
{
    auto* box = new QGroupBox(str(title), parent);
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const auto& [label, input] : fields) {
        grid->addWidget(new QLabel(str(label), box), row, 0);
        grid->addWidget(input, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return box;
}

} // namespace

TFshuipiao_genzong_luru::TFshuipiao_genzong_luru(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFshuipiao_genzong_luru"));
    setWindowTitle(str("水票消费跟踪录入"));

    number_ = makeLineEdit(str("水票号码"), this);
    number_->setPlaceholderText(str("输入号码后按回车"));
    // The lookup runs on Enter, not on every keystroke, so a partly typed number is never
    // searched.
    connect(number_, &QLineEdit::returnPressed, this, &TFshuipiao_genzong_luru::lookUp);
    // Shown for information: who bought the ticket.
    buyer_ = makeReadOnlyLineEdit(str("购买人"), this);
    buyerAddress_ = makeReadOnlyLineEdit(str("购买人地址"), this);
    user_ = makeLineEdit(str("消费人"), this);
    userAddress_ = makeLineEdit(str("消费地址"), this);
    employee_ = makeComboBox(str("收票人"), this);
    fitWidthTo(employee_, str("欧阳明明"));
    day_ = makeDateEdit(str("收票日期"), this);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(str("水票号码"), this), 0, 0);
    top->addWidget(number_, 0, 1);
    top->setColumnStretch(1, 1);

    auto* taken = new QGridLayout;
    taken->addWidget(new QLabel(str("收票人"), this), 0, 0);
    taken->addWidget(employee_, 0, 1);
    taken->addWidget(new QLabel(str("收票日期"), this), 0, 2);
    taken->addWidget(day_, 0, 3);
    taken->setColumnStretch(4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("确定"), [this] { confirm(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pairBox("原购买人信息", {{"购买人", buyer_}, {"购买人地址", buyerAddress_}}, this));
    layout->addWidget(pairBox("消费人信息", {{"消费人", user_}, {"消费地址", userAddress_}}, this));
    layout->addLayout(taken);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(480, 360);
}

void TFshuipiao_genzong_luru::reload()
{
    // The current employee text goes along with the fresh list, so the clerk's choice can carry
    // over from one opening to the next.
    runAction(this, [this] { setChoices(employee_, TicketDesk(appDb()).employees(), employee_->currentText()); });
    day_->setDate(clock::today());
    number_->setFocus();
}

void TFshuipiao_genzong_luru::clearInputs()
{
    // The read-only buyer boxes are cleared too, so a finished ticket's buyer never shows beside
    // the next number. The employee is left as chosen for the next ticket.
    for (QLineEdit* e : {number_, buyer_, buyerAddress_, user_, userAddress_})
        e->clear();
    day_->setDate(clock::today());
    number_->setFocus();
}

void TFshuipiao_genzong_luru::lookUp()
{
    // found stays empty when TicketDesk refuses the number, and refusal then holds the text to
    // show. If runAction fails, the method returns before either value is read.
    std::optional<TicketDesk::Tracked> found;
    QString refusal;
    if (!runAction(this, [&] { found = TicketDesk(appDb()).lookUp(number_->text(), &refusal); }))
        return;
    if (!found) {
        Messages::instance().information(this, refusal);
        return;
    }
    buyer_->setText(found->buyer);
    buyerAddress_->setText(found->buyerAddress);
    // The user boxes start as the buyer; the clerk overwrites them when someone else used the
    // ticket.
    user_->setText(found->buyer);
    userAddress_->setText(found->buyerAddress);
    user_->setFocus();
}

void TFshuipiao_genzong_luru::confirm()
{
    // The aggregate's field order must match TicketDesk::Use: number, user, address, employee,
    // date.
    const TicketDesk::Use use{number_->text(), user_->text(), userAddress_->text(), employee_->currentText(), day_->date()};
    const Outcome o = runAction(this, [&] { return TicketDesk(appDb()).recordUse(use); });
    if (!o)
        return;
    if (!o.message.isEmpty())
        Messages::instance().information(this, o.message);
    // The inputs are cleared only after recordUse succeeds, so after a failure the clerk can
    // correct the boxes and retry.
    clearInputs();
}

} // namespace ts
