/*
 * Lists lent buckets that came back. The constructor builds a criteria row above a sortable grid
 * whose footer sums 桶数: a date period and a customer name, each switched on by its own check box.
 * search reads those widgets into a bucket_queries::LoanReturnFilter and loads the grid from the
 * application database. showToday ticks the date box, sets both ends to today and searches at
 * once.
 */
#include "buckets/Uhuantong_chaxun.h"

#include "buckets/Ulist_window.h"
#include "buckets/bucket_queries.h"
#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ts {

namespace {
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

TFhuantong_chaxun::TFhuantong_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFhuantong_chaxun"));
    setWindowTitle(str("还桶查询"));
    byDate_ = makeCheckBox(str("时间从"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    // Both dates start on today, but the date filter stays off until its box is ticked.
    list_window::today(from_, to_);
    byName_ = makeCheckBox(str("客户名称"), this);
    name_ = makeLineEdit(str("客户名称"), this);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(byDate_);
    criteria->addWidget(from_);
    criteria->addWidget(new QLabel(str("至"), this));
    criteria->addWidget(to_);
    criteria->addWidget(byName_);
    criteria->addWidget(name_);
    criteria->addStretch();
    // The button and showToday both wrap search in runAction; search itself has no such wrapping.
    criteria->addWidget(makeButton(str("查找"), [this] { runAction(this, [this] { search(); }); }, this));
    grid_ = list_window::listGrid(this, "还桶",
                                  list_window::fields({"客户姓名", "产品名称", "单据编号", "桶数", "时间", "库房名称", "联系地址",
                                                       "联系电话", "客户地区"}),
                                  list_window::fields({"桶数"}));
    list_window::lay(this, criteria, grid_, nullptr, this);
    resize(1000, 560);
}

void TFhuantong_chaxun::showToday()
{
    byDate_->setChecked(true);
    list_window::today(from_, to_);
    runAction(this, [this] { search(); });
}

void TFhuantong_chaxun::search()
{
    bucket_queries::LoanReturnFilter f;
    f.byDate = byDate_->isChecked();
    // The period is filled even when the date box is off; byDate tells the query whether to use
    // it.
    f.period = {from_->date(), to_->date()};
    f.byName = byName_->isChecked();
    f.name = name_->text();
    grid_->load(appDb(), bucket_queries::loanReturns(f));
}

} // namespace ts
