/*
 * A query window for the units left on customers' cards. The radio pair chooses every customer or
 * one, and the QueryCustomer criterion shows only while 根据客户 is checked. The customer list hands
 * the picked row back through fillCustomer. search insists on a pick when one customer is asked
 * for, then loads prepaid_queries::cardBalances into the sortable grid, passing 0 for every
 * customer.
 */
#include "prepaid/Ushuika_shengyu_chaxun.h"

#include "prepaid/Uprepaid_query_customer.h"
#include "prepaid/prepaid_queries.h"
#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QHBoxLayout>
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
    // The caption doubles as the object name, so the radio can be found by its caption.
    b->setObjectName(caption);
    return b;
}

} // namespace

TFshuika_shengyu_chaxun::TFshuika_shengyu_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFshuika_shengyu_chaxun"));
    setWindowTitle(str("客户水卡剩余数量查询"));

    all_ = makeRadio(str("全部"), this);
    byCustomer_ = makeRadio(str("根据客户"), this);
    // This is checked before the toggled connection exists, so the criterion is hidden explicitly
    // just below.
    all_->setChecked(true);
    customer_ = new QueryCustomer(str("水卡剩余查询"), str("查询客户"), this);
    customer_->setShown(false);
    // Checking 根据客户 shows the phone box and button. Checking 全部 unchecks 根据客户, since both radios
    // share a parent and are auto-exclusive, and that hides them again.
    connect(byCustomer_, &QRadioButton::toggled, customer_, &QueryCustomer::setShown);

    QPushButton* searchButton = makeButton(str("查询销售情况"), [this] { runAction(this, [this] { search(); }); }, this);
    // As the default button, it runs the search when Enter is pressed in the window.
    searchButton->setDefault(true);

    auto* criteria = new QHBoxLayout;
    criteria->addWidget(all_);
    criteria->addWidget(byCustomer_);
    criteria->addWidget(customer_->phone());
    criteria->addWidget(customer_->button());
    criteria->addStretch();
    criteria->addWidget(searchButton);

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("客户水卡总表"));
    grid_->setColumns({str("客户编号"), str("客户名称"), str("产品名称"), str("还剩数量")});
    grid_->setSortable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(680, 520);
}

void TFshuika_shengyu_chaxun::fillCustomer(const QVariantMap& row)
{
    customer_->fill(row);
}

void TFshuika_shengyu_chaxun::search()
{
    const bool one = byCustomer_->isChecked();
    // An id of 0 means nobody was picked, because QueryCustomer starts at 0 and keeps it until
    // fill.
    if (one && customer_->id() == 0) {
        Messages::instance().information(this, QueryCustomer::noneText());
        return;
    }
    // With 根据客户 checked and customer 17 picked this asks for cardBalances(17); otherwise
    // cardBalances(0), meaning every customer.
    grid_->load(appDb(), prepaid_queries::cardBalances(one ? customer_->id() : 0));
}

} // namespace ts
