/*
 * Lists dispensers still out on loan, filtered by rental date, customer name and/or customer id,
 * and records the return of some of them into a chosen warehouse. showRow reruns whenever the
 * selected row or the typed return count changes. It works out, through
 * DispenserDesk::depositShare, the part of the deposit that count carries and shows it in both
 * 收取租金 and 返还押金. giveBack checks the inputs with DispenserDesk::checkReturn before asking for
 * confirmation, then calls DispenserDesk::giveBack, clears the count and repeats the search.
 * reload fills the warehouse list.
 */
#include "buckets/Uyinshuiji_guihuan.h"

#include "buckets/Ulist_window.h"
#include "buckets/bucket_queries.h"
#include "buckets/dispenser_desk.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/money.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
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
} // namespace

using namespace list_window;

Tyinshuiji_guihuan::Tyinshuiji_guihuan(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tyinshuiji_guihuan"));
    setWindowTitle(str("饮水机归还"));
    byDate_ = makeCheckBox(str("租借时间"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    // The rental-date range starts a year back, from 365 days before today up to today.
    from_->setDate(clock::today().addDays(-365));
    to_->setDate(clock::today());
    byName_ = makeCheckBox(str("客户姓名"), this);
    name_ = makeLineEdit(str("客户姓名"), this);
    byCustomer_ = makeCheckBox(str("客户编号"), this);
    customer_ = makeLineEdit(str("客户编号"), this);
    auto* criteria = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{byDate_, from_, to_, byName_, name_, byCustomer_, customer_})
        criteria->addWidget(w);
    criteria->addStretch();
    criteria->addWidget(makeButton(str("查询已租借出的饮水机"), [this] { runAction(this, [this] { search(); }); }, this));

    grid_ = listGrid(this, "已租借出的饮水机",
                     fields({"品牌", "数量", "未还数量", "客户姓名", "联系电话", "联系地址", "租金", "日期", "押金", "租借人员", "备注"}),
                     fields({"数量", "未还数量"}));
    connect(grid_, &DataGrid::currentRowChanged, this, [this] { showRow(); });

    out_ = makeReadOnlyLineEdit(str("未还数量"), this);
    rent_ = makeReadOnlyLineEdit(str("收取租金"), this);
    refund_ = makeReadOnlyLineEdit(str("返还押金"), this);
    count_ = makeLineEdit(str("本次归还数量"), this);
    // What the typed count of dispensers carries of the deposit.
    connect(count_, &QLineEdit::textChanged, this, [this] { showRow(); });
    warehouse_ = makeComboBox(str("放入库房"), this);
    auto* inputs = new QHBoxLayout;
    // The cast makes the braced list deduce pair<const char*, QWidget*>, so the line edits and the
    // combo box fit one element type.
    for (const auto& [label, w] : {std::pair{"未还数量", static_cast<QWidget*>(out_)}, {"本次归还数量", count_},
                                   {"收取租金", rent_}, {"返还押金", refund_}, {"放入库房", warehouse_}}) {
        inputs->addWidget(new QLabel(str(label), this));
        inputs->addWidget(w);
    }
    inputs->addStretch();
    inputs->addWidget(makeButton(str("归还"), [this] { giveBack(); }, this));
    lay(this, criteria, grid_, inputs, this);
    resize(1000, 560);
}

void Tyinshuiji_guihuan::reload()
{
    runAction(this, [this] {
        setChoices(warehouse_, DispenserDesk(appDb(), {}).warehouses(), warehouse_->currentText());
        // If no warehouse ends up selected while there are choices, the first one is taken.
        if (warehouse_->currentIndex() < 0 && warehouse_->count() > 0)
            warehouse_->setCurrentIndex(0);
    });
}

void Tyinshuiji_guihuan::showCustomer(qint64 customerId)
{
    // Only the customer criterion stays ticked, so neither date nor name narrows the list.
    byDate_->setChecked(false);
    byName_->setChecked(false);
    byCustomer_->setChecked(true);
    customer_->setText(QString::number(customerId));
    runAction(this, [this] { search(); });
}

void Tyinshuiji_guihuan::search()
{
    bucket_queries::DispenserLoanFilter f;
    f.byDate = byDate_->isChecked();
    f.period = {from_->date(), to_->date()};
    f.byName = byName_->isChecked();
    f.name = name_->text();
    f.byCustomer = byCustomer_->isChecked();
    f.customerId = customer_->text().trimmed().toLongLong();
    grid_->load(appDb(), bucket_queries::openDispenserLoans(f));
    showRow();
}

void Tyinshuiji_guihuan::showRow()
{
    const QVariantMap row = grid_->currentValues();
    // With no selected row the three outputs are cleared and the typed count is left as it is.
    if (row.isEmpty()) {
        for (QLineEdit* e : {out_, rent_, refund_})
            e->clear();
        return;
    }
    const int out = row.value(str("未还数量")).toInt();
    out_->setText(QString::number(out));
    bool whole = false;
    // Text that is not a whole number, such as "2.5" or blank, leaves whole false and the share
    // default.
    const int n = count_->text().trimmed().toInt(&whole);
    // The share is worked out only for 1 ≤ n ≤ out; with 3 still out, typing 4 or 0 shows a
    // default Money instead.
    const Money share = whole && n > 0 && n <= out
                            ? DispenserDesk::depositShare(Money::fromVariant(row.value(str("押金"))), row.value(str("数量")).toInt(), out, n)
                            : Money();
    rent_->setText(share.toDisplayString());
    refund_->setText(share.toDisplayString());
}

void Tyinshuiji_guihuan::giveBack()
{
    const QVariantMap row = grid_->currentValues();
    // With no selected row the id read here is 0.
    const qint64 loan = row.value(QStringLiteral("id")).toLongLong();
    // checkReturn runs before the question, so bad input is reported without asking; it takes the
    // owed count from out_, which showRow keeps on the selected row.
    const Outcome check = DispenserDesk::checkReturn(loan, out_->text().toInt(), count_->text(), warehouse_->currentText());
    if (!check) {
        Messages::instance().information(this, check.message);
        return;
    }
    if (!Messages::instance().question(this, list_window::caption(), DispenserDesk::returnQuestion()))
        return;
    const Outcome o = runAction(this, [&] {
        return DispenserDesk(appDb(), LoginValues::current().operatorName).giveBack(loan, count_->text(), warehouse_->currentText());
    });
    if (!o)
        return;
    // Clearing the count fires textChanged, so showRow recomputes before the search reloads the
    // list.
    count_->clear();
    runAction(this, [this] { search(); });
    Messages::instance().information(this, o.message);
}

} // namespace ts
