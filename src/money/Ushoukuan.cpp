/*
 * Shows one order for receipt. prepare loads the order's customer, amount due and lines, gives
 * each line editable cell widgets, and limits the method buttons to those its entry offers. Every
 * edit in a row recomputes the totals line from lines(), which reads the grid back over a copy of
 * the loaded lines. The ticket-number box appears only for the Tickets method, and its numbers
 * count only while 水票跟踪 is ticked. receiveClick gathers the method, worker, warehouse, tickets and
 * read lines into one Receipt, and closes the form only when the receipt goes through.
 */
#include "money/Ushoukuan.h"

#include "session/app_context.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "storage/typed_input.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace ts {

namespace {

// Turns the UTF-8 literals used for captions and object names into QString.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Grid columns in the order of the header labels; Columns is their count and sizes the table.
enum Column { Product, Quantity, EmptyBack, Lent, Rented, Deposit, ReturnProduct, Columns };

// A frameless count editor for one grid cell, kept within 0 to 99999, so each cell and the qint64
// totals stay small.
QSpinBox* countBox(const QString& name, int value)
{
    auto* s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(0, 99999);
    s->setValue(value);
    s->setFrame(false);
    return s;
}

} // namespace

Tshoukuan::Tshoukuan(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tshoukuan"));
    setWindowTitle(str("收款"));

    name_ = makeReadOnlyLineEdit(str("客户姓名"));
    district_ = makeReadOnlyLineEdit(str("区域"));
    phone_ = makeReadOnlyLineEdit(str("联系电话"));
    address_ = makeReadOnlyLineEdit(str("联系地址"));
    code_ = makeReadOnlyLineEdit(str("手工编码"));
    auto* customer = new QGridLayout;
    customer->addWidget(new QLabel(str("客户姓名")), 0, 0);
    customer->addWidget(name_, 0, 1);
    customer->addWidget(new QLabel(str("区    域")), 0, 2);
    customer->addWidget(district_, 0, 3);
    customer->addWidget(new QLabel(str("手工编码")), 0, 4);
    customer->addWidget(code_, 0, 5);
    customer->addWidget(new QLabel(str("联系电话")), 1, 0);
    customer->addWidget(phone_, 1, 1);
    customer->addWidget(new QLabel(str("联系地址")), 1, 2);
    customer->addWidget(address_, 1, 3, 1, 3);

    // Cells are never edited in place; the editable columns get cell widgets in prepare, and the
    // rest are plain items.
    grid_ = new QTableWidget(0, Columns);
    grid_->setObjectName(str("收款明细"));
    grid_->setHorizontalHeaderLabels(
        {str("产品名称"), str("数量"), str("空桶入库"), str("借桶"), str("租桶"), str("租桶押金"), str("回桶名称")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    sums_ = new QLabel;
    sums_->setObjectName(str("合计"));

    due_ = makeReadOnlyLineEdit(str("应收货款"));

    methods_ = new QGroupBox(str("收款方式"));
    methods_->setObjectName(str("收款方式"));
    methodGroup_ = new QButtonGroup(this);
    auto* methodRow = new QHBoxLayout(methods_);
    // Each button's id is the method's value, which lets method() turn the checked id straight
    // back into a ReceiptMethod.
    for (ReceiptMethod m : {ReceiptMethod::Cash, ReceiptMethod::Tickets, ReceiptMethod::Iou, ReceiptMethod::Card,
                            ReceiptMethod::PrepaidSlip}) {
        auto* b = new QRadioButton(Receipts::caption(m));
        b->setObjectName(Receipts::caption(m));
        methodGroup_->addButton(b, int(m));
        methodRow->addWidget(b);
    }
    // idToggled fires for the button turned off as well as the one turned on, so only the call for
    // the button turned on updates the ticket box.
    connect(methodGroup_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            methodChosen();
    });

    worker_ = makeComboBox(str("送水工"), nullptr, true);
    warehouse_ = makeComboBox(str("库房名称"));
    auto* choices = new QFormLayout;
    choices->addRow(str("应收货款"), due_);
    choices->addRow(str("送 水 工"), worker_);
    choices->addRow(str("库房名称"), warehouse_);

    tracking_ = new QGroupBox(str("水票跟踪快速通道"));
    tracking_->setObjectName(str("水票跟踪快速通道"));
    track_ = makeCheckBox(str("水票跟踪"));
    ticketNumber_ = makeLineEdit(str("水票号码"));
    addTicket_ = makeButton(str("添加"), [this] { addTicketClick(); });
    removeTicket_ = makeButton(str("删除"), [this] { removeTicketClick(); });
    tickets_ = new QListWidget;
    tickets_->setObjectName(str("水票号码列表"));
    tickets_->setMaximumHeight(90);
    auto* trackingLayout = new QGridLayout(tracking_);
    trackingLayout->addWidget(track_, 0, 0, 1, 2);
    trackingLayout->addWidget(new QLabel(str("水票号码")), 1, 0);
    trackingLayout->addWidget(ticketNumber_, 1, 1);
    trackingLayout->addWidget(addTicket_, 1, 2);
    trackingLayout->addWidget(tickets_, 2, 0, 1, 2);
    trackingLayout->addWidget(removeTicket_, 2, 2, Qt::AlignTop);
    // Only the checkbox stays visible until tracking is ticked; the number entry, its two buttons
    // and the list follow its state.
    auto showTracking = [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(ticketNumber_), static_cast<QWidget*>(addTicket_),
                           static_cast<QWidget*>(removeTicket_), static_cast<QWidget*>(tickets_)})
            w->setVisible(on);
    };
    connect(track_, &QCheckBox::toggled, this, showTracking);
    showTracking(false);

    QPushButton* receive = makeButton(str("收款"), [this] { receiveClick(); });
    QPushButton* back = makeButton(str("返回"), [this] { reject(); });
    receive->setDefault(true);

    auto* lower = new QHBoxLayout;
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(methods_);
    leftColumn->addLayout(choices);
    leftColumn->addStretch();
    lower->addLayout(leftColumn, 1);
    lower->addWidget(tracking_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(receive);
    buttons->addWidget(back);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(customer);
    layout->addWidget(grid_, 1);
    layout->addWidget(sums_);
    layout->addLayout(lower);
    layout->addLayout(buttons);
    resize(900, 600);
}

// Refills the worker and warehouse choices and the product names the return pick lists offer. The
// worker list begins with an empty entry so a receipt can name no worker, and the first warehouse
// is selected when there is one.
void Tshoukuan::reload()
{
    Receipts receipts(appDb());
    runAction(this, [&] {
        QStringList workers{QString()};
        workers << receipts.workers();
        setChoices(worker_, workers, QString());
        setChoices(warehouse_, receipts.warehouses(), QString());
        warehouse_->setCurrentIndex(warehouse_->count() > 0 ? 0 : -1);
        products_ = receipts.products();
    });
}

void Tshoukuan::prepare(const QString& document, const QString& entry)
{
    document_ = document;
    // Cleared first, so an order that fails to open leaves the fields blank rather than showing
    // the previous order.
    order_ = {};
    // The product names must be fresh before the return pick lists below are built from them.
    reload();
    runAction(this, [&] { order_ = Receipts(appDb()).open(document); });
    name_->setText(order_.customerName);
    district_->setText(order_.district);
    phone_->setText(order_.phone);
    address_->setText(order_.address);
    code_->setText(order_.manualCode);
    due_->setText(order_.due.toDisplayString());

    grid_->setRowCount(order_.lines.size());
    for (int i = 0; i < order_.lines.size(); ++i) {
        const ReceiptLine& l = order_.lines.at(i);
        const bool water = l.productType == str("水");
        auto* product = new QTableWidgetItem(l.product);
        grid_->setItem(i, Product, product);
        grid_->setItem(i, Quantity, new QTableWidgetItem(QString::number(l.quantity)));
        for (auto [column, value] : {std::pair{EmptyBack, l.emptyBack}, std::pair{Lent, l.lent}, std::pair{Rented, l.rented}}) {
            // Each spin box is named by its column caption plus the row index, e.g. 借桶0 for the
            // first row's Lent cell.
            QSpinBox* box = countBox(grid_->horizontalHeaderItem(column)->text() + QString::number(i), value);
            connect(box, &QSpinBox::valueChanged, this, &Tshoukuan::updateSums);
            // Only water comes back as empty buckets.
            if (column == EmptyBack)
                box->setEnabled(water);
            grid_->setCellWidget(i, column, box);
        }
        QLineEdit* deposit = makeLineEdit(str("租桶押金") + QString::number(i));
        deposit->setValidator(moneyValidator(deposit));
        deposit->setText(l.deposit.toDisplayString());
        deposit->setFrame(false);
        connect(deposit, &QLineEdit::textChanged, this, &Tshoukuan::updateSums);
        grid_->setCellWidget(i, Deposit, deposit);
        // A plain pick list: an editable box in a cell draws its own line edit
        // and arrow inside the cell's frame, a drop-down in a drop-down.
        QComboBox* back = makeComboBox(str("回桶名称") + QString::number(i), nullptr, false);
        back->setMinimumContentsLength(0);
        // A stored return product missing from the current names is put first so the row keeps it:
        // names A and B with a stored C give C, A, B, with C selected.
        QStringList names = products_;
        if (!names.contains(l.returnProduct))
            names.prepend(l.returnProduct);
        setChoices(back, names, l.returnProduct);
        back->setFrame(false);
        // Like the empty-back count, the return product can be changed only on lines whose type is
        // 水.
        back->setEnabled(water);
        grid_->setCellWidget(i, ReturnProduct, back);
    }
    // Values were set before the widgets were connected, so no change signal filled the totals for
    // the new rows.
    updateSums();

    const QStringList offered = Receipts::methodsFor(entry);
    // Buttons are matched by caption, the same text Receipts::caption gave them, against the
    // entry's offered list; the rest are hidden.
    for (QAbstractButton* b : methodGroup_->buttons())
        b->setVisible(offered.contains(b->text()));
    methodGroup_->button(int(Receipts::preselected(entry)))->setChecked(true);
    // Unticking hides the number entry through the toggled connection; the list and input are
    // emptied so nothing carries over from an earlier order.
    track_->setChecked(false);
    tickets_->clear();
    ticketNumber_->clear();
    // Called directly because setChecked sends no signal when the preselected button was already
    // checked.
    methodChosen();
}

Outcome Tshoukuan::readLines(QList<ReceiptLine>* out) const
{
    *out = order_.lines;
    Outcome result = Outcome::done();
    for (int i = 0; i < out->size() && i < grid_->rowCount(); ++i) {
        ReceiptLine& l = (*out)[i];
        l.emptyBack = qobject_cast<QSpinBox*>(grid_->cellWidget(i, EmptyBack))->value();
        l.lent = qobject_cast<QSpinBox*>(grid_->cellWidget(i, Lent))->value();
        l.rented = qobject_cast<QSpinBox*>(grid_->cellWidget(i, Rented))->value();
        // An empty deposit is none.
        const QString deposit = qobject_cast<QLineEdit*>(grid_->cellWidget(i, Deposit))->text();
        const Typed<Money> m = deposit.trimmed().isEmpty() ? Typed<Money>::of(Money())
                                                           : typed::amount(deposit, {str("租桶押金")});
        l.deposit = m.value().value_or(Money());
        // Only the first bad deposit's refusal is kept; that row and any later bad one still read
        // as zero.
        if (!m && result)
            result = m.refusal();
        l.returnProduct = qobject_cast<QComboBox*>(grid_->cellWidget(i, ReturnProduct))->currentText();
    }
    return result;
}

QList<ReceiptLine> Tshoukuan::lines() const
{
    QList<ReceiptLine> out;
    // The outcome is dropped, so a deposit that is no amount counts as zero here.
    readLines(&out);
    return out;
}

void Tshoukuan::updateSums()
{
    qint64 quantity = 0, back = 0, lent = 0, rented = 0;
    // Holds the running deposit total, or nothing once adding another deposit would pass
    // Money::limit().
    std::optional<Money> deposit = Money();
    // Every row is read again on each change, so the totals always match what the grid shows.
    for (const ReceiptLine& l : lines()) {
        quantity += l.quantity;
        back += l.emptyBack;
        lent += l.lent;
        rented += l.rented;
        // Typed deposits may each be as large as an amount gets; their sum
        // is shown as too large rather than thrown out of a text edit.
        if (deposit && (Money::limit() - l.deposit < *deposit))
            deposit.reset();
        else if (deposit)
            *deposit += l.deposit;
    }
    // For example, with a running total of limit − 5 and a line deposit of 10, limit − 10 is below
    // limit − 5. The total is dropped, later lines add nothing to it, and 超出范围 is shown instead of
    // a figure.
    sums_->setText(str("合计：数量 %1   空桶入库 %2   借桶 %3   租桶 %4   租桶押金 %5")
                       .arg(quantity)
                       .arg(back)
                       .arg(lent)
                       .arg(rented)
                       .arg(deposit ? deposit->toDisplayString() : str("超出范围")));
}

ReceiptMethod Tshoukuan::method() const
{
    // Turns the checked button's id back into a method; the ids are the enum values given in the
    // constructor.
    return ReceiptMethod(methodGroup_->checkedId());
}

void Tshoukuan::methodChosen()
{
    // The ticket-tracking box is offered only when paying with tickets.
    tracking_->setVisible(method() == ReceiptMethod::Tickets);
}

void Tshoukuan::addTicketClick()
{
    // A blank entry is ignored without a message.
    if (ticketNumber_->text().trimmed().isEmpty())
        return;
    const Typed<QString> number = typed::ticketNumber(ticketNumber_->text());
    // A number the parser refuses is reported through runAction and stays in the box to be
    // corrected.
    if (!runAction(this, [&] { return number ? Outcome::done() : number.refusal(); }).ok)
        return;
    // A number listed twice would be refused as used by its own first
    // listing.
    if (tickets_->findItems(*number, Qt::MatchExactly).isEmpty())
        tickets_->addItem(*number);
    // Cleared even when the number was already listed, ready for the next one.
    ticketNumber_->clear();
    ticketNumber_->setFocus();
}

void Tshoukuan::removeTicketClick()
{
    // Deleting the item takes it out of the list; with no current item this deletes a null
    // pointer, which does nothing.
    delete tickets_->currentItem();
}

void Tshoukuan::receiveClick()
{
    Receipt r;
    r.document = document_;
    r.method = method();
    // An empty worker entry gives an empty name.
    r.worker = worker_->currentText().trimmed();
    r.warehouse = warehouse_->currentText();
    // The numbers count only while the tickets' own box is in view.
    r.trackTickets = r.method == ReceiptMethod::Tickets && track_->isChecked();
    // When tracking is off the loop stops at once, and the receipt carries no numbers.
    for (int i = 0; r.trackTickets && i < tickets_->count(); ++i)
        r.ticketNumbers << tickets_->item(i)->text();
    r.operatorName = LoginValues::current().operatorName;
    const Outcome o = runAction(this, [&] {
        // A deposit that is no amount stops the receipt before anything is stored, and its refusal
        // is shown.
        if (Outcome read = readLines(&r.lines); !read)
            return read;
        return Receipts(appDb()).receive(r);
    });
    // On refusal the form stays open with every entry as it was.
    if (!o.ok)
        return;
    accept();
}

} // namespace ts
