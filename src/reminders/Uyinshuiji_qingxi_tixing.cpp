/*
 * A window of customers whose dispenser cleaning is due, filled by check() from Reminders. check()
 * records that a check has run and, when the window is hidden, marks the rows as fresh so that the
 * next reload() skips one read. Later reloads read the rows again, and before any check the grid
 * is emptied.
 */
#include "reminders/Uyinshuiji_qingxi_tixing.h"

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

TFyinshuiji_qingxi_tixing::TFyinshuiji_qingxi_tixing(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFyinshuiji_qingxi_tixing"));
    setWindowTitle(str("需要清洗饮水机的客户"));

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("需要清洗饮水机的客户"));
    grid_->setColumns({str("客户类型"), str("客户地区"), str("联系电话"), str("客户姓名"), str("联系地址"),
                       str("小区域"), str("最后订水时间"), str("手工编码"), str("备用1"), str("洗机频率"),
                       str("最后洗机时间"), str("下次洗机时间")});
    grid_->setTitle(str("备用1"), str("备注"));
    grid_->setSortable(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonRow({{str("退出"), [this] { reject(); }}}));
    resize(1000, 500);
    fitToScreen(this);
}

bool TFyinshuiji_qingxi_tixing::check()
{
    grid_->load(appDb(), Reminders(appDb()).cleaningDue());
    checked_ = true;
    // Shown next, it need not read the same rows again.
    fresh_ = !isVisible();
    return grid_->rowCount() > 0;
}

void TFyinshuiji_qingxi_tixing::reload()
{
    // std::exchange clears the flag while testing it, so only one reload is skipped.
    if (std::exchange(fresh_, false))
        return;
    // The rows are read again only once check() has run; before that the grid stays empty.
    if (checked_)
        runAction(this, [this] { grid_->load(appDb(), Reminders(appDb()).cleaningDue()); });
    else
        grid_->closeData();
}

} // namespace ts
