/*
 * Shows the unsold tickets: a sortable two-column grid whose footer sums 数量 under a 合计 label,
 * loaded from prepaid_queries::ticketStock each time reload runs.
 */
#include "prepaid/Ushuipiao_chaxun.h"

#include "prepaid/prepaid_queries.h"
#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

Tshuipiao_chaxun::Tshuipiao_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tshuipiao_chaxun"));
    setWindowTitle(str("剩余水票查询"));

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("水票库存表"));
    grid_->setColumns({str("商品名称"), str("数量")});
    grid_->setFooterText(str("商品名称"), str("合计："));
    grid_->setFooterSum(str("数量"));
    grid_->setSortable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(420, 480);
}

void Tshuipiao_chaxun::reload()
{
    // Only reload wraps search in runAction; calling the search slot directly loads without it.
    runAction(this, [this] { search(); });
}

void Tshuipiao_chaxun::search()
{
    grid_->load(appDb(), prepaid_queries::ticketStock());
}

} // namespace ts
