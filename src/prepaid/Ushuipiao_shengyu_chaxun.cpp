/*
 * Builds the 水票剩余查询 dialog, which lists customers' ticket balances by customer and product and
 * passes one row on to a correction dialog. A QueryCustomer supplies the phone field and its
 * button, shown only while 根据客户 is ticked, and fillCustomer hands it the row the customer list
 * returns. search reads a BalanceFilter and refuses a ticked customer box with no customer picked.
 * correctCurrent calls the opener installed through setCorrectionOpener, then reruns the search
 * and puts the selection back.
 */
#include "prepaid/Ushuipiao_shengyu_chaxun.h"

#include "prepaid/Uprepaid_query_customer.h"
#include "prepaid/ticket_desk.h"
#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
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

// A function-local static holds the opener, so one opener serves every instance and it exists
// before any form is built; it stays empty until setCorrectionOpener runs.
Tshuipiao_shengyu_chaxun::CorrectionOpener& Tshuipiao_shengyu_chaxun::correctionOpener()
{
    static CorrectionOpener open;
    return open;
}

void Tshuipiao_shengyu_chaxun::setCorrectionOpener(CorrectionOpener open)
{
    correctionOpener() = std::move(open);
}

Tshuipiao_shengyu_chaxun::Tshuipiao_shengyu_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tshuipiao_shengyu_chaxun"));
    setWindowTitle(str("水票剩余查询"));

    byCustomer_ = makeCheckBox(str("根据客户"), this);
    customer_ = new QueryCustomer(str("水票剩余查询"), QStringLiteral("..."), this);
    // Hidden to match the unticked box; the connection below shows or hides the picker with each
    // toggle.
    customer_->setShown(false);
    connect(byCustomer_, &QCheckBox::toggled, customer_, &QueryCustomer::setShown);
    byProduct_ = makeCheckBox(str("根据商品"), this);
    product_ = makeComboBox(str("商品名称"), this);
    // Sized to a long sample product name so typical names fit.
    fitWidthTo(product_, str("18.9升桶装纯净水"));

    QPushButton* searchButton = makeButton(str("查询销售情况"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);

    auto* criteria = new QHBoxLayout;
    criteria->addWidget(byCustomer_);
    criteria->addWidget(customer_->phone());
    criteria->addWidget(customer_->button());
    criteria->addSpacing(16);
    criteria->addWidget(byProduct_);
    criteria->addWidget(product_);
    criteria->addStretch();
    criteria->addWidget(searchButton);

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("客户水票总表"));
    grid_->setColumns({str("客户编号"), str("客户名称"), str("产品名称"), str("还剩数量")});
    grid_->setFooterText(str("客户编号"), str("合计"));
    grid_->setFooterSum(str("还剩数量"));
    grid_->setSortable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("更改剩余数量"), [this] { correctCurrent(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(760, 560);
}

void Tshuipiao_shengyu_chaxun::reload()
{
    runAction(this, [this] { setChoices(product_, TicketDesk(appDb()).waterProducts(), product_->currentText()); });
}

void Tshuipiao_shengyu_chaxun::fillCustomer(const QVariantMap& row)
{
    customer_->fill(row);
}

prepaid_queries::BalanceFilter Tshuipiao_shengyu_chaxun::filter() const
{
    prepaid_queries::BalanceFilter f;
    f.byCustomer = byCustomer_->isChecked();
    f.customerId = customer_->id();
    f.byProduct = byProduct_->isChecked();
    f.product = product_->currentText();
    return f;
}

void Tshuipiao_shengyu_chaxun::search()
{
    const prepaid_queries::BalanceFilter f = filter();
    // A ticked customer box with id 0 means no customer was picked; the operator gets
    // QueryCustomer's notice and the grid keeps what it showed.
    if (f.byCustomer && f.customerId == 0) {
        Messages::instance().information(this, QueryCustomer::noneText());
        return;
    }
    grid_->load(appDb(), prepaid_queries::ticketBalances(f));
}

void Tshuipiao_shengyu_chaxun::correctCurrent()
{
    const QVariantMap row = grid_->currentValues();
    // With no current row, or no opener installed, the button does nothing.
    if (row.isEmpty() || !correctionOpener())
        return;
    // The id and the position are read before the dialog opens, so reloadKeepingRow can put the
    // selection back on the same balance after the search.
    const QVariant id = row.value(QStringLiteral("id"));
    const int at = grid_->currentRow();
    correctionOpener()(id.toLongLong(), this);
    // The search reruns after the dialog closes whatever the operator did there, so a corrected
    // 还剩数量 shows; it also runs after a cancel.
    runAction(this, [&] { reloadKeepingRow(grid_, [this] { search(); }, QStringLiteral("id"), id, at); });
}

} // namespace ts
