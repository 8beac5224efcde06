/*
 * Builds the 水票回收查询 dialog: a period checkbox with two date edits, an employee checkbox with a
 * combo, a query button, and a sortable grid whose footer sums the count and the cash returned.
 * reload refills the employee combo from TicketDesk. search turns the widgets into a
 * TakeBackFilter through filter() and loads the grid with the query built from it. showToday ticks
 * the period, sets both ends to today and runs that same search.
 */
#include "prepaid/Ushuipiao_huishou_chaxun.h"

#include "prepaid/ticket_desk.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

// Turns this file's UTF-8 literals into QString; every Chinese label, object name and column title
// passes through it.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

Tshuipiao_huishou_chaxun::Tshuipiao_huishou_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tshuipiao_huishou_chaxun"));
    setWindowTitle(str("水票回收查询"));

    byDate_ = makeCheckBox(str("日期从"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    // Both ends start on today, so the period is today alone until the operator changes it.
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    byEmployee_ = makeCheckBox(str("收票人"), this);
    employee_ = makeComboBox(str("收票人"), this, true);
    fitWidthTo(employee_, str("送水工姓名"));

    // search has no runAction of its own; the button, like showToday, wraps it.
    QPushButton* searchButton = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);

    auto* criteria = new QHBoxLayout;
    criteria->addWidget(byDate_);
    criteria->addWidget(from_);
    criteria->addWidget(new QLabel(str("到"), this));
    criteria->addWidget(to_);
    criteria->addSpacing(16);
    criteria->addWidget(byEmployee_);
    criteria->addWidget(employee_);
    criteria->addStretch();
    criteria->addWidget(searchButton);

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("水票回收表"));
    grid_->setColumns({str("客户编号"), str("客户姓名"), str("客户电话"), str("商品名称"), str("回收数量"), str("收票人"),
                       str("日期"), str("时间"), str("返还现金")});
    // The footer shows 合计 under 客户编号 and sums only 回收数量 and 返还现金.
    grid_->setFooterText(str("客户编号"), str("合计"));
    grid_->setFooterSum(str("回收数量"));
    grid_->setFooterSum(str("返还现金"));
    grid_->setSortable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(900, 560);
}

void Tshuipiao_huishou_chaxun::reload()
{
    // The current text goes along so that setChoices can keep the name shown before the reload.
    runAction(this, [this] { setChoices(employee_, TicketDesk(appDb()).employees(), employee_->currentText()); });
}

prepaid_queries::TakeBackFilter Tshuipiao_huishou_chaxun::filter() const
{
    prepaid_queries::TakeBackFilter f;
    // Dates and employee are copied even when their boxes are unticked; the flags travel with them
    // for the query to use or ignore.
    f.byDate = byDate_->isChecked();
    f.from = from_->date();
    f.to = to_->date();
    f.byEmployee = byEmployee_->isChecked();
    f.employee = employee_->currentText();
    return f;
}

void Tshuipiao_huishou_chaxun::showToday()
{
    // The period is ticked before the search, so the filter it reads carries today whatever was
    // set before.
    byDate_->setChecked(true);
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    runAction(this, [this] { search(); });
}

void Tshuipiao_huishou_chaxun::search()
{
    grid_->load(appDb(), prepaid_queries::ticketTakeBacks(filter()));
}

} // namespace ts
