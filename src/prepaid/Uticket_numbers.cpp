/*
 * Builds the ticket-number picker: the numbers list on the left, and on the right a prefix, a
 * first and a last number with buttons to add the range, remove the selected number or empty the
 * list. addNumbers hands the trimmed texts to typed::ticketRange and appends the numbers it
 * returns; numbers reads the list back top to bottom. clearRange and clearAll empty the inputs and
 * the list for the next use, the first keeping the prefix.
 */
#include "prepaid/Uticket_numbers.h"

#include "storage/typed_input.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

TicketNumbers::TicketNumbers(QWidget* parent) : QGroupBox(parent)
{
    setFlat(true);
    prefix_ = makeLineEdit(str("前缀"), this);
    from_ = makeLineEdit(str("从"), this);
    to_ = makeLineEdit(str("到"), this);
    for (QLineEdit* e : {prefix_, from_, to_})
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    list_ = new QListWidget(this);
    list_->setObjectName(str("水票编号"));
    auto* range = new QGridLayout;
    range->addWidget(new QLabel(str("前缀"), this), 0, 0);
    range->addWidget(prefix_, 0, 1);
    range->addWidget(new QLabel(str("从"), this), 1, 0);
    range->addWidget(from_, 1, 1);
    range->addWidget(new QLabel(str("到"), this), 2, 0);
    range->addWidget(to_, 2, 1);
    // The three buttons span both columns of the range grid.
    range->addWidget(makeButton(str("添加"), [this] { addNumbers(); }, this), 3, 0, 1, 2);
    range->addWidget(makeButton(str("删除选中"), [this] { removeNumber(); }, this), 4, 0, 1, 2);
    range->addWidget(makeButton(str("全部清空"), [this] { list_->clear(); }, this), 5, 0, 1, 2);
    // Row 6 takes the spare height, so the inputs and buttons stay at the top.
    range->setRowStretch(6, 1);
    auto* list = new QVBoxLayout;
    list->addWidget(new QLabel(str("水票编号"), this));
    list->addWidget(list_, 1);
    auto* layout = new QHBoxLayout(this);
    // Zero margins let the picker sit flush inside the flat group box.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(list, 1);
    layout->addLayout(range);
}

QStringList TicketNumbers::numbers() const
{
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        out << list_->item(i)->text();
    return out;
}

void TicketNumbers::clearRange()
{
    from_->clear();
    to_->clear();
    list_->clear();
}

void TicketNumbers::clearAll()
{
    prefix_->clear();
    clearRange();
}

void TicketNumbers::addNumbers()
{
    // Both ends must be filled in; the prefix may be empty.
    if (from_->text().trimmed().isEmpty() || to_->text().trimmed().isEmpty()) {
        Messages::instance().information(this, str("请填写起始号码和结束号码"));
        return;
    }
    // The range reader decides what a valid range is and builds the numbers; its refusal message
    // is shown as it stands and the list is left unchanged.
    const Typed<QStringList> range =
        typed::ticketRange(prefix_->text().trimmed(), from_->text().trimmed(), to_->text().trimmed());
    if (!range) {
        Messages::instance().information(this, range.message());
        return;
    }
    // The new numbers are appended after those already listed; nothing here checks for numbers
    // listed twice.
    list_->addItems(*range);
}

void TicketNumbers::removeNumber()
{
    QListWidgetItem* item = list_->currentItem();
    // The current item must also be selected, since a current item can remain after the selection
    // has been cleared.
    if (!item || !item->isSelected()) {
        Messages::instance().information(this, str("请选中一张票号！！"));
        return;
    }
    // Deleting a QListWidgetItem takes it out of its list.
    delete item;
}

} // namespace ts
