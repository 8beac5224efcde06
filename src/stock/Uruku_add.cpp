/*
 * Builds the form for one line of a receipt or issue. A sortable grid lists goods from goods(),
 * which each subclass supplies, beside inputs for the picked product, count, price, amount and, on
 * receipts only, commission. Picking a row turns it into a StockLine through StockMovements and
 * shows it. Typing a count or price recomputes the amount, and 确定 hands the typed text to
 * StockMovements to read back into the line, accepting only when that succeeds. reload resets the
 * line and refills the grid each time the form opens.
 */
#include "stock/Uruku_add.h"

#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

StockLineForm::StockLineForm(StockDirection direction, QWidget* parent) : Form(parent), direction_(direction)
{
    const bool in = direction == StockDirection::In;
    grid_ = new DataGrid(this);
    grid_->setObjectName(in ? str("产品列表") : str("库存"));
    if (in) {
        grid_->setColumns({str("产品名称"), str("产品单位"), str("单价"), str("业务员提成")});
    } else {
        grid_->setColumns({str("产品编号"), str("产品名称"), str("规格"), str("单价"), str("数量"), str("金额")});
    }
    grid_->setSortable(true);
    // A click takes the goods, and so does Enter on a row, which then goes
    // on to the count instead of confirming; moving through the grid, or the
    // grid taking the focus when the form opens, takes nothing.
    connect(grid_->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { pick(i.row()); });
    // The filter catches Enter on the grid's view; see eventFilter.
    grid_->view()->installEventFilter(this);

    productId_ = makeReadOnlyLineEdit(str("产品编号"), this);
    product_ = makeReadOnlyLineEdit(str("产品名称"), this);
    quantity_ = makeLineEdit(str("数量"), this);
    price_ = makeLineEdit(in ? str("进货单价") : str("单价"), this);
    amount_ = makeLineEdit(str("金额"), this);
    // The order of this list sets the layout below, with commission last when it exists.
    QList<QLineEdit*> inputs{productId_, product_, quantity_, price_, amount_};
    if (in) {
        commission_ = makeLineEdit(str("业务员提成"), this);
        inputs << commission_;
    }
    for (QLineEdit* e : {quantity_, price_})
        connect(e, &QLineEdit::textEdited, this, &StockLineForm::follow);

    auto* fields = new QGridLayout;
    for (int i = 0; i < inputs.size(); ++i) {
        auto* label = new QLabel(inputs.at(i)->objectName(), this);
        label->setBuddy(inputs.at(i));
        // Three inputs go on each grid row. For example, amount (i = 4) lands on row 1 in columns
        // 2 and 3, and commission (i = 5) in columns 4 and 5.
        fields->addWidget(label, i / 3, (i % 3) * 2);
        fields->addWidget(inputs.at(i), i / 3, (i % 3) * 2 + 1);
    }
    for (int c : {1, 3, 5})
        fields->setColumnStretch(c, 1);

    // Enter in an input takes the line: the count is the one input most
    // lines need typed.
    ok_ = makeButton(str("确定"), [this] { confirm(); }, this);
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(makeButton(str("取消"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(in ? 640 : 720, 460);
}

void StockLineForm::reload()
{
    line_ = StockLine{};
    // The on-hand count is cleared too, so an issue line never checks against a previous pick.
    onHand_ = 0;
    showLine();
    grid_->load(goods());
    grid_->setFocus();
}

void StockLineForm::pick(int row)
{
    if (row < 0 || row >= grid_->rowCount())
        return;
    QVariantList values;
    for (const QString& f : grid_->fields())
        values << grid_->value(row, f);
    // The picked row is rebuilt as a one-row Rows with the grid's own fields, so the line builders
    // can read it by field name at index 0.
    const Rows picked(grid_->fields(), {values});
    if (direction_ == StockDirection::In) {
        line_ = StockMovements::receiptLineFor(picked, 0);
    } else {
        line_ = StockMovements::issueLineFor(picked, 0);
        // 库存总表 keeps its count as an amount; a fraction is no whole unit.
        onHand_ = Money::fromVariant(picked.value(0, str("数量"))).units() / Money::kScale;
    }
    showLine();
    quantity_->setFocus();
    // The count is selected, so typing replaces it.
    quantity_->selectAll();
}

bool StockLineForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is taken only when a row is current. Returning true stops the key from reaching
        // the default 确定 button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid_->currentRow() >= 0) {
            pick(grid_->currentRow());
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void StockLineForm::showLine()
{
    productId_->setText(line_.productId ? QString::number(line_.productId) : QString());
    product_->setText(line_.product);
    product_->setCursorPosition(0);  // a long name shows its beginning
    const bool picked = !line_.product.isEmpty();
    // Until a product is picked, the count, price, amount and commission stay empty.
    quantity_->setText(picked ? QString::number(line_.quantity) : QString());
    price_->setText(picked ? line_.unitPrice.toDisplayString() : QString());
    amount_->setText(picked ? line_.amount.toDisplayString() : QString());
    if (commission_)
        commission_->setText(picked ? line_.commission.toDisplayString() : QString());
}

void StockLineForm::follow()
{
    // When amountOf gives no value, the amount keeps whatever it showed before.
    if (const std::optional<Money> a = StockMovements::amountOf(quantity_->text(), price_->text()))
        amount_->setText(a->toDisplayString());
}

void StockLineForm::confirm()
{
    StockLineInput in;
    in.quantity = quantity_->text();
    in.unitPrice = price_->text();
    in.amount = amount_->text();
    if (commission_)
        in.commission = commission_->text();
    // The read works on a copy, so a refused line leaves line_ as it was. Issue lines are checked
    // against onHand_.
    StockLine read = line_;
    const Outcome o = runAction(this, [&] {
        return direction_ == StockDirection::In ? StockMovements::readReceiptLine(in, &read)
                                                : StockMovements::readIssueLine(in, onHand_, &read);
    });
    if (!o)
        return;
    line_ = read;
    accept();
}

Truku_add::Truku_add(QWidget* parent) : StockLineForm(StockDirection::In, parent)
{
    setObjectName(QStringLiteral("Truku_add"));
    setWindowTitle(str("入库添加"));
}

Rows Truku_add::goods()
{
    // Receipt lines are picked from the product list.
    return StockMovements(appDb(), {}).products();
}

} // namespace ts
