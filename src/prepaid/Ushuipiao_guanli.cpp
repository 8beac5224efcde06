/*
 * Sells prepaid water tickets to one customer. The customer is found by code, phone or address,
 * through Enter in the box or its 查询 button; each search goes through TicketDesk::findCustomers
 * and then fillFound. The customer can also be set by prepare before opening, or handed back by
 * the customer list through fillCustomer. Picking a product fetches its ticket price, and edits to
 * price, quantity or gift count recompute the due and paid amounts. save gathers every input into
 * a TicketDesk::Sale, lets checkSale refuse it, asks for confirmation, then calls sell and closes.
 * The filling_ flag keeps list changes made by code from firing productPicked.
 */
#include "prepaid/Ushuipiao_guanli.h"

#include "prepaid/Uprepaid_customer.h"
#include "prepaid/Uprepaid_query_customer.h"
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

#include <functional>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The product list tells, when it closes empty, that nothing can be sold yet.
class ProductBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Unset by default; the constructor sets it to point the user to ticket registration.
    std::function<void()> closedEmpty;

    // The popup closes first, and the callback runs only when the list holds no entries at all. A
    // list with items that closes without a pick stays silent, and an unset callback is skipped.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (count() == 0 && closedEmpty)
            closedEmpty();
    }
};

// Shown when a search matches more than one customer.
const QString kNotUnique = QStringLiteral("数据不唯一！！");

} // namespace

Tshuipiao_guanli::Tshuipiao_guanli(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tshuipiao_guanli"));
    setWindowTitle(str("水票管理"));

    // ---- the customer -----------------------------------------------------
    code_ = makeLineEdit(str("手工编码"), this);
    phone_ = makeLineEdit(str("联系电话"), this);
    address_ = makeLineEdit(str("地址"), this);
    // Enter in each search box runs the same member as its 查询 button beside it.
    connect(code_, &QLineEdit::returnPressed, this, &Tshuipiao_guanli::findByCode);
    connect(phone_, &QLineEdit::returnPressed, this, &Tshuipiao_guanli::findByPhone);
    connect(address_, &QLineEdit::returnPressed, this, &Tshuipiao_guanli::findByAddress);
    type_ = makeReadOnlyLineEdit(str("客户类型"), this);
    region_ = makeReadOnlyLineEdit(str("客户地区"), this);
    name_ = makeReadOnlyLineEdit(str("客户姓名"), this);
    company_ = makeReadOnlyLineEdit(str("客户单位"), this);
    idCard_ = makeReadOnlyLineEdit(str("身份证号"), this);
    birthday_ = makeReadOnlyLineEdit(str("生日"), this);
    fitWidthTo(idCard_, QStringLiteral("330106199001011234"));

    // Makes a 查询 button that calls the given search through a member pointer. The name is only the
    // button's object name, which tells the three buttons apart.
    const auto finder = [this](const char* name, void (Tshuipiao_guanli::*find)()) {
        QPushButton* b = makeButton(str("查询"), [this, find] { (this->*find)(); }, this);
        b->setObjectName(str(name));
        return b;
    };
    // The input takes all stretch, so the button keeps its natural width.
    const auto withButton = [](QLineEdit* input, QPushButton* button) {
        auto* row = new QHBoxLayout;
        row->addWidget(input, 1);
        row->addWidget(button);
        return row;
    };

    auto* customerBox = new QGroupBox(str("客户信息"), this);
    auto* block = new QGridLayout(customerBox);
    const auto label = [customerBox](const char* text) { return new QLabel(str(text), customerBox); };
    block->addWidget(label("手工编码"), 0, 0);
    block->addLayout(withButton(code_, finder("手工编码查询", &Tshuipiao_guanli::findByCode)), 0, 1);
    block->addWidget(label("联系电话"), 0, 2);
    block->addLayout(withButton(phone_, finder("联系电话查询", &Tshuipiao_guanli::findByPhone)), 0, 3);
    block->addWidget(label("客户类型"), 0, 4);
    block->addWidget(type_, 0, 5);
    block->addWidget(label("客户地区"), 1, 0);
    block->addWidget(region_, 1, 1);
    block->addWidget(label("客户姓名"), 1, 2);
    block->addWidget(name_, 1, 3);
    block->addWidget(label("客户单位"), 1, 4);
    block->addWidget(company_, 1, 5);
    block->addWidget(label("身份证号"), 2, 0);
    block->addWidget(idCard_, 2, 1);
    block->addWidget(label("生日"), 2, 2);
    block->addWidget(birthday_, 2, 3);
    block->addWidget(label("地址"), 3, 0);
    // The address row spans columns 1 to 5, giving the long address the full width.
    block->addLayout(withButton(address_, finder("地址查询", &Tshuipiao_guanli::findByAddress)), 3, 1, 1, 5);
    for (int c : {1, 3, 5})
        block->setColumnStretch(c, 1);

    // ---- the sale ---------------------------------------------------------
    auto* productBox = new ProductBox(this);
    productBox->setObjectName(str("商品名称"));
    productBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    productBox->setMinimumContentsLength(6);
    // An empty list means reload found no stock products, i.e. nothing has been registered to sell
    // yet.
    productBox->closedEmpty = [this] {
        Messages::instance().information(this, str("请先进行水票登记才可以进行水票销售！！"));
    };
    product_ = productBox;
    fitWidthTo(product_, str("18.9升桶装纯净水"));
    // Only a change made by the user prices the sale. While reload or clearAll set the list,
    // filling_ is true and productPicked is skipped.
    connect(product_, &QComboBox::currentTextChanged, this, [this] {
        if (!filling_)
            productPicked();
    });
    price_ = makeLineEdit(str("单价"), this);
    quantity_ = makeLineEdit(str("购买数量"), this);
    due_ = makeLineEdit(str("应付货款"), this);
    paid_ = makeLineEdit(str("实付货款"), this);
    note_ = makeLineEdit(str("销售备注"), this);

    auto* saleBox = new QGroupBox(str("水票销售"), this);
    auto* sale = new QGridLayout(saleBox);
    const std::pair<const char*, QWidget*> saleFields[] = {{"商品名称", product_}, {"单价", price_},
                                                           {"购买数量", quantity_}, {"应付货款", due_},
                                                           {"实付货款", paid_},     {"销售备注", note_}};
    int row = 0;
    for (const auto& [text, input] : saleFields) {
        sale->addWidget(new QLabel(str(text), saleBox), row, 0);
        sale->addWidget(input, row, 1);
        ++row;
    }
    // An empty stretching row below the last field keeps the six rows packed at the top.
    sale->setRowStretch(row, 1);

    // ---- the gifts --------------------------------------------------------
    giftTickets_ = makeCheckBox(str("赠送水票"), this);
    giftProduct_ = makeComboBox(str("赠送水票名称"), this);
    fitWidthTo(giftProduct_, str("18.9升桶装纯净水"));
    giftCount_ = makeLineEdit(str("赠送水票数量"), this);
    giftDispenser_ = makeCheckBox(str("赠送饮水机"), this);
    dispenser_ = makeComboBox(str("赠送饮水机名称"), this);
    fitWidthTo(dispenser_, str("立式温热饮水机"));
    dispenserCount_ = makeLineEdit(str("赠送饮水机数量"), this);
    warehouse_ = makeComboBox(str("库房名称"), this);
    for (QLineEdit* e : {giftCount_, dispenserCount_})
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    // Each edit to these boxes reruns computeAmount, so due and paid follow the latest price and
    // quantity.
    for (QLineEdit* e : {price_, quantity_, giftCount_})
        connect(e, &QLineEdit::textChanged, this, &Tshuipiao_guanli::computeAmount);

    auto* giftBox = new QGroupBox(str("赠送"), this);
    auto* gifts = new QGridLayout(giftBox);
    gifts->addWidget(giftTickets_, 0, 0, 1, 3);
    gifts->addWidget(giftProduct_, 1, 0);
    gifts->addWidget(giftCount_, 1, 1);
    gifts->addWidget(new QLabel(str("张"), giftBox), 1, 2);
    gifts->addWidget(giftDispenser_, 2, 0, 1, 3);
    gifts->addWidget(dispenser_, 3, 0);
    gifts->addWidget(dispenserCount_, 3, 1);
    gifts->addWidget(new QLabel(str("台"), giftBox), 3, 2);
    gifts->addWidget(new QLabel(str("库房名称"), giftBox), 4, 0, 1, 3);
    gifts->addWidget(warehouse_, 5, 0, 1, 3);
    gifts->setRowStretch(6, 1);

    // ---- the numbers handed over -----------------------------------------
    tracking_ = makeCheckBox(str("水票跟踪"), this);
    numbers_ = new TicketNumbers(this);
    numbers_->setVisible(false);
    // The number list is hidden until tracking is checked. Unchecking only hides it; its contents
    // stay until clearAll.
    connect(tracking_, &QCheckBox::toggled, numbers_, &QWidget::setVisible);

    auto* trackingBox = new QGroupBox(str("水票跟踪"), this);
    auto* trackingLayout = new QVBoxLayout(trackingBox);
    trackingLayout->addWidget(tracking_);
    trackingLayout->addWidget(numbers_, 1);
    trackingLayout->addStretch();

    auto* middle = new QHBoxLayout;
    middle->addWidget(saleBox, 3);
    middle->addWidget(giftBox, 2);
    middle->addWidget(trackingBox, 3);

    auto* warning = new QLabel(str("水票销售前必须进行水票登记操作"), this);
    warning->setStyleSheet(QStringLiteral("color: red"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(warning);
    buttons->addStretch();
    buttons->addWidget(makeButton(str("保存"), [this] { save(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(customerBox);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(900, 560);
}

// Only stored here. reload reads it, so call this before the form is opened.
void Tshuipiao_guanli::prepare(qint64 customerId)
{
    preset_ = customerId;
}

void Tshuipiao_guanli::reload()
{
    // Clearing first means a failed load below leaves empty boxes rather than the previous sale.
    clearAll();
    runAction(this, [this] {
        TicketDesk desk(appDb());
        filling_ = true;
        const QStringList stock = desk.stockProducts();
        setChoices(product_, stock, QString());
        setChoices(giftProduct_, stock, QString());
        setChoices(dispenser_, desk.dispenserProducts(), QString());
        setChoices(warehouse_, desk.warehouses(), QString());
        // Index -1 leaves each list's text empty, so no product is preselected and productPicked
        // has nothing to price until the user picks one.
        for (QComboBox* box : {product_, giftProduct_, dispenser_})
            box->setCurrentIndex(-1);
        // The first warehouse, if any, is the default.
        warehouse_->setCurrentIndex(warehouse_->count() > 0 ? 0 : -1);
        filling_ = false;
        // No product is chosen yet at this point, so the showIouNotice call inside fillCustomer
        // returns at once. The notice comes when a product is picked.
        if (preset_ > 0) {
            const QVariantMap row = desk.customer(preset_);
            if (!row.isEmpty())
                fillCustomer(row);
        }
    });
    // Reset again outside the action: if the lambda stops between its two assignments, the flag
    // would otherwise stay true and every later pick would be ignored.
    filling_ = false;
}

// keep lets a search that found nothing leave the text the user typed. customerId_ is zeroed so
// save no longer names the previous customer.
void Tshuipiao_guanli::clearCustomer(QLineEdit* keep)
{
    for (QLineEdit* e : {code_, phone_, type_, region_, name_, company_, idCard_, birthday_, address_})
        if (e != keep)
            e->clear();
    customerId_ = 0;
}

void Tshuipiao_guanli::clearAll()
{
    clearCustomer();
    filling_ = true;
    for (QComboBox* box : {product_, giftProduct_, dispenser_})
        box->setCurrentIndex(-1);
    filling_ = false;
    for (QLineEdit* e : {price_, quantity_, due_, paid_, giftCount_, dispenserCount_, note_})
        e->clear();
    for (QCheckBox* c : {giftTickets_, giftDispenser_, tracking_})
        c->setChecked(false);
    numbers_->clearAll();
}

// The address box is filled from column 联系地址. A missing column gives empty text, and a missing id
// gives 0, which counts as no customer.
void Tshuipiao_guanli::fillCustomer(const QVariantMap& row)
{
    const std::pair<QLineEdit*, const char*> fields[] = {
        {code_, "手工编码"},   {phone_, "联系电话"},   {type_, "客户类型"}, {region_, "客户地区"},
        {name_, "客户姓名"},   {company_, "客户单位"}, {idCard_, "身份证号"}, {birthday_, "生日"},
        {address_, "联系地址"}};
    for (const auto& [box, column] : fields)
        box->setText(row.value(str(column)).toString());
    customerId_ = row.value(QStringLiteral("id")).toLongLong();
    showIouNotice();
}

// Zero matches clears every box except the one searched. Two or more matches leave the boxes as
// they were but drop the id and report that the data is not unique. Exactly one match fills the
// block.
void Tshuipiao_guanli::fillFound(const QList<QVariantMap>& found, QLineEdit* searched)
{
    if (found.isEmpty()) {
        clearCustomer(searched);
        return;
    }
    if (found.size() > 1) {
        customerId_ = 0;
        Messages::instance().information(this, kNotUnique);
        return;
    }
    fillCustomer(found.first());
}

void Tshuipiao_guanli::findByPhone()
{
    // An empty box would find whoever has no telephone on file.
    if (phone_->text().trimmed().isEmpty()) {
        clearCustomer(phone_);
        return;
    }
    QList<QVariantMap> found;
    if (runAction(this, [&] { found = TicketDesk(appDb()).findCustomers(TicketDesk::FindBy::Phone, phone_->text(), 1); }))
        fillFound(found, phone_);
}

void Tshuipiao_guanli::findByAddress()
{
    QList<QVariantMap> found;
    if (runAction(this, [&] { found = TicketDesk(appDb()).findCustomers(TicketDesk::FindBy::Address, address_->text(), 2); }))
        fillFound(found, address_);
}

void Tshuipiao_guanli::findByCode()
{
    const QString code = code_->text().trimmed();
    if (code.isEmpty()) {
        // An empty code opens the customer list in mode 水票销售 instead of searching, when a pick
        // hook is registered. With no hook, nothing happens.
        if (const auto& pick = prepaidCustomerHooks().pick)
            pick(str("水票销售"), this);
        return;
    }
    QList<QVariantMap> found;
    if (runAction(this, [&] { found = TicketDesk(appDb()).findCustomers(TicketDesk::FindBy::Code, code, 2); }))
        fillFound(found, code_);
}

void Tshuipiao_guanli::productPicked()
{
    const QString product = product_->currentText();
    // An empty text, such as the list being cleared, prices nothing.
    if (product.isEmpty())
        return;
    QString price;
    if (!runAction(this, [&] { price = TicketDesk(appDb()).ticketPrice(product); }))
        return;
    // Setting the price fires textChanged, which reruns computeAmount before the notice below.
    price_->setText(price);
    showIouNotice();
}

// Needs a known customer, a chosen product and a registered hook. It is called both after a
// customer is filled and after a product is picked, so whichever comes second shows the notice. An
// empty text means there is nothing to tell.
void Tshuipiao_guanli::showIouNotice()
{
    const QString product = product_->currentText();
    const auto& notice = prepaidCustomerHooks().iouNotice;
    if (customerId_ == 0 || product.isEmpty() || !notice)
        return;
    QString text;
    if (!runAction(this, [&] { text = notice(customerId_, product); }))
        return;
    if (!text.isEmpty())
        Messages::instance().information(this, text);
}

// Both boxes must hold text. If saleAmount returns empty, for example on unparsable input, due and
// paid keep their old values. Paid is overwritten with due on each change, so a hand-entered paid
// amount is replaced when price or quantity changes.
void Tshuipiao_guanli::computeAmount()
{
    if (quantity_->text().trimmed().isEmpty() || price_->text().trimmed().isEmpty())
        return;
    const QString amount = TicketDesk::saleAmount(quantity_->text(), price_->text());
    if (amount.isEmpty())
        return;
    due_->setText(amount);
    paid_->setText(amount);
}

QStringList Tshuipiao_guanli::numbers() const
{
    return numbers_->numbers();
}

void Tshuipiao_guanli::save()
{
    // Every field is copied as raw text; parsing and checking are left to checkSale and sell. The
    // numbers are copied even when tracking is off, with the tracking flag beside them.
    TicketDesk::Sale s;
    s.customerId = customerId_;
    s.customerName = name_->text();
    s.address = address_->text();
    s.product = product_->currentText();
    s.unitPrice = price_->text();
    s.quantity = quantity_->text();
    s.due = due_->text();
    s.paid = paid_->text();
    s.giftTickets = giftTickets_->isChecked();
    s.giftProduct = giftProduct_->currentText();
    s.giftCount = giftCount_->text();
    s.giftDispenser = giftDispenser_->isChecked();
    s.dispenserProduct = dispenser_->currentText();
    s.dispenserCount = dispenserCount_->text();
    s.warehouse = warehouse_->currentText();
    s.note = note_->text();
    s.tracking = tracking_->isChecked();
    s.numbers = numbers();
    s.operatorName = LoginValues::current().operatorName;
    // A false result here stops the sale before any confirmation is asked.
    if (!runAction(this, [&] { return TicketDesk(appDb()).checkSale(s); }))
        return;
    if (!Messages::instance().question(this, prepaidQuestionCaption(), str("确实要继续吗？")))
        return;
    // sell runs only after the user confirms; if it fails, the inputs stay for correction.
    const Outcome o = runAction(this, [&] { return TicketDesk(appDb()).sell(s); });
    if (!o)
        return;
    if (!o.message.isEmpty())
        Messages::instance().information(this, o.message);
    // preset_ is cleared so the next opening starts with no customer, and the form is emptied
    // before it closes.
    preset_ = 0;
    clearAll();
    accept();
}

} // namespace ts
