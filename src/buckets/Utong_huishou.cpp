/*
 * Takes rented buckets back from a customer, charging rent and refunding part of the deposit. The
 * grid lists open rentals either for a customer preset before opening or from four search boxes;
 * each change of row fills the read-only fields, sets rentalId_ and proposes a refund again.
 * Typing rent proposes a refund, and any change of the refund recomputes the deposit left, so
 * held, rent, refund and left stay consistent. takeBack checks the inputs with BucketDesk, warns
 * when no product is shown, asks, performs the return, resets the amounts to 0, lists again and
 * shows the outcome.
 */
#include "buckets/Utong_huishou.h"

#include "buckets/Ulist_window.h"
#include "buckets/bucket_desk.h"
#include "buckets/bucket_queries.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "storage/money.h"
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

// An amount as typed, when it reads; a box left empty reads as nothing typed.
std::optional<Money> typedAmount(const QLineEdit* box, const char* name)
{
    const Typed<Money> m = typed::amount(box->text(), {str(name)});
    // Any text typed::amount rejects, empty included, becomes nullopt, which leaves the deposit
    // left blank.
    return m ? std::optional<Money>(*m) : std::nullopt;
}

} // namespace

Ttong_huishou::Ttong_huishou(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Ttong_huishou"));
    setWindowTitle(str("桶的回收"));

    auto* find = new QGroupBox(str("查找客户"), this);
    find->setObjectName(str("查找客户"));
    phone_ = makeLineEdit(str("电话号码"), find);
    name_ = makeLineEdit(str("客户姓名"), find);
    district_ = makeLineEdit(str("客户地区"), find);
    code_ = makeLineEdit(str("手工编码"), find);
    auto* findRow = new QHBoxLayout(find);
    for (const auto& [label, w] : {std::pair{"电话号码", phone_}, {"客户姓名", name_}, {"客户地区", district_}, {"手工编码", code_}}) {
        findRow->addWidget(new QLabel(str(label), find));
        findRow->addWidget(w);
        // Enter in any search box searches, as the button does.
        connect(w, &QLineEdit::returnPressed, this, [this] { runAction(this, [this] { search(); }); });
    }
    findRow->addWidget(makeButton(str("查找"), [this] { runAction(this, [this] { search(); }); }, find));

    grid_ = list_window::listGrid(this, "租出去的桶详细情况",
                                  list_window::fields({"客户编号", "客户姓名", "联系地址", "联系电话", "产品名称", "桶数", "收取押金", "未还数量"}),
                                  list_window::fields({"桶数", "收取押金", "未还数量"}));
    // Only the title changes; showRow still reads the field as 桶数.
    grid_->setTitle(str("桶数"), str("首次租桶"));
    connect(grid_, &DataGrid::currentRowChanged, this, [this] { showRow(); });

    auto* details = new QGroupBox(str("回收信息"), this);
    details->setObjectName(str("回收信息"));
    rowDistrict_ = makeReadOnlyLineEdit(str("客户地区"), details);
    rowName_ = makeReadOnlyLineEdit(str("客户姓名"), details);
    rowAddress_ = makeReadOnlyLineEdit(str("地址"), details);
    rowPhone_ = makeReadOnlyLineEdit(str("电话"), details);
    held_ = makeReadOnlyLineEdit(str("已收取押金"), details);
    first_ = makeReadOnlyLineEdit(str("首次租桶"), details);
    rentedAt_ = makeReadOnlyLineEdit(str("收押金时间"), details);
    // Widened to fit a full date and time.
    fitWidthTo(rentedAt_, QStringLiteral("2026-12-11 09:30:00"));
    product_ = makeReadOnlyLineEdit(str("产品名称"), details);
    out_ = makeReadOnlyLineEdit(str("未还桶数"), details);
    rent_ = makeLineEdit(str("收取租金"), details);
    refund_ = makeLineEdit(str("返回押金"), details);
    count_ = makeLineEdit(str("本次收桶"), details);
    // What stays on the rental follows from the deposit held, the rent and
    // the refund; the operator reads it rather than typing a fourth amount
    // that could disagree with the other three.
    left_ = makeReadOnlyLineEdit(str("还剩押金"), details);
    warehouse_ = makeComboBox(str("库房名称"), details);
    rent_->setValidator(moneyValidator(rent_));
    refund_->setValidator(moneyValidator(refund_));
    count_->setValidator(new QIntValidator(0, typed::kMostUnits, count_));
    // Rent feeds the refund proposal, and the proposal's own setText on refund_ triggers the
    // second connection, so the deposit left follows both.
    connect(rent_, &QLineEdit::textChanged, this, [this] { proposeRefund(); });
    connect(refund_, &QLineEdit::textChanged, this, [this] { showDepositLeft(); });

    auto* form = new QGridLayout(details);
    const std::pair<const char*, QWidget*> cells[] = {
        {"客户地区", rowDistrict_}, {"客户姓名", rowName_}, {"地址", rowAddress_}, {"电话", rowPhone_},
        {"已收取押金", held_},      {"首次租桶", first_},   {"收押金时间", rentedAt_}, {"产品名称", product_},
        {"未还桶数", out_},         {"收取租金", rent_},    {"返回押金", refund_},   {"本次收桶", count_},
        {"还剩押金", left_},        {"库房名称", warehouse_},
    };
    int i = 0;
    for (const auto& [label, w] : cells) {
        // Four cells to a row: the fourteen cells fill rows 0 to 2 and the first two places of row
        // 3.
        form->addWidget(new QLabel(str(label), details), i / 4, (i % 4) * 2);
        form->addWidget(w, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    for (int c : {1, 3, 5, 7})
        form->setColumnStretch(c, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("确定"), [this] { takeBack(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(find);
    layout->addWidget(grid_, 1);
    layout->addWidget(details);
    layout->addLayout(buttons);
    // The amounts start at 0 before any reload.
    resetInputs();
    resize(1000, 620);
}

void Ttong_huishou::reload()
{
    runAction(this, [this] {
        setChoices(warehouse_, BucketDesk(appDb(), {}).warehouses(), QString());
        if (warehouse_->count() > 0)
            warehouse_->setCurrentIndex(0);
    });
    resetInputs();
    // The preset customer is used once; customer_ keeps it so listRentals can list again after a
    // return.
    customer_ = preset_;
    preset_ = 0;
    // With no preset the grid is emptied and showRow clears the fields, waiting for a search.
    if (customer_ <= 0) {
        grid_->closeData();
        showRow();
        return;
    }
    runAction(this, [this] { listRentals(); });
    // Told only for a preset customer; a search that finds nothing says nothing.
    if (grid_->rowCount() == 0)
        Messages::instance().information(this, str("该客户无租桶记录！！"));
}

void Ttong_huishou::search()
{
    // Clearing customer_ makes listRentals use the search boxes instead of the preset customer.
    customer_ = 0;
    listRentals();
}

void Ttong_huishou::listRentals()
{
    if (customer_ > 0) {
        grid_->load(appDb(), bucket_queries::customerRentals(customer_));
    } else {
        bucket_queries::RentalSearch s;
        s.phone = phone_->text();
        s.district = district_->text();
        s.name = name_->text();
        s.code = code_->text();
        grid_->load(appDb(), bucket_queries::rentalsFound(s));
    }
    showRow();
}

void Ttong_huishou::showRow()
{
    const QVariantMap row = grid_->currentValues();
    // The id of the current row's rental, read from the grid's id field, which is not a listed
    // column.
    rentalId_ = grid_->value(grid_->currentRow(), QStringLiteral("id")).toLongLong();
    const auto text = [&](const char* field) { return row.value(str(field)).toString(); };
    rowDistrict_->setText(text("客户地区"));
    rowName_->setText(text("客户姓名"));
    rowAddress_->setText(text("联系地址"));
    rowPhone_->setText(text("联系电话"));
    // The held deposit is shown as Money's display string; with no row it is empty, which stops
    // refund proposals.
    held_->setText(row.isEmpty() ? QString() : Money::fromVariant(row.value(str("收取押金"))).toDisplayString());
    first_->setText(text("桶数"));
    rentedAt_->setText(text("时间"));
    product_->setText(text("产品名称"));
    out_->setText(text("未还数量"));
    // The refund is proposed again against the new row's deposit.
    proposeRefund();
}

void Ttong_huishou::proposeRefund()
{
    // The refund is replaced only when both the held deposit and the rent have text; otherwise the
    // typed refund stays.
    if (!held_->text().isEmpty() && !rent_->text().isEmpty())
        refund_->setText(BucketDesk::proposedRefund(held_->text(), rent_->text()));
    showDepositLeft();
}

void Ttong_huishou::showDepositLeft()
{
    const auto held = typedAmount(held_, "已收取押金");
    const auto rent = typedAmount(rent_, "收取租金");
    const auto refund = typedAmount(refund_, "返回押金");
    // All three amounts must read, or the deposit left is blanked rather than computed from part
    // of them.
    left_->setText(held && rent && refund ? BucketDesk::depositLeft(*held, *rent, *refund).toDisplayString() : QString());
}

void Ttong_huishou::resetInputs()
{
    // Setting refund_ fires showDepositLeft already; the call after the loop covers the case where
    // nothing changed.
    for (QLineEdit* e : {rent_, refund_, count_})
        e->setText(QStringLiteral("0"));
    showDepositLeft();
}

void Ttong_huishou::takeBack()
{
    BucketDesk::RentalReturn r;
    // An empty outstanding count means no row is shown, so rental id 0 is passed and checkReturn
    // judges it.
    r.rentalId = out_->text().isEmpty() ? 0 : rentalId_;
    r.outShown = out_->text().toInt();
    // A held deposit that does not read goes over as a default Money.
    r.heldShown = typedAmount(held_, "已收取押金").value_or(Money());
    r.buckets = count_->text();
    r.rent = rent_->text();
    r.refund = refund_->text();
    r.warehouse = warehouse_->currentText();
    Messages& messages = Messages::instance();
    if (const Outcome check = BucketDesk::checkReturn(r); !check) {
        messages.information(this, check.message);
        return;
    }
    // Only a warning; the return can still go on.
    if (product_->text().trimmed().isEmpty())
        messages.information(this, BucketDesk::noProductWarning());
    if (!messages.question(this, list_window::caption(), BucketDesk::returnQuestion()))
        return;
    const Outcome o = runAction(this, [&] { return BucketDesk(appDb(), LoginValues::current().operatorName).takeBack(r); });
    if (!o)
        return;
    // The amounts go back to 0 before the list is refreshed, and the message shows last.
    resetInputs();
    runAction(this, [this] { listRentals(); });
    messages.information(this, o.message);
}

} // namespace ts
