/*
 * Lists repayments, optionally within a period and for one customer, with summed footers; the same
 * class serves money and, through its constructor flag, tickets. reload refills the customer list
 * from Ious. search builds the history filter from the inputs and loads either money or ticket
 * repayments into the grid.
 */
#include "money/Uhuankuan_chaxun.h"

#include "session/app_context.h"
#include "session/clock.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

RepaymentHistoryForm::RepaymentHistoryForm(bool tickets, QWidget* parent) : Form(parent), tickets_(tickets)
{
    byDate_ = makeCheckBox(QStringLiteral("还票时间从"), this);
    from_ = makeDateEdit(QStringLiteral("时间从"), this);
    to_ = makeDateEdit(QStringLiteral("到"), this);
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    byCustomer_ = makeCheckBox(QStringLiteral("客户名称"), this);
    customer_ = makeComboBox(QStringLiteral("客户"), this, true);

    auto* top = new QHBoxLayout;
    top->addWidget(byDate_);
    top->addWidget(from_);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    top->addWidget(to_);
    top->addSpacing(16);
    top->addWidget(byCustomer_);
    top->addWidget(customer_, 1);
    auto* searchButton = makeButton(QStringLiteral("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);
    top->addWidget(searchButton);

    grid_ = new DataGrid(this);
    QStringList columns{QStringLiteral("日期"), QStringLiteral("客户编号"), QStringLiteral("客户名称"),
                        QStringLiteral("产品名称"), QStringLiteral("数量")};
    // Ticket repayments are shown without an amount, so 金额 and its footer sum appear only for
    // money.
    if (!tickets_)
        columns << QStringLiteral("金额");
    grid_->setColumns(columns);
    grid_->setFooterText(QStringLiteral("日期"), QStringLiteral("合计"));
    grid_->setFooterSum(QStringLiteral("数量"));
    if (!tickets_)
        grid_->setFooterSum(QStringLiteral("金额"));
    grid_->setSortable(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }, this));
    layout->addLayout(buttons);
    resize(820, 520);
}

void RepaymentHistoryForm::reload()
{
    // The customer names come from Ious, with the current text passed as the one to keep.
    setChoices(customer_, Ious(appDb()).customerNames(), customer_->currentText());
}

void RepaymentHistoryForm::showToday()
{
    // The period is forced on for today and the customer filter off, so every customer's
    // repayments of the day are listed.
    byDate_->setChecked(true);
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    byCustomer_->setChecked(false);
    runAction(this, [this] { search(); });
}

void RepaymentHistoryForm::search()
{
    Ious::HistoryFilter f;
    f.byDate = byDate_->isChecked();
    f.from = from_->date();
    f.to = to_->date();
    f.byCustomer = byCustomer_->isChecked();
    // The customer text is sent even with its box unticked, beside the flag.
    f.customerName = customer_->currentText();
    Ious ious(appDb());
    // tickets_ picks which of the two repayment queries fills the grid.
    grid_->load(tickets_ ? ious.ticketRepayments(f) : ious.moneyRepayments(f));
}

TFhuankuan_chaxun::TFhuankuan_chaxun(QWidget* parent) : RepaymentHistoryForm(false, parent)
{
    setObjectName(QStringLiteral("TFhuankuan_chaxun"));
    setWindowTitle(QStringLiteral("还款查询"));
}

} // namespace ts
