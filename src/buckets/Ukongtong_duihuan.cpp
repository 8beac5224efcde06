/*
 * Exchanges a customer's rented empty buckets of one product for buckets of another. The customer
 * is found by manual code, or picked through the injected CustomerPick callback when the code is
 * empty. fillCustomer copies the record into read-only fields, and showRentals loads the
 * customer's rentals, which also limit the products that can be handed in. exchange gathers both
 * sides into a BucketDesk::Exchange, books it under the logged-in operator, then clears the
 * counts, reloads the rentals and shows the outcome's message. customerId_ is shared state: 0
 * means no customer, and exchange passes it on as it is.
 */
#include "buckets/Ukongtong_duihuan.h"

#include "buckets/bucket_desk.h"
#include "buckets/bucket_queries.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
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

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// A function-local static holds one callback for every window of this type; it stays empty until
// setCustomerPick is called, and until then findByCode does nothing on an empty code.
TFkongtong_duihuan::CustomerPick& customerPick()
{
    static TFkongtong_duihuan::CustomerPick pick;
    return pick;
}

qint64 idOf(const QVariantMap& row)
{
    // The engines spell the number's column differently (Id, id).
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it.key().compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0)
            return it.value().toLongLong();
    }
    return 0;
}

// Puts label/input pairs one per row, labels in column 0 and inputs in the stretching column 1;
// the grid is returned so a caller can add row stretch, as the given-bucket box does.
QGridLayout* pairs(QGroupBox* box, std::initializer_list<std::pair<const char*, QWidget*>> fields)
{
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const auto& [label, input] : fields) {
        grid->addWidget(new QLabel(str(label), box), row, 0);
        grid->addWidget(input, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace

void TFkongtong_duihuan::setCustomerPick(CustomerPick pick)
{
    customerPick() = std::move(pick);
}

TFkongtong_duihuan::TFkongtong_duihuan(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFkongtong_duihuan"));
    setWindowTitle(str("空桶对换"));

    auto* customerBox = new QGroupBox(str("客户信息"), this);
    code_ = makeLineEdit(str("手工编码"), customerBox);
    connect(code_, &QLineEdit::returnPressed, this, &TFkongtong_duihuan::findByCode);
    // Who was found is shown, not typed: the rental copies the customer's
    // own record.
    type_ = makeReadOnlyLineEdit(str("客户类型"), customerBox);
    region_ = makeReadOnlyLineEdit(str("客户地区"), customerBox);
    name_ = makeReadOnlyLineEdit(str("客户姓名"), customerBox);
    company_ = makeReadOnlyLineEdit(str("客户单位"), customerBox);
    address_ = makeReadOnlyLineEdit(str("地址"), customerBox);
    phone_ = makeReadOnlyLineEdit(str("联系电话"), customerBox);
    auto* block = new QGridLayout(customerBox);
    // Each logical column takes two grid columns, label then input: col 1 puts the label at grid
    // column 2 and the input at 3.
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
    block->addWidget(new QLabel(str("地址"), customerBox), 3, 0);
    // The address spans grid columns 1 to 3, the full width of both pairs.
    block->addWidget(address_, 3, 1, 1, 3);
    block->setColumnStretch(1, 1);
    block->setColumnStretch(3, 1);

    auto* rentalBox = new QGroupBox(str("目前该客户租空桶情况"), this);
    rentals_ = new DataGrid(rentalBox);
    rentals_->setObjectName(str("目前该客户租空桶情况"));
    rentals_->setColumns({str("产品名称"), str("桶数"), str("收取押金"), str("时间"), str("未还数量")});
    rentals_->setFooterText(str("产品名称"), str("合计"));
    for (const char* sum : {"桶数", "收取押金", "未还数量"})
        rentals_->setFooterSum(str(sum));
    auto* rentalLayout = new QVBoxLayout(rentalBox);
    rentalLayout->addWidget(rentals_);

    auto* takenBox = new QGroupBox(str("客户拿什么桶"), this);
    takenBox->setObjectName(str("客户拿什么桶"));
    takenProduct_ = makeComboBox(str("商品名称"), takenBox);
    fitWidthTo(takenProduct_, str("18.9升桶装纯净水"));
    takenCount_ = makeLineEdit(str("数量"), takenBox);
    // Accepts zero to five digits, so an empty count passes the validator.
    takenCount_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), takenCount_));
    deposit_ = makeLineEdit(str("对换押金"), takenBox);
    deposit_->setValidator(moneyValidator(deposit_));
    intoWarehouse_ = makeComboBox(str("放入库房"), takenBox);
    pairs(takenBox, {{"商品名称", takenProduct_}, {"数量", takenCount_}, {"对换押金", deposit_}, {"放入库房", intoWarehouse_}});

    auto* givenBox = new QGroupBox(str("客户要换成什么桶"), this);
    givenBox->setObjectName(str("客户要换成什么桶"));
    givenProduct_ = makeComboBox(str("商品名称"), givenBox);
    fitWidthTo(givenProduct_, str("18.9升桶装纯净水"));
    givenCount_ = makeLineEdit(str("数量"), givenBox);
    givenCount_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), givenCount_));
    outOfWarehouse_ = makeComboBox(str("出库库房"), givenBox);
    auto* givenGrid = pairs(givenBox, {{"商品名称", givenProduct_}, {"数量", givenCount_}, {"出库库房", outOfWarehouse_}});
    // Row 3 is the empty row after the three pairs; stretching it keeps them at the top, level
    // with the four rows of the taken box.
    givenGrid->setRowStretch(3, 1);

    auto* exchangeRow = new QHBoxLayout;
    exchangeRow->addWidget(takenBox, 1);
    exchangeRow->addWidget(givenBox, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("确定"), [this] { exchange(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(customerBox);
    layout->addWidget(rentalBox, 1);
    layout->addLayout(exchangeRow);
    layout->addLayout(buttons);
    resize(760, 600);
}

void TFkongtong_duihuan::reload()
{
    // The product and warehouse lists come from a BucketDesk with no operator name; both warehouse
    // boxes start on the first warehouse when there is one.
    runAction(this, [this] {
        BucketDesk desk(appDb(), {});
        products_ = desk.products();
        const QStringList warehouses = desk.warehouses();
        for (QComboBox* w : {intoWarehouse_, outOfWarehouse_}) {
            setChoices(w, warehouses, QString());
            if (w->count() > 0)
                w->setCurrentIndex(0);
        }
    });
    // This runs outside runAction: if loading threw before the assignment, products_ keeps its
    // previous list.
    setChoices(givenProduct_, products_, QString());
    // Index -1 leaves the given product unchosen until the operator picks one.
    givenProduct_->setCurrentIndex(-1);
    // Every opening starts with no customer: what the last one had out may
    // have changed since.
    code_->clear();
    clearCustomer();
}

void TFkongtong_duihuan::clearCustomer()
{
    customerId_ = 0;
    for (QLineEdit* e : {type_, region_, name_, company_, address_, phone_})
        e->clear();
    rentals_->closeData();
    // With no customer, the taken product box offers every product, not only rented ones.
    setChoices(takenProduct_, products_, QString());
    takenProduct_->setCurrentIndex(-1);
}

void TFkongtong_duihuan::fillCustomer(const QVariantMap& row)
{
    customerId_ = idOf(row);
    const std::pair<QLineEdit*, const char*> fields[] = {{code_, "手工编码"},    {type_, "客户类型"},
                                                         {region_, "客户地区"},  {name_, "客户姓名"},
                                                         {company_, "客户单位"}, {address_, "联系地址"},
                                                         {phone_, "联系电话"}};
    for (const auto& [box, column] : fields)
        box->setText(row.value(str(column)).toString());
    // The rentals load inside runAction, after the fields are already filled.
    runAction(this, [this] { showRentals(); });
}

void TFkongtong_duihuan::showRentals()
{
    rentals_->load(appDb(), bucket_queries::customerRentals(customerId_));
    // Only what he has on rental can come back.
    QStringList out;
    // Each product name enters out once, in the order of its first rental row.
    for (const QString& p : rentals_->allRows().texts(str("产品名称"))) {
        if (!out.contains(p))
            out << p;
    }
    setChoices(takenProduct_, out, takenProduct_->currentText());
}

void TFkongtong_duihuan::findByCode()
{
    const QString code = code_->text().trimmed();
    // An empty code opens the customer list instead; the chosen customer comes back through
    // fillCustomer.
    if (code.isEmpty()) {
        if (const CustomerPick& pick = customerPick())
            pick(str("空桶对换"), this);
        return;
    }
    Rows found;
    // A failed query leaves the shown customer as it was.
    if (!runAction(this, [&] { found = appDb().select(bucket_queries::customersByCode(code)); }))
        return;
    // Only a single match fills the form; none or several clear it, and several also tell the
    // operator the data is not unique.
    if (found.size() == 1) {
        fillCustomer(found.map(0));
        return;
    }
    clearCustomer();
    if (found.size() > 1)
        Messages::instance().information(this, str("数据不唯一！！"));
}

void TFkongtong_duihuan::exchange()
{
    BucketDesk::Exchange e;
    e.customerId = customerId_;
    e.takenProduct = takenProduct_->currentText();
    e.takenCount = takenCount_->text();
    e.deposit = deposit_->text();
    e.intoWarehouse = intoWarehouse_->currentText();
    e.givenProduct = givenProduct_->currentText();
    e.givenCount = givenCount_->text();
    e.outOfWarehouse = outOfWarehouse_->currentText();
    // runAction returns the booking's Outcome; on a false outcome nothing is cleared, so the
    // operator can correct the typed values.
    const Outcome o = runAction(this, [&] { return BucketDesk(appDb(), LoginValues::current().operatorName).exchange(e); });
    if (!o)
        return;
    // After a booking the counts and deposit are cleared but the customer stays, and the rentals
    // reload so the grid shows them as they now stand.
    for (QLineEdit* box : {takenCount_, deposit_, givenCount_})
        box->clear();
    runAction(this, [this] { showRentals(); });
    takenProduct_->setCurrentIndex(-1);
    givenProduct_->setCurrentIndex(-1);
    Messages::instance().information(this, o.message);
}

} // namespace ts
