/*
 * A query window for card top-ups. The who row picks every customer or one through QueryCustomer,
 * and the when row adds an optional date range. filter gathers both into a CardSalesFilter, which
 * search checks and passes to prepaid_queries::cardSales. 删除 asks first, removes the current row's
 * top-up through CardDesk by its 时间编号, then searches again and keeps the cursor near the old row.
 * 打印 previews whatever the grid lists at that moment.
 */
#include "prepaid/Ushuika_xiaoshou_chaxun.h"

#include "prepaid/Uprepaid_query_customer.h"
#include "prepaid/card_desk.h"
#include "printing/Uprint_output.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QRadioButton* makeRadio(const QString& caption, QWidget* parent)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(caption);
    return b;
}

} // namespace

Tshuika_xiaoshou_chaxun::Tshuika_xiaoshou_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tshuika_xiaoshou_chaxun"));
    setWindowTitle(str("水卡销售查询"));

    all_ = makeRadio(str("全部客户"), this);
    byCustomer_ = makeRadio(str("根据客户"), this);
    all_->setChecked(true);
    customer_ = new QueryCustomer(str("水卡销售查询"), QStringLiteral("..."), this);
    customer_->setShown(false);
    // Checking 根据客户 shows the phone box and the "..." button; checking 全部客户 hides them again.
    connect(byCustomer_, &QRadioButton::toggled, customer_, &QueryCustomer::setShown);
    byDate_ = makeCheckBox(str("时间条件从"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    // Both dates start on today, so ticking 时间条件从 without touching them asks for the range from
    // today to today.
    from_->setDate(clock::today());
    to_->setDate(clock::today());

    QPushButton* searchButton = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);

    auto* who = new QHBoxLayout;
    who->addWidget(all_);
    who->addWidget(byCustomer_);
    who->addWidget(customer_->phone());
    who->addWidget(customer_->button());
    who->addStretch();
    auto* when = new QHBoxLayout;
    when->addWidget(byDate_);
    when->addWidget(from_);
    when->addWidget(new QLabel(str("到"), this));
    when->addWidget(to_);
    when->addStretch();
    when->addWidget(searchButton);

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("水卡销售明细"));
    grid_->setColumns({str("客户编号"), str("客户名称"), str("商品名称"), str("购买数量"), str("时间")});
    // The footer puts 合计 under 客户编号 and the sum of 购买数量 in its own column.
    grid_->setFooterText(str("客户编号"), str("合计"));
    grid_->setFooterSum(str("购买数量"));
    grid_->setSortable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("删除"), [this] { removeCurrent(); }, this));
    buttons->addWidget(makeButton(str("打印"), [this] { print(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(who);
    layout->addLayout(when);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(760, 560);
}

void Tshuika_xiaoshou_chaxun::fillCustomer(const QVariantMap& row)
{
    customer_->fill(row);
}

prepaid_queries::CardSalesFilter Tshuika_xiaoshou_chaxun::filter() const
{
    prepaid_queries::CardSalesFilter f;
    f.byCustomer = byCustomer_->isChecked();
    // The id is copied whichever radio is checked; search insists on it only when byCustomer is
    // set.
    f.customerId = customer_->id();
    f.byDate = byDate_->isChecked();
    f.from = from_->date();
    f.to = to_->date();
    return f;
}

void Tshuika_xiaoshou_chaxun::search()
{
    const prepaid_queries::CardSalesFilter f = filter();
    // An id of 0 means no customer has been picked yet.
    if (f.byCustomer && f.customerId == 0) {
        Messages::instance().information(this, QueryCustomer::noneText());
        return;
    }
    grid_->load(appDb(), prepaid_queries::cardSales(f));
}

void Tshuika_xiaoshou_chaxun::removeCurrent()
{
    // An empty map means there is no current row, so nothing is asked and nothing is deleted.
    const QVariantMap row = grid_->currentValues();
    if (row.isEmpty())
        return;
    if (!Messages::instance().question(this, prepaidQuestionCaption(), CardDesk::removeQuestion()))
        return;
    // The top-up is found by the row's 时间编号 value, which is not one of the grid's listed columns.
    const QString key = row.value(str("时间编号")).toString();
    const Outcome o = runAction(this, [&] { return CardDesk(appDb()).remove(key); });
    // Only a successful outcome that carries a message shows it here.
    if (o && !o.message.isEmpty())
        Messages::instance().information(this, o.message);
    // The row index is taken before the reload so that reloadKeepingRow can put the cursor back
    // near it. The reload runs search again, with its filter and its pick check, whatever the
    // removal returned.
    const int at = grid_->currentRow();
    runAction(this, [&] { reloadKeepingRow(grid_, [this] { search(); }, QString(), QVariant(), at); });
}

printing::Printout Tshuika_xiaoshou_chaxun::printout() const
{
    // Built from every row the grid holds, so the printout follows the last search.
    return prepaid_queries::cardSalesPrintout(grid_->allRows());
}

void Tshuika_xiaoshou_chaxun::print()
{
    // The preview call waits until the preview window is closed.
    runAction(this, [this] { printing::showPreview(this, printout(), printing::PreviewWait::UntilClosed); });
}

} // namespace ts
