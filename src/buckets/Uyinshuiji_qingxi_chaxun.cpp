/*
 * Lists dispenser cleanings, limited to the period between two dates only while 清洗时间从 is ticked;
 * both dates start through list_window::today. search passes the tick state and the period to
 * bucket_queries::cleanings. It loads the result into the 饮水机清洗记录表 grid, whose second field list
 * names 清洗台数, 收取费用 and 提成. With no reload override, nothing is listed until 查询.
 */
#include "buckets/Uyinshuiji_qingxi_chaxun.h"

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

TFyinshuiji_qingxi_chaxun::TFyinshuiji_qingxi_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFyinshuiji_qingxi_chaxun"));
    setWindowTitle(str("饮水机清洗查询"));
    byDate_ = makeCheckBox(str("清洗时间从"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    today(from_, to_);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(byDate_);
    criteria->addWidget(from_);
    criteria->addWidget(new QLabel(str("到"), this));
    criteria->addWidget(to_);
    criteria->addStretch();
    criteria->addWidget(makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this));
    grid_ = listGrid(this, "饮水机清洗记录表", fields({"日期", "清洗台数", "收取费用", "送水员", "提成", "客户编号", "客户名称"}),
                     fields({"清洗台数", "收取费用", "提成"}));
    lay(this, criteria, grid_, nullptr, this);
    resize(860, 520);
}

void TFyinshuiji_qingxi_chaxun::search()
{
    // The period is passed even when the box is unticked, alongside the tick state.
    grid_->load(appDb(), bucket_queries::cleanings(byDate_->isChecked(), {from_->date(), to_->date()}));
}

} // namespace ts
