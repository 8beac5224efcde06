/*
 * Hands buckets to a customer, as a rental when a deposit is charged or as a loan when the deposit
 * is 0. The operator finds customers through four search boxes; picking one in the grid fills the
 * read-only customer fields and sets customerId_, and the product, warehouse, count and deposit
 * are entered below. handOver passes all of this to BucketDesk, then clears the details and asks
 * whether to go on, closing the window on No. reload refreshes the product and warehouse choices,
 * clears the details and applies a customer preset before opening, once.
 */
#include "buckets/Utong_chuzu.h"

#include "buckets/Ulist_window.h"
#include "buckets/bucket_desk.h"
#include "buckets/bucket_queries.h"
#include "customers/customer_list.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "storage/typed_input.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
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

// These names serve three ways: as the grid's columns, as the object names of the read-only boxes,
// and as the keys fillCustomer reads; their order sets the layout, four to a row.
const char* const kCustomerFields[] = {"客户类型", "客户地区", "联系电话", "客户姓名", "客户单位", "身份证号", "生日", "联系地址"};

} // namespace

Ttong_chuzu::Ttong_chuzu(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Ttong_chuzu"));
    setWindowTitle(str("桶的出租及借用"));

    auto* find = new QGroupBox(str("查找客户"), this);
    find->setObjectName(str("查找客户"));
    phone_ = makeLineEdit(str("电话号码"), find);
    name_ = makeLineEdit(str("客户姓名"), find);
    district_ = makeLineEdit(str("客户地区"), find);
    code_ = makeLineEdit(str("手工编码"), find);
    auto* findRow = new QHBoxLayout(find);
    // Each pair is a label and its search box, laid out left to right before the button.
    for (const auto& [label, w] : {std::pair{"电话号码", phone_}, {"客户姓名", name_}, {"客户地区", district_}, {"手工编码", code_}}) {
        findRow->addWidget(new QLabel(str(label), find));
        findRow->addWidget(w);
        // Enter in any search box searches, as the button does.
        connect(w, &QLineEdit::returnPressed, this, [this] { runAction(this, [this] { search(); }); });
    }
    findRow->addWidget(makeButton(str("查找"), [this] { runAction(this, [this] { search(); }); }, find));

    QStringList columns;
    for (const char* f : kCustomerFields)
        columns << str(f);
    grid_ = new DataGrid(this);
    grid_->setObjectName(str("客户列表"));
    grid_->setColumns(columns);
    grid_->setSortable(true);
    // While search loads the grid, the row changes it causes are ignored; search decides
    // afterwards which customer, if any, to show.
    connect(grid_, &DataGrid::currentRowChanged, this, [this] {
        if (!loading_)
            fillCustomer(currentCustomer());
    });

    details_ = new QGroupBox(str("客户信息"), this);
    details_->setObjectName(str("客户信息"));
    auto* form = new QGridLayout(details_);
    int i = 0;
    for (const char* f : kCustomerFields) {
        QLineEdit* e = makeReadOnlyLineEdit(str(f), details_);
        shown_ << e;
        // With four to a row the eight fields fill rows 0 and 1, leaving rows 2 and 3 for the
        // hand-over inputs and the note.
        form->addWidget(new QLabel(str(f), details_), i / 4, (i % 4) * 2);
        form->addWidget(e, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    product_ = makeComboBox(str("产品名称"), details_);
    warehouse_ = makeComboBox(str("库房名称"), details_);
    count_ = makeLineEdit(str("桶数"), details_);
    count_->setValidator(new QIntValidator(0, typed::kMostUnits, count_));
    deposit_ = makeLineEdit(str("收取押金"), details_);
    // The deposit box takes money only; whether it is 0 decides between a loan and a rental.
    deposit_->setValidator(moneyValidator(deposit_));
    form->addWidget(new QLabel(str("产品名称"), details_), 2, 0);
    form->addWidget(product_, 2, 1);
    form->addWidget(new QLabel(str("库房名称"), details_), 2, 2);
    form->addWidget(warehouse_, 2, 3);
    form->addWidget(new QLabel(str("桶数"), details_), 2, 4);
    form->addWidget(count_, 2, 5);
    form->addWidget(new QLabel(str("收取押金"), details_), 2, 6);
    form->addWidget(deposit_, 2, 7);
    auto* note = new QLabel(str("（押金为0表示借桶，非0为租桶）"), details_);
    note->setStyleSheet(QStringLiteral("color: red"));
    // The note spans columns 4 to 7 of row 3, under the count and deposit.
    form->addWidget(note, 3, 4, 1, 4, Qt::AlignRight);
    for (int c : {1, 3, 5, 7})
        form->setColumnStretch(c, 1);

    QPushButton* ok = makeButton(str("确定"), [this] { handOver(); }, this);
    // 桶数 → 收取押金 → 确定, the order the operator types them in.
    connect(count_, &QLineEdit::returnPressed, deposit_, [this] { deposit_->setFocus(); });
    connect(deposit_, &QLineEdit::returnPressed, ok, [ok] { ok->setFocus(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    // 退出 closes the window as rejected.
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(find);
    layout->addWidget(grid_, 1);
    layout->addWidget(details_);
    layout->addLayout(buttons);
    resize(1000, 600);
}

void Ttong_chuzu::reload()
{
    runAction(this, [this] {
        BucketDesk desk(appDb(), {});
        // The product keeps its current text across reloads, while the warehouse falls back to the
        // first one listed.
        setChoices(product_, desk.products(), product_->currentText());
        setChoices(warehouse_, desk.warehouses(), QString());
        if (warehouse_->count() > 0)
            warehouse_->setCurrentIndex(0);
    });
    // The details are cleared before the preset is applied, so a preset customer's fields are not
    // wiped again.
    clearDetails();
    if (preset_ > 0) {
        const qint64 preset = preset_;
        runAction(this, [this, preset] { fillCustomer(CustomerList(appDb()).customer(preset)); });
    }
    // The preset is used once; the next opening starts with no customer unless it is set again.
    preset_ = 0;
}

void Ttong_chuzu::search()
{
    bucket_queries::CustomerSearch s;
    s.phone = phone_->text();
    s.name = name_->text();
    s.district = district_->text();
    s.code = code_->text();
    loading_ = true;
    grid_->load(appDb(), bucket_queries::customersFound(s));
    // loading_ must be reset here, or every later row change would be ignored.
    loading_ = false;
    // One customer found is the one meant; among several the operator
    // clicks the one he means.
    if (grid_->rowCount() == 1)
        fillCustomer(currentCustomer());
    else
        grid_->setCurrentRow(-1);
}

QVariantMap Ttong_chuzu::currentCustomer() const
{
    // An empty map when there is no current row, which fillCustomer ignores.
    QVariantMap row = grid_->currentValues();
    // The list's statement spells the key as the table does; the details
    // read it as "id", as a customer handed over by id carries it.
    if (!row.isEmpty())
        row.insert(QStringLiteral("id"), grid_->value(grid_->currentRow(), QStringLiteral("id")));
    return row;
}

void Ttong_chuzu::fillCustomer(const QVariantMap& row)
{
    // An empty row leaves the earlier customer and fields in place.
    if (row.isEmpty())
        return;
    customerId_ = row.value(QStringLiteral("id")).toLongLong();
    for (QLineEdit* e : shown_)
        e->setText(row.value(e->objectName()).toString());
}

void Ttong_chuzu::clearDetails()
{
    // customerId_ 0 stands for no customer, and handOver passes it to BucketDesk as it is.
    customerId_ = 0;
    for (QLineEdit* e : shown_)
        e->clear();
    count_->clear();
    deposit_->clear();
}

void Ttong_chuzu::handOver()
{
    // The count and deposit go over as the typed text; BucketDesk::handOver parses and judges
    // them.
    const BucketDesk::Handover h{customerId_, product_->currentText(), warehouse_->currentText(), count_->text(),
                                 deposit_->text()};
    Messages& messages = Messages::instance();
    // Buckets of no product would land on a stock row without a name; the
    // operator is told before, and the handover goes on.
    if (h.product.trimmed().isEmpty() && !h.warehouse.trimmed().isEmpty() && !h.buckets.trimmed().isEmpty()
        && !h.deposit.trimmed().isEmpty() && h.customerId > 0)
        messages.information(this, BucketDesk::noProductWarning());
    const Outcome o = runAction(this, [&] { return BucketDesk(appDb(), LoginValues::current().operatorName).handOver(h); });
    if (!o)
        return;
    clearDetails();
    grid_->setCurrentRow(-1);
    // After a hand-over the grid has no current row and the details are empty; answering No to
    // carrying on closes the window.
    if (!messages.question(this, list_window::caption(), BucketDesk::handOverQuestion()))
        reject();
}

} // namespace ts
