/*
 * Builds the window for writing a stock receipt or issue: a head with source number, date,
 * warehouse and remark, a basket grid of lines, running totals, and buttons. Lines come from a
 * line form (Truku_add for receipts, Tchuku_add for issues) and are kept in lines_. showBasket
 * redraws the grid and the totals from lines_ after every change, and done empties lines_ however
 * the window closes. confirm gathers the head and the lines into a StockDocument, books it through
 * StockMovements as a receipt or an issue, shows the printed slip and accepts. Only receipts get
 * the return-empties checkbox and its warehouse; for issues both pointers stay null.
 */
#include "stock/Uruku.h"

#include "printing/Uprint_output.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "stock/Uchuku_add.h"
#include "stock/Uruku_add.h"
#include "stock/stock_slips.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QCheckBox>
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

// The captions are Chinese text in narrow literals, so they are read as UTF-8.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// These field names follow the order of the seven values showBasket builds for each row. Both must
// change together.
const char* const kBasketFields[] = {"产品编号", "产品名称", "规格", "单价", "数量", "金额", "业务员提成"};

} // namespace

StockDocumentForm::StockDocumentForm(StockDirection direction, QWidget* parent) : Form(parent), direction_(direction)
{
    const bool in = direction == StockDirection::In;
    sourceNumber_ = makeLineEdit(str("原始单据编号"), this);
    documentDate_ = makeDateEdit(str("单据日期"), this);
    remark_ = makeLineEdit(str("备注"), this);
    warehouse_ = makeComboBox(str("库房"), this);
    warehouse_->setMinimumContentsLength(10);

    auto* head = new QGridLayout;
    // The label goes in column `column` and its input in `column + 1`, so the remark, with span 3,
    // fills columns 1 to 3.
    const struct {
        const char* label;
        QWidget* input;
        int row, column, span;
    } cells[] = {
        {"原始单据编号", sourceNumber_, 0, 0, 1},
        {"单据日期", documentDate_, 0, 2, 1},
        {"库房", warehouse_, 1, 0, 1},
        {"备注", remark_, 2, 0, 3},
    };
    for (const auto& c : cells) {
        auto* label = new QLabel(str(c.label), this);
        label->setBuddy(c.input);
        head->addWidget(label, c.row, c.column);
        head->addWidget(c.input, c.row, c.column + 1, 1, c.span);
    }
    // Only the input columns (1 and 3) stretch; the label columns keep their natural width.
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    if (in) {
        returnEmpties_ = makeCheckBox(str("入库同时，从库房返给厂家同样型号的空桶"), this);
        emptiesWarehouse_ = makeComboBox(str("空桶库房"), this);
        emptiesWarehouse_->setMinimumContentsLength(10);
        emptiesWarehouse_->setEnabled(false);
        // The empties warehouse starts disabled and can be chosen only while the checkbox is
        // ticked.
        connect(returnEmpties_, &QCheckBox::toggled, emptiesWarehouse_, &QWidget::setEnabled);
        auto* empties = new QHBoxLayout;
        empties->addWidget(returnEmpties_);
        empties->addWidget(emptiesWarehouse_);
        empties->addStretch();
        head->addLayout(empties, 3, 0, 1, 4);
    }

    basket_ = new DataGrid(this);
    basket_->setObjectName(in ? str("入库产品") : str("出库产品"));
    // The receipt basket shows no product number column; the issue basket does.
    if (in)
        basket_->setColumns({str("产品名称"), str("单价"), str("数量"), str("金额")});
    else
        basket_->setColumns({str("产品编号"), str("产品名称"), str("单价"), str("数量"), str("金额")});

    units_ = makeReadOnlyLineEdit(str("数量"), this);
    total_ = makeReadOnlyLineEdit(str("总金额"), this);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    for (QLineEdit* e : {units_, total_}) {
        // Each total box is made wide enough for the sample figure.
        fitWidthTo(e, QStringLiteral("99999999999.9999"));
        // The label takes its text from the input's object name.
        auto* label = new QLabel(e->objectName(), this);
        label->setBuddy(e);
        totals->addWidget(label);
        totals->addWidget(e);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeButton(str("添加"), [this] { addLine(); }, this));
    buttons->addWidget(makeButton(str("删除"), [this] { deleteLine(); }, this));
    buttons->addStretch();
    buttons->addWidget(makeButton(str("确定"), [this] { confirm(); }, this));
    buttons->addWidget(makeButton(str("取消"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(basket_, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    resize(720, 520);
    // The basket is drawn once at build time, so the totals show from the start.
    showBasket();
}

void StockDocumentForm::reload()
{
    sourceNumber_->clear();
    documentDate_->setDate(clock::today());
    remark_->clear();
    QStringList warehouses;
    // If the query fails, warehouses stays empty and runAction reports the error.
    runAction(this, [&] { warehouses = StockMovements(appDb(), {}).warehouses(); });
    setChoices(warehouse_, warehouses, {});
    // The first warehouse is chosen, or none (-1) when the list is empty.
    warehouse_->setCurrentIndex(warehouses.isEmpty() ? -1 : 0);
    if (returnEmpties_) {
        returnEmpties_->setChecked(false);
        setChoices(emptiesWarehouse_, warehouses, {});
        // The empties warehouse starts unselected, even though it offers the same choices.
        emptiesWarehouse_->setCurrentIndex(-1);
    }
    lines_.clear();
    showBasket();
    sourceNumber_->setFocus();
}

void StockDocumentForm::done(int result)
{
    lines_.clear();
    showBasket();
    Form::done(result);
}

StockDocument StockDocumentForm::document() const
{
    StockDocument d;
    d.sourceNumber = sourceNumber_->text();
    d.documentDate = documentDate_->date();
    d.remark = remark_->text();
    d.warehouse = warehouse_->currentText();
    d.lines = lines_;
    // The empties fields are set only for receipts; an issue document keeps StockDocument's
    // defaults for them.
    if (returnEmpties_) {
        d.returnEmpties = returnEmpties_->isChecked();
        d.emptiesWarehouse = emptiesWarehouse_->currentText();
    }
    return d;
}

void StockDocumentForm::showBasket()
{
    QStringList fields;
    for (const char* f : kBasketFields)
        fields << str(f);
    QList<QVariantList> rows;
    for (const StockLine& l : lines_) {
        // A product id of 0 shows as an empty cell rather than "0". Money values go in as
        // variants.
        rows << QVariantList{l.productId ? QVariant(l.productId) : QVariant(), l.product, l.size, l.unitPrice.toVariant(),
                             l.quantity, l.amount.toVariant(), l.commission.toVariant()};
    }
    basket_->setRows(fields, rows);
    // Sums of lines each within the books' limits; the runaway case is
    // told by the action helper rather than leaving the slot.
    runAction(this, [this] {
        // The totals come from the StockDocument built from lines_, not from the grid's cells.
        const StockDocument d = document();
        units_->setText(QString::number(d.units()));
        total_->setText(d.total().toDisplayString());
    });
}

void StockDocumentForm::append(const StockLine& line)
{
    lines_ << line;
    showBasket();
    // The appended line becomes the current row: with three lines, row 2.
    basket_->setCurrentRow(int(lines_.size()) - 1);
}

void StockDocumentForm::addLine()
{
    FormRegistry& forms = FormRegistry::instance();
    StockLineForm* form = nullptr;
    if (direction_ == StockDirection::In) {
        form = forms.get<Truku_add>();
    } else if (auto* out = forms.get<Tchuku_add>()) {
        // The issue line form is given the warehouse now chosen in the head before it opens.
        out->prepare(warehouse_->currentText());
        form = out;
    }
    // A line is appended only when the line form is accepted. A missing form, or cancelling it,
    // leaves the basket as it was.
    if (form && execOver(form, this) == QDialog::Accepted)
        append(form->line());
}

void StockDocumentForm::deleteLine()
{
    const int row = basket_->currentRow();
    // Nothing is removed when there is no current row, or when it lies outside lines_.
    if (row < 0 || row >= lines_.size())
        return;
    lines_.removeAt(row);
    showBasket();
    // The selection stays at the same index, or moves to the new last row. For example, with three
    // lines, deleting row 2 leaves two and selects min(2, 1) = 1; deleting the only line gives -1.
    basket_->setCurrentRow(std::min(row, int(lines_.size()) - 1));
}

void StockDocumentForm::confirm()
{
    const StockDocument d = document();
    StockBooking booked;
    const Outcome o = runAction(this, [&] {
        StockMovements moves(appDb(), LoginValues::current().operatorName);
        // booked.outcome is returned, so runAction reports a refusal. When o is false the window
        // stays open with its basket.
        booked = direction_ == StockDirection::In ? moves.receive(d) : moves.issue(d);
        return booked.outcome;
    });
    if (!o)
        return;
    // Booked for good before the slip is shown: closing the preview, or the
    // printer failing, changes nothing in the books.
    runAction(this, [&] {
        printing::showPreview(this, printing::stockSlip(direction_, d, booked), printing::PreviewWait::UntilClosed);
    });
    // The window is accepted even if the preview failed, because the booking already stands.
    accept();
}

Truku::Truku(QWidget* parent) : StockDocumentForm(StockDirection::In, parent)
{
    setObjectName(QStringLiteral("Truku"));
    setWindowTitle(str("产品入库"));
}

} // namespace ts
