/*
 * A window of bookings due within a number of minutes. check() builds the query through Reminders,
 * keeps it in last_ and loads it. reload() runs that same kept query again, so a reopened window
 * shows the same span of minutes with current data, unless check() has just filled it while
 * hidden.
 */
#include "reminders/Uyuyue_tixing.h"

#include "reminders/reminders.h"
#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QVBoxLayout>

#include <utility>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TFyuyue_tixing::TFyuyue_tixing(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFyuyue_tixing"));
    setWindowTitle(str("预约提醒"));

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("预约提醒"));
    grid_->setColumns({str("时间"), str("预约时间"), str("单据编号"), str("客户姓名"), str("电话"), str("地址"),
                       str("产品名称"), str("销售单价"), str("数量"), str("实付货款"), str("配送工"), str("交款完毕")});
    grid_->setTitle(str("时间"), str("联系时间"));
    grid_->setSortable(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonRow({{str("退出"), [this] { reject(); }}}));
    resize(1000, 500);
    fitToScreen(this);
}

bool TFyuyue_tixing::check(int minutes)
{
    // The title states the minute count this check used.
    setWindowTitle(str("预约提醒,默认显示预约时间大于现在时间，并且小于") + QString::number(minutes)
                   + str("分钟之内的预约数据。"));
    // Kept so that reload() can rerun exactly this query without knowing the minutes.
    last_ = Reminders(appDb()).dueBookings(minutes);
    grid_->load(appDb(), *last_);
    // Shown next, it need not read the same rows again.
    fresh_ = !isVisible();
    return grid_->rowCount() > 0;
}

void TFyuyue_tixing::reload()
{
    // The last check again, for what has been delivered since; nothing
    // before the first check.
    if (std::exchange(fresh_, false))
        return;
    if (last_)
        runAction(this, [this] { grid_->load(appDb(), *last_); });
    else
        grid_->closeData();
}

} // namespace ts
