/*
 * Lists advance payments in a DataGrid, filtered by customer name and by period, each filter
 * switched by its own check box. 查询 copies the criteria into a PrepaymentFilter and loads
 * prepaid_queries::prepayments(f) into the grid, whose footer totals the 充值金额 column. The grid
 * opens empty until the first 查询.
 */
#include "customers/Uyufukuan_liushuizhang.h"

#include "session/app_context.h"
#include "session/clock.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QCheckBox>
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

TFyufukuan_liushuizhang::TFyufukuan_liushuizhang(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFyufukuan_liushuizhang"));
    setWindowTitle(str("预付款流水帐"));
    byName_ = makeCheckBox(str("客户姓名"), this);
    name_ = makeLineEdit(str("客户姓名"), this);
    byDate_ = makeCheckBox(str("操作时间"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(byName_);
    criteria->addWidget(name_);
    criteria->addSpacing(16);
    // addPeriod lays out the period check box and both dates in the row.
    addPeriod(criteria, byDate_, from_, to_);
    criteria->addStretch();
    QPushButton* find = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    find->setDefault(true);
    criteria->addWidget(find);

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("预付款流水帐"));
    grid_->setColumns({str("客户编号"), str("客户姓名"), str("操作员"), str("操作时间"), str("充值金额")});
    // The 客户编号 footer cell carries the 合计 caption beside the amount total.
    grid_->setFooterText(str("客户编号"), str("合计"));
    grid_->setFooterSum(str("充值金额"));
    grid_->setSortable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(820, 520);
}

void TFyufukuan_liushuizhang::search()
{
    prepaid_queries::PrepaymentFilter f;
    f.byName = byName_->isChecked();
    // Surrounding spaces are trimmed so they do not change the name searched for.
    f.name = name_->text().trimmed();
    f.byDate = byDate_->isChecked();
    // Both dates are copied even when byDate is off; the flag travels with them in the filter.
    f.from = from_->date();
    f.to = to_->date();
    grid_->load(appDb(), prepaid_queries::prepayments(f));
}

} // namespace ts
