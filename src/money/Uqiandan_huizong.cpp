/*
 * Shows the IOU summary from Ious::summary in a sortable grid with customer, IOU count and amount
 * columns, and footer sums for the count and the amount. reload queries it again each time the
 * form is reloaded.
 */
#include "money/Uqiandan_huizong.h"

#include "session/app_context.h"
#include "money/iou.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

TFqiandan_huizong::TFqiandan_huizong(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFqiandan_huizong"));
    setWindowTitle(QStringLiteral("签单汇总"));
    grid_ = new DataGrid(this);
    grid_->setColumns({QStringLiteral("客户编号"), QStringLiteral("客户姓名"), QStringLiteral("签单数"),
                       QStringLiteral("应收款合计")});
    grid_->setFooterText(QStringLiteral("客户编号"), QStringLiteral("合计"));
    grid_->setFooterSum(QStringLiteral("签单数"));
    grid_->setFooterSum(QStringLiteral("应收款合计"));
    grid_->setSortable(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }, this));
    layout->addLayout(buttons);
    resize(560, 480);
}

void TFqiandan_huizong::reload()
{
    // No dates or customer are passed, so the summary always covers everything Ious::summary
    // returns.
    grid_->load(Ious(appDb()).summary());
}

} // namespace ts
