/*
 * A dialog for selling empty buckets to one customer. The customer is found by manual code, or
 * picked from the customer list when the code is empty; this sets customerId_ and fills read-only
 * boxes. Price and quantity drive the due and paid amounts. save gathers the typed texts into an
 * EmptyBucketSale::Sale, checks it, asks for confirmation, sells through EmptyBucketSale under the
 * operator's name, then clears the form and closes it. reload offers only water products and lists
 * the warehouses.
 */
#include "orders/Ukongtong_xiaoshou.h"

#include "buckets/bucket_desk.h"
#include "buckets/bucket_queries.h"
#include "customers/Ukehu_list.h"
#include "orders/empty_bucket_sale.h"
#include "orders/order_entry.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "storage/money.h"
#include "storage/typed_input.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <optional>

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

const QString kMode = QString::fromUtf8("空桶销售");

// The key is matched case-insensitively, so Id, ID and id all give the number. A row without such
// a key gives 0, which means no customer.
qint64 idOf(const QVariantMap& row)
{
    // The engines spell the number's column differently (Id, id).
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it.key().compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0)
            return it.value().toLongLong();
    }
    return 0;
}

} // namespace

TFkongtong_xiaoshou::TFkongtong_xiaoshou(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFkongtong_xiaoshou"));
    setWindowTitle(str("空桶销售"));

    auto* customerBox = new QGroupBox(str("客户信息"), this);
    code_ = makeLineEdit(str("手工编码"), customerBox);
    connect(code_, &QLineEdit::returnPressed, this, &TFkongtong_xiaoshou::findByCode);
    // The customer comes from the list or the manual code; the order line
    // copies his own record, so the boxes only show who he is.
    phone_ = makeReadOnlyLineEdit(str("联系电话"), customerBox);
    type_ = makeReadOnlyLineEdit(str("客户类型"), customerBox);
    region_ = makeReadOnlyLineEdit(str("客户地区"), customerBox);
    name_ = makeReadOnlyLineEdit(str("客户姓名"), customerBox);
    company_ = makeReadOnlyLineEdit(str("客户单位"), customerBox);
    idCard_ = makeReadOnlyLineEdit(str("身份证号"), customerBox);
    birthday_ = makeReadOnlyLineEdit(str("生日"), customerBox);
    address_ = makeReadOnlyLineEdit(str("地址"), customerBox);
    fitWidthTo(idCard_, QStringLiteral("330106199001011234"));
    auto* block = new QGridLayout(customerBox);
    // Each label goes in an even grid column and its input in the next odd one, so col 1 takes
    // grid columns 2 and 3.
    const auto put = [&](int row, int col, const char* label, QWidget* input) {
        block->addWidget(new QLabel(str(label), customerBox), row, col * 2);
        block->addWidget(input, row, col * 2 + 1);
    };
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(code_, 1);
    codeRow->addWidget(makeButton(str("查询"), [this] { findByCode(); }, customerBox));
    block->addWidget(new QLabel(str("手工编码"), customerBox), 0, 0);
    block->addLayout(codeRow, 0, 1);
    put(0, 1, "联系电话", phone_);
    put(1, 0, "客户类型", type_);
    put(1, 1, "客户地区", region_);
    put(2, 0, "客户姓名", name_);
    put(2, 1, "客户单位", company_);
    put(3, 0, "身份证号", idCard_);
    put(3, 1, "生日", birthday_);
    block->addWidget(new QLabel(str("地址"), customerBox), 4, 0);
    // The address spans three grid columns, across both field pairs.
    block->addWidget(address_, 4, 1, 1, 3);
    block->setColumnStretch(1, 1);
    block->setColumnStretch(3, 1);

    auto* saleBox = new QGroupBox(str("销售信息"), this);
    product_ = makeComboBox(str("商品名称"), saleBox);
    fitWidthTo(product_, str("18.9升桶装纯净水"));
    price_ = makeLineEdit(str("单价"), saleBox);
    quantity_ = makeLineEdit(str("购买数量"), saleBox);
    // Quantity takes up to five digits with no sign or decimal point, so it stays within 0 to
    // 99999; an empty box is also accepted.
    quantity_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), quantity_));
    due_ = makeLineEdit(str("应付货款"), saleBox);
    paid_ = makeLineEdit(str("实付货款"), saleBox);
    for (QLineEdit* e : {price_, due_, paid_})
        e->setValidator(moneyValidator(e));
    // Only price and quantity trigger a recompute. A due or paid amount edited by hand is kept
    // until one of them changes again.
    for (QLineEdit* e : {price_, quantity_})
        connect(e, &QLineEdit::textChanged, this, &TFkongtong_xiaoshou::computeAmount);
    warehouse_ = makeComboBox(str("库房名称"), saleBox);
    note_ = makeLineEdit(str("销售备注"), saleBox);
    auto* sale = new QGridLayout(saleBox);
    const auto add = [&](int row, int col, const char* label, QWidget* input) {
        sale->addWidget(new QLabel(str(label), saleBox), row, col * 2);
        sale->addWidget(input, row, col * 2 + 1);
    };
    add(0, 0, "商品名称", product_);
    auto* warehouseRow = new QHBoxLayout;
    warehouseRow->addWidget(warehouse_, 1);
    warehouseRow->addWidget(new QLabel(str("（空桶）"), saleBox));
    sale->addWidget(new QLabel(str("库房名称"), saleBox), 0, 2);
    sale->addLayout(warehouseRow, 0, 3);
    add(1, 0, "单价", price_);
    add(1, 1, "购买数量", quantity_);
    add(2, 0, "应付货款", due_);
    add(2, 1, "实付货款", paid_);
    sale->addWidget(new QLabel(str("销售备注"), saleBox), 3, 0);
    sale->addWidget(note_, 3, 1, 1, 3);
    sale->setColumnStretch(1, 1);
    sale->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("保存"), [this] { save(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(customerBox);
    layout->addWidget(saleBox);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(680, 460);
}

void TFkongtong_xiaoshou::reload()
{
    runAction(this, [this] {
        // Empty buckets carry the name of their water.
        const Rows products = OrderEntry(appDb(), LoginValues::current()).products();
        QStringList water;
        for (int i = 0; i < products.size(); ++i) {
            if (products.text(i, str("产品类型")) == str("水"))
                water << products.text(i, str("产品名称"));
        }
        setChoices(product_, water, product_->currentText());
        setChoices(warehouse_, BucketDesk(appDb(), {}).warehouses(), QString());
        // The first warehouse is selected, so whenever any warehouse exists a sale starts with one
        // chosen.
        if (warehouse_->count() > 0)
            warehouse_->setCurrentIndex(0);
    });
}

void TFkongtong_xiaoshou::clearCustomer()
{
    // customerId_ of 0 marks that no customer is chosen. The code box is left as typed.
    customerId_ = 0;
    for (QLineEdit* e : {phone_, type_, region_, name_, company_, idCard_, birthday_, address_})
        e->clear();
}

void TFkongtong_xiaoshou::clearAll()
{
    clearCustomer();
    code_->clear();
    // Index -1 leaves no product chosen. The warehouse keeps its selection.
    product_->setCurrentIndex(-1);
    for (QLineEdit* e : {price_, quantity_, due_, paid_, note_})
        e->clear();
}

void TFkongtong_xiaoshou::fillCustomer(const QVariantMap& row)
{
    // A column missing from the row gives an empty box. The address box reads 联系地址, not 地址.
    customerId_ = idOf(row);
    const std::pair<QLineEdit*, const char*> fields[] = {
        {code_, "手工编码"},    {phone_, "联系电话"},   {type_, "客户类型"}, {region_, "客户地区"}, {name_, "客户姓名"},
        {company_, "客户单位"}, {idCard_, "身份证号"}, {birthday_, "生日"},  {address_, "联系地址"}};
    for (const auto& [box, column] : fields)
        box->setText(row.value(str(column)).toString());
}

void TFkongtong_xiaoshou::findByCode()
{
    const QString code = code_->text().trimmed();
    if (code.isEmpty()) {
        // An empty code opens the customer list in 空桶销售 mode instead of searching.
        Tkehu_list::pick(kMode, this);
        return;
    }
    Rows found;
    // If the lookup fails, the current customer is left as it was.
    if (!runAction(this, [&] { found = appDb().select(bucket_queries::customersByCode(code)); }))
        return;
    if (found.size() == 1) {
        fillCustomer(found.map(0));
        return;
    }
    // A code that finds nobody (or several) leaves nobody chosen: the sale
    // must never go to the customer found before under another code.
    clearCustomer();
    if (found.size() > 1)
        Messages::instance().information(this, str("数据不唯一！！"));
}

void TFkongtong_xiaoshou::computeAmount()
{
    // If either box is empty or unreadable, due and paid stay untouched. For example, price 2.5
    // and quantity 4 put 10 in both boxes.
    const Typed<int> n = typed::count(quantity_->text(), {str("购买数量")});
    const Typed<Money> price = typed::amount(price_->text(), {str("单价")});
    if (!n || !price)
        return;
    // Beyond what an amount holds the boxes stay as they are.
    if (const std::optional<Money> amount = price->times(*n)) {
        due_->setText(amount->toDisplayString());
        // Paid follows due, so the operator edits it only when a different sum is paid.
        paid_->setText(amount->toDisplayString());
    }
}

void TFkongtong_xiaoshou::save()
{
    EmptyBucketSale::Sale s;
    s.customerId = customerId_;
    s.product = product_->currentText();
    s.unitPrice = price_->text();
    s.quantity = quantity_->text();
    // The texts go unparsed. EmptyBucketSale::check decides whether they are acceptable and
    // supplies the message shown.
    s.paid = paid_->text();
    s.warehouse = warehouse_->currentText();
    s.note = note_->text();
    if (const Outcome c = EmptyBucketSale::check(s); !c) {
        Messages::instance().information(this, c.message);
        return;
    }
    const QString caption = LoginValues::current().companyShortName + QStringLiteral("rivodaz");
    // Cancelling the question saves nothing and leaves the form filled.
    if (!Messages::instance().question(this, caption, str("确实要继续吗？")))
        return;
    const Outcome o = runAction(this, [&] {
        return EmptyBucketSale(appDb(), LoginValues::current().operatorName).sell(s);
    });
    // A failed sale keeps everything typed, so it can be saved again.
    if (!o)
        return;
    Messages::instance().information(this, o.message);
    // The form is emptied before it closes, so no customer or amounts remain in it.
    clearAll();
    accept();
}

} // namespace ts
