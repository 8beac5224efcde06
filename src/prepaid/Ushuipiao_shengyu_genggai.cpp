/*
 * Builds the 水票剩余数量更改 dialog: read-only fields for the customer, product and balance left, an
 * editable new count and a reason box. prepare loads one balance row through TicketDesk into
 * shown_ and fills the fields from it; confirm hands that stored row, the new count and the reason
 * to TicketDesk::correct. prepare has to run before each opening, since confirm works only from
 * the row it stored.
 */
#include "prepaid/Ushuipiao_shengyu_genggai.h"

#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Shown when prepare found no row, so the operator queries again before correcting.
const QString kGone = QStringLiteral("该客户的剩余水票已经被改变，请重新查询后再修改！！");

} // namespace

Tshuipiao_shengyu_genggai::Tshuipiao_shengyu_genggai(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tshuipiao_shengyu_genggai"));
    setWindowTitle(str("水票剩余数量更改"));

    customerId_ = makeReadOnlyLineEdit(str("客户编号"), this);
    customerName_ = makeReadOnlyLineEdit(str("客户名称"), this);
    product_ = makeReadOnlyLineEdit(str("产品名称"), this);
    left_ = makeReadOnlyLineEdit(str("还剩数量"), this);
    newCount_ = makeLineEdit(str("修改后数量"), this);
    reason_ = new QPlainTextEdit(this);
    reason_->setObjectName(str("修改原因"));
    // Tab leaves the reason box instead of typing a tab character.
    reason_->setTabChangesFocus(true);

    auto* grid = new QGridLayout;
    // Label and widget pairs, laid out one per grid row in this order; the reason label is
    // top-aligned because its box is several lines tall.
    const std::pair<const char*, QWidget*> fields[] = {{"客户编号", customerId_}, {"客户名称", customerName_},
                                                       {"产品名称", product_},    {"还剩数量", left_},
                                                       {"修改后数量", newCount_}, {"修改原因", reason_}};
    int row = 0;
    for (const auto& [label, input] : fields) {
        auto* l = new QLabel(str(label), this);
        grid->addWidget(l, row, 0, input == reason_ ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(input, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);

    QPushButton* ok = makeButton(str("确定"), [this] { confirm(); }, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(makeButton(str("取消"), [this] { reject(); }, this));
    // Enter in the new count moves focus on to the reason box instead of pressing a button.
    connect(newCount_, &QLineEdit::returnPressed, reason_, [this] { reason_->setFocus(Qt::TabFocusReason); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(420, 330);
}

void Tshuipiao_shengyu_genggai::prepare(qint64 balanceRowId)
{
    // Cleared first, so a failed or empty lookup leaves shown_ empty and confirm refuses rather
    // than using the previous row.
    shown_.reset();
    runAction(this, [&] { shown_ = TicketDesk(appDb()).balance(balanceRowId); });
    // When nothing was found, a default Balance feeds the text fields, and the two numeric ones
    // are left blank instead of showing 0.
    const TicketDesk::Balance b = shown_.value_or(TicketDesk::Balance{});
    customerId_->setText(shown_ ? QString::number(b.customerId) : QString());
    customerName_->setText(b.customerName);
    product_->setText(b.product);
    left_->setText(shown_ ? QString::number(b.left) : QString());
    // The new count starts at the current balance and is selected, so typing replaces it at once.
    newCount_->setText(left_->text());
    reason_->clear();
    newCount_->selectAll();
    newCount_->setFocus();
}

void Tshuipiao_shengyu_genggai::confirm()
{
    // A row another station removed after the query listed it.
    if (!shown_) {
        Messages::instance().information(this, kGone);
        return;
    }
    // A refused or failed outcome returns with the dialog still open and what was typed kept; only
    // success closes it, after any message it carries.
    const Outcome o = runAction(this, [&] { return TicketDesk(appDb()).correct(*shown_, newCount_->text(), reason_->toPlainText()); });
    if (!o)
        return;
    if (!o.message.isEmpty())
        Messages::instance().information(this, o.message);
    accept();
}

} // namespace ts
