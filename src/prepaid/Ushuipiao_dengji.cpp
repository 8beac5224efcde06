/*
 * A registration window for a numbered run of tickets. Picking a product fetches its ticket price,
 * and price with count fills the amount. 登记 hands a TicketDesk::Run to registerRun, which returns
 * the numbers issued. After a successful run the form builds a ticket sheet with the station's
 * name and phone, asks whether to print, clears the entry and previews the sheet if asked.
 * filling_ keeps the product signal quiet while the list is refilled or cleared.
 */
#include "prepaid/Ushuipiao_dengji.h"

#include "prepaid/ticket_desk.h"
#include "prepaid/ticket_sheet.h"
#include "printing/Uprint_output.h"
#include "printing/order_note.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QValidator* digits(QObject* parent, bool point)
{
    // Accepts only digits, plus '.' when point is set; an empty box passes as well.
    return new QRegularExpressionValidator(QRegularExpression(point ? QStringLiteral("[0-9.]*") : QStringLiteral("[0-9]*")),
                                           parent);
}

} // namespace

Tshuipiao_dengji::Tshuipiao_dengji(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tshuipiao_dengji"));
    setWindowTitle(str("水票登记"));

    product_ = makeComboBox(str("商品名称"), this);
    fitWidthTo(product_, str("18.9升桶装纯净水"));
    connect(product_, &QComboBox::currentTextChanged, this, [this] {
        if (!filling_)
            productPicked();
    });
    price_ = makeLineEdit(str("单价"), this);
    // The price may hold a point; the count and the first number take digits only.
    price_->setValidator(digits(price_, true));
    count_ = makeLineEdit(str("登记数量"), this);
    count_->setValidator(digits(count_, false));
    amount_ = makeLineEdit(str("金额"), this);
    first_ = makeLineEdit(str("起始号码"), this);
    first_->setValidator(digits(first_, false));
    prefix_ = makeLineEdit(str("前缀"), this);
    for (QLineEdit* e : {price_, count_})
        connect(e, &QLineEdit::textChanged, this, &Tshuipiao_dengji::computeAmount);

    QPushButton* registerButton = makeButton(str("登记"), [this] { registerRun(); }, this);

    // Enter walks the inputs in the order they are filled.
    const QList<QWidget*> chain{price_, count_, amount_, first_, prefix_, registerButton};
    // Each line edit's Enter moves focus to the next input in the chain, and the last link hands
    // focus to 登记.
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QWidget* next = chain.at(i + 1);
        connect(static_cast<QLineEdit*>(chain.at(i)), &QLineEdit::returnPressed, next,
                [next] { next->setFocus(Qt::TabFocusReason); });
    }

    auto* grid = new QGridLayout;
    const std::pair<const char*, QWidget*> fields[] = {{"商品名称", product_}, {"单价", price_},
                                                       {"登记数量", count_},   {"金额", amount_},
                                                       {"起始号码", first_},   {"前缀", prefix_}};
    int row = 0;
    for (const auto& [label, input] : fields) {
        grid->addWidget(new QLabel(str(label), this), row, 0);
        grid->addWidget(input, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);

    auto* example = new QLabel(str("号码举例：如果您添的起始号码为101，登记数量为10，那么您的水票号码\n"
                                   "就是：101，102，103，104，105，106，107，108，109，110"),
                               this);
    example->setStyleSheet(QStringLiteral("color: red"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(registerButton);
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(example);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(520, 340);
}

void Tshuipiao_dengji::reload()
{
    runAction(this, [this] {
        // Marks the refill so that its text change does not fetch a price.
        filling_ = true;
        setChoices(product_, TicketDesk(appDb()).allProducts(), product_->currentText());
    });
    filling_ = false;
}

void Tshuipiao_dengji::productPicked()
{
    const QString product = product_->currentText();
    // An empty product, as after clearInputs, fetches nothing.
    if (product.isEmpty())
        return;
    QString price;
    if (!runAction(this, [&] { price = TicketDesk(appDb()).ticketPrice(product); }))
        return;
    price_->setText(price);
    // An empty price means the product has no ticket price set; the box has already been cleared
    // above and gets focus for manual entry.
    if (price.isEmpty()) {
        Messages::instance().information(this, str("请未设置该商品的水票优惠单价，请手动填写单价"));
        price_->setFocus();
    }
}

void Tshuipiao_dengji::computeAmount()
{
    // Both are needed; if runAmount still returns empty, the amount keeps its old text.
    if (price_->text().isEmpty() || count_->text().isEmpty())
        return;
    const QString amount = TicketDesk::runAmount(price_->text(), count_->text());
    if (!amount.isEmpty())
        amount_->setText(amount);
}

void Tshuipiao_dengji::clearInputs()
{
    filling_ = true;
    product_->setCurrentIndex(-1);
    filling_ = false;
    // 前缀 is not cleared, so the next run reuses the same prefix.
    for (QLineEdit* e : {price_, count_, amount_, first_})
        e->clear();
}

void Tshuipiao_dengji::registerRun()
{
    const TicketDesk::Run run{product_->currentText(), price_->text(), count_->text(),
                              amount_->text(),         first_->text(), prefix_->text()};
    QStringList numbers;
    // registerRun fills numbers with the ticket numbers it registered.
    const Outcome o = runAction(this, [&] { return TicketDesk(appDb()).registerRun(run, &numbers); });
    if (!o)
        return;
    const printing::StationInfo station = printing::StationInfo::fromLogin(LoginValues::current());
    // The sheet is kept in lastSheet_ so that it survives clearInputs below; the price is trimmed
    // for printing.
    lastSheet_ = printing::ticketSheet({run.product, run.unitPrice.trimmed(), numbers, station.name, station.phone});
    // The question comes after the write, so declining only skips printing and the run stays
    // registered. The caption is the company short name followed by a fixed suffix.
    const bool print = Messages::instance().question(this, LoginValues::current().companyShortName + QStringLiteral("razeroz"),
                                                     str("水票登记完毕，是否要打印水票吗？"));
    // Cleared before the preview opens, so the entry is already empty while the sheet is shown.
    clearInputs();
    if (print)
        printing::showPreview(this, lastSheet_, printing::PreviewWait::UntilClosed);
    product_->setFocus();
}

} // namespace ts
