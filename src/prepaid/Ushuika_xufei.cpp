/*
 * A top-up entry window. The customer is found by manual code or picked from the customer list in
 * mode 水卡销售. fillCustomer copies that row into the read-only block, keeps the id and asks the
 * iouNotice hook about any outstanding IOU; picking a product asks the same. Price and quantity
 * fill both money boxes through CardDesk::amount. save gathers the boxes into a CardDesk::TopUp,
 * checks it, asks for confirmation, books it with topUp and clears the form for the next customer.
 */
#include "prepaid/Ushuika_xufei.h"

#include "prepaid/Uprepaid_customer.h"
#include "prepaid/Uprepaid_query_customer.h"
#include "prepaid/card_desk.h"
#include "prepaid/ticket_desk.h"
#include "session/app_context.h"
#include "session/login_values.h"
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
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The 客户资料 column each box of the customer block shows.
struct BlockField {
    // fillCustomer finds the box by label with findChild, so label must match the name the box was
    // created with; column is the key in the customer row.
    const char* label;
    const char* column;
};

} // namespace

TFshuika_xufei::TFshuika_xufei(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFshuika_xufei"));
    setWindowTitle(str("水卡续费"));

    code_ = makeLineEdit(str("手工编码"), this);
    auto* findButton = makeButton(str("查询"), [this] { findByCode(); }, this);
    // Both Enter in the code box and the 查询 button run findByCode.
    connect(code_, &QLineEdit::returnPressed, this, &TFshuika_xufei::findByCode);
    // The customer comes from the list or the manual code; the other boxes
    // show who was found and are copied as shown.
    phone_ = makeReadOnlyLineEdit(str("联系电话"), this);
    type_ = makeReadOnlyLineEdit(str("客户类型"), this);
    region_ = makeReadOnlyLineEdit(str("客户地区"), this);
    name_ = makeReadOnlyLineEdit(str("客户姓名"), this);
    company_ = makeReadOnlyLineEdit(str("客户单位"), this);
    idCard_ = makeReadOnlyLineEdit(str("身份证号"), this);
    birthday_ = makeReadOnlyLineEdit(str("生日"), this);
    address_ = makeReadOnlyLineEdit(str("地址"), this);
    fitWidthTo(idCard_, QStringLiteral("330106199001011234"));

    auto* customerBox = new QGroupBox(str("客户信息"), this);
    auto* block = new QGridLayout(customerBox);
    auto addPair = [&](int row, int col, const char* label, QWidget* input) {
        block->addWidget(new QLabel(str(label), customerBox), row, col * 2);
        block->addWidget(input, row, col * 2 + 1);
    };
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(code_, 1);
    codeRow->addWidget(findButton);
    block->addWidget(new QLabel(str("手工编码"), customerBox), 0, 0);
    block->addLayout(codeRow, 0, 1);
    addPair(0, 1, "联系电话", phone_);
    addPair(1, 0, "客户类型", type_);
    addPair(1, 1, "客户地区", region_);
    addPair(2, 0, "客户姓名", name_);
    addPair(2, 1, "客户单位", company_);
    addPair(3, 0, "身份证号", idCard_);
    addPair(3, 1, "生日", birthday_);
    block->addWidget(new QLabel(str("地址"), customerBox), 4, 0);
    block->addWidget(address_, 4, 1, 1, 3);
    block->setColumnStretch(1, 1);
    block->setColumnStretch(3, 1);

    product_ = makeComboBox(str("商品名称"), this);
    fitWidthTo(product_, str("18.9升桶装纯净水"));
    // Only a product the operator picks raises the IOU notice; reload and clearAll set filling_
    // around their own changes.
    connect(product_, &QComboBox::currentTextChanged, this, [this] {
        if (!filling_)
            showIouNotice();
    });
    price_ = makeLineEdit(str("单价"), this);
    quantity_ = makeLineEdit(str("购买数量"), this);
    due_ = makeLineEdit(str("应付货款"), this);
    paid_ = makeLineEdit(str("实付货款"), this);
    // Every edit of price or quantity recomputes 应付货款 and 实付货款.
    for (QLineEdit* e : {price_, quantity_})
        connect(e, &QLineEdit::textChanged, this, &TFshuika_xufei::computeAmount);

    auto* saleBox = new QGroupBox(str("续费信息"), this);
    auto* sale = new QGridLayout(saleBox);
    const std::pair<const char*, QWidget*> saleFields[] = {
        {"商品名称", product_}, {"单价", price_}, {"购买数量", quantity_}, {"应付货款", due_}, {"实付货款", paid_}};
    int row = 0;
    for (const auto& [label, input] : saleFields) {
        sale->addWidget(new QLabel(str(label), saleBox), row, 0);
        sale->addWidget(input, row, 1);
        ++row;
    }
    sale->setColumnStretch(2, 1);

    QPushButton* saveButton = makeButton(str("保存"), [this] { save(); }, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(customerBox);
    layout->addWidget(saleBox);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(640, 480);
}

void TFshuika_xufei::reload()
{
    runAction(this, [this] {
        filling_ = true;
        setChoices(product_, TicketDesk(appDb()).allProducts(), product_->currentText());
    });
    // Reset after runAction returns, outside the lambda, so clearing the flag does not depend on
    // the lambda finishing.
    filling_ = false;
}

void TFshuika_xufei::clearCustomer()
{
    // The manual code is cleared along with the shown customer data.
    for (QLineEdit* e : {code_, phone_, type_, region_, name_, company_, idCard_, birthday_, address_})
        e->clear();
    customerId_ = 0;
}

void TFshuika_xufei::clearAll()
{
    clearCustomer();
    filling_ = true;
    // Index -1 empties the product box without raising the IOU notice.
    product_->setCurrentIndex(-1);
    filling_ = false;
    for (QLineEdit* e : {price_, quantity_, due_, paid_})
        e->clear();
}

void TFshuika_xufei::fillCustomer(const QVariantMap& row)
{
    // Each box shows the column of its own name, except 地址, which takes 联系地址.
    const BlockField fields[] = {{"手工编码", "手工编码"}, {"联系电话", "联系电话"}, {"客户类型", "客户类型"},
                                 {"客户地区", "客户地区"}, {"客户姓名", "客户姓名"}, {"客户单位", "客户单位"},
                                 {"身份证号", "身份证号"}, {"生日", "生日"},         {"地址", "联系地址"}};
    for (const BlockField& f : fields) {
        // A box that cannot be found by that name is skipped.
        if (auto* box = findChild<QLineEdit*>(str(f.label)))
            box->setText(row.value(str(f.column)).toString());
    }
    // Reset first, so a row without any id column leaves no earlier customer's id behind.
    customerId_ = 0;
    // The engines spell the number's column differently (Id, id).
    for (auto it = row.begin(); it != row.end(); ++it) {
        // For example, a row keyed Id with 42 sets customerId_ to 42. If both spellings are
        // present, the map's sorted key order puts id after Id, so id wins.
        if (it.key().compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0)
            customerId_ = it.value().toLongLong();
    }
    showIouNotice();
}

void TFshuika_xufei::findByCode()
{
    const QString code = code_->text().trimmed();
    // An empty code opens the customer list instead; the picked row comes back through
    // fillCustomer.
    if (code.isEmpty()) {
        if (const auto& pick = prepaidCustomerHooks().pick)
            pick(str("水卡销售"), this);
        return;
    }
    QList<QVariantMap> found;
    // At most two rows are asked for, which is enough to tell one match from several.
    if (!runAction(this, [&] { found = TicketDesk(appDb()).findCustomers(TicketDesk::FindBy::Code, code, 2); }))
        return;
    if (found.size() == 1) {
        fillCustomer(found.first());
        return;
    }
    // No match clears the whole block, the typed code included, and leaves the id at 0.
    if (found.isEmpty()) {
        clearCustomer();
        return;
    }
    // Several matches keep whatever the block shows but drop the id, so no customer stays
    // selected.
    customerId_ = 0;
    Messages::instance().information(this, str("数据不唯一！！"));
}

void TFshuika_xufei::showIouNotice()
{
    const QString product = product_->currentText();
    const auto& notice = prepaidCustomerHooks().iouNotice;
    // Nothing is asked without a customer, a product or a registered hook.
    if (customerId_ == 0 || product.isEmpty() || !notice)
        return;
    QString text;
    if (!runAction(this, [&] { text = notice(customerId_, product); }))
        return;
    if (!text.isEmpty())
        Messages::instance().information(this, text);
}

void TFshuika_xufei::computeAmount()
{
    // An empty result leaves both boxes as they were. Otherwise 实付货款 is overwritten with 应付货款 on
    // every edit of price or quantity.
    const QString amount = CardDesk::amount(quantity_->text(), price_->text());
    if (amount.isEmpty())
        return;
    due_->setText(amount);
    paid_->setText(amount);
}

void TFshuika_xufei::save()
{
    // The fields are copied as they are shown, the read-only customer boxes included.
    CardDesk::TopUp t;
    t.customerId = customerId_;
    t.customerName = name_->text();
    t.code = code_->text();
    t.address = address_->text();
    t.product = product_->currentText();
    t.unitPrice = price_->text();
    t.quantity = quantity_->text();
    t.due = due_->text();
    t.paid = paid_->text();
    t.operatorName = LoginValues::current().operatorName;
    // check runs before the question, so invalid input is reported without asking anything.
    if (!runAction(this, [&] { return CardDesk::check(t); }))
        return;
    if (!Messages::instance().question(this, prepaidQuestionCaption(), str("确实要继续吗？")))
        return;
    const Outcome o = runAction(this, [&] { return CardDesk(appDb()).topUp(t); });
    // A failed topUp keeps everything entered, so the operator can correct it and save again.
    if (!o)
        return;
    if (!o.message.isEmpty())
        Messages::instance().information(this, o.message);
    // Cleared and focused on the code box, ready for the next customer's top-up.
    clearAll();
    code_->setFocus();
}

} // namespace ts
