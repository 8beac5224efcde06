/*
 * Builds the 水票销售查询 dialog, which lists ticket sales filtered by customer, period, free tickets
 * only and product, and deletes a chosen sale. The criteria sit in a two-row grid; the results
 * grid sums the bought, free-ticket and free-dispenser counts. search reads a SalesFilter from the
 * widgets and loads the grid; showToday sets the period to today and searches. removeCurrent asks
 * first, deletes the sale by its 时间编号 through TicketDesk, then reruns the search at the same
 * position. The window is maximised on each showing.
 */
#include "prepaid/Ushuipiao_xiaoshou_chaxun.h"

#include "prepaid/Uprepaid_query_customer.h"
#include "prepaid/ticket_desk.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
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

} // namespace

Tshuipiao_xiaoshou_chaxun::Tshuipiao_xiaoshou_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tshuipiao_xiaoshou_chaxun"));
    setWindowTitle(str("水票销售查询"));

    byCustomer_ = makeCheckBox(str("根据客户"), this);
    customer_ = new QueryCustomer(str("水票销售查询"), QStringLiteral("..."), this);
    // The picker starts hidden like its unticked box and follows every toggle of 根据客户.
    customer_->setShown(false);
    connect(byCustomer_, &QCheckBox::toggled, customer_, &QueryCustomer::setShown);
    byDate_ = makeCheckBox(str("时间条件从"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    from_->setDate(clock::today());
    // Both ends start on today, so ticking 时间条件从 alone gives today's sales until the dates are
    // changed.
    to_->setDate(clock::today());
    freeOnly_ = makeCheckBox(str("免费票"), this);
    byProduct_ = makeCheckBox(str("根据商品"), this);
    product_ = makeComboBox(str("商品名称"), this);
    fitWidthTo(product_, str("18.9升桶装纯净水"));

    auto* who = new QHBoxLayout;
    who->addWidget(customer_->phone());
    who->addWidget(customer_->button());
    who->addStretch();
    auto* when = new QHBoxLayout;
    when->addWidget(from_);
    when->addWidget(new QLabel(str("到"), this));
    when->addWidget(to_);
    when->addStretch();
    // Row 0 holds customer and product, row 1 the period and the free-ticket box; column 4 takes
    // the spare width so the criteria stay packed to the left.
    auto* criteria = new QGridLayout;
    criteria->addWidget(byCustomer_, 0, 0);
    criteria->addLayout(who, 0, 1);
    criteria->addWidget(byProduct_, 0, 2);
    criteria->addWidget(product_, 0, 3);
    criteria->addWidget(byDate_, 1, 0);
    criteria->addLayout(when, 1, 1);
    criteria->addWidget(freeOnly_, 1, 2);
    criteria->setColumnStretch(4, 1);

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("水票销售明细"));
    grid_->setColumns({str("客户编号"), str("客户名称"), str("联系地址"), str("时间"), str("商品名称"), str("购买数量"),
                       str("单价"), str("实付货款"), str("备注"), str("赠送水票名称"), str("赠送水票数量"),
                       str("赠送饮水机名称"), str("赠送饮水机数量")});
    grid_->setFooterText(str("客户编号"), str("合计"));
    // Only these three counts get a footer sum; 单价 and 实付货款 show no total.
    for (const char* summed : {"购买数量", "赠送水票数量", "赠送饮水机数量"})
        grid_->setFooterSum(str(summed));
    grid_->setSortable(true);

    // 查询 sits at the left of the bottom row, apart from the 删除 and 退出 buttons on the right.
    QPushButton* searchButton = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(searchButton);
    buttons->addStretch();
    buttons->addWidget(makeButton(str("删除"), [this] { removeCurrent(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(1000, 600);
}

void Tshuipiao_xiaoshou_chaxun::showEvent(QShowEvent* event)
{
    // Asked for on every opening, whatever the last one left behind.
    setWindowState(windowState() | Qt::WindowMaximized);
    Form::showEvent(event);
}

void Tshuipiao_xiaoshou_chaxun::reload()
{
    runAction(this, [this] { setChoices(product_, TicketDesk(appDb()).waterProducts(), product_->currentText()); });
}

void Tshuipiao_xiaoshou_chaxun::fillCustomer(const QVariantMap& row)
{
    customer_->fill(row);
}

prepaid_queries::SalesFilter Tshuipiao_xiaoshou_chaxun::filter() const
{
    prepaid_queries::SalesFilter f;
    f.byCustomer = byCustomer_->isChecked();
    f.customerId = customer_->id();
    f.byDate = byDate_->isChecked();
    f.from = from_->date();
    f.to = to_->date();
    // freeOnly carries no value of its own; it goes to the query as ticked or not.
    f.freeOnly = freeOnly_->isChecked();
    f.byProduct = byProduct_->isChecked();
    f.product = product_->currentText();
    return f;
}

void Tshuipiao_xiaoshou_chaxun::showToday()
{
    byDate_->setChecked(true);
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    runAction(this, [this] { search(); });
}

void Tshuipiao_xiaoshou_chaxun::search()
{
    const prepaid_queries::SalesFilter f = filter();
    // A ticked customer box with id 0 means no customer was picked; the notice is shown and the
    // grid is left as it was.
    if (f.byCustomer && f.customerId == 0) {
        Messages::instance().information(this, QueryCustomer::noneText());
        return;
    }
    grid_->load(appDb(), prepaid_queries::ticketSales(f));
}

void Tshuipiao_xiaoshou_chaxun::removeCurrent()
{
    const QVariantMap row = grid_->currentValues();
    // With no current row, 删除 does nothing.
    if (row.isEmpty())
        return;
    // Nothing is deleted unless the operator answers yes to TicketDesk's question.
    if (!Messages::instance().question(this, prepaidQuestionCaption(), TicketDesk::removeSaleQuestion()))
        return;
    // 时间编号 is not among the titles set above; it is read from the row's values, and an empty text
    // goes on to removeSale as the key.
    const QString key = row.value(str("时间编号")).toString();
    const Outcome o = runAction(this, [&] { return TicketDesk(appDb()).removeSale(key); });
    // Only a successful outcome's message is shown here.
    if (o && !o.message.isEmpty())
        Messages::instance().information(this, o.message);
    // The position is read after the deletion and no key column is given, so only the position can
    // guide the selection after the search; the search reruns even when the deletion was refused.
    const int at = grid_->currentRow();
    runAction(this, [&] { reloadKeepingRow(grid_, [this] { search(); }, QString(), QVariant(), at); });
}

} // namespace ts
