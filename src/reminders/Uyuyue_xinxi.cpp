/*
 * A window listing booked order lines, optionally limited to a span of entry dates, with a way to
 * release one booking. search() runs the query. release() checks the selected line, asks for
 * confirmation, releases it and then lists again, keeping the selection near where it was. Each
 * reload() empties the list and sets both dates to today.
 */
#include "reminders/Uyuyue_xinxi.h"

#include "reminders/reminders.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TFyuyue_xinxi::TFyuyue_xinxi(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFyuyue_xinxi"));
    setWindowTitle(str("预约信息查看及管理"));

    auto* criteria = new QHBoxLayout;
    period_ = makeCheckBox(str("日期从"), this);
    from_ = makeDateEdit(str("日期从"), this);
    to_ = makeDateEdit(str("到"), this);
    // The check box decides whether the two dates limit the search.
    addPeriod(criteria, period_, from_, to_);
    criteria->addStretch(1);
    QPushButton* search = makeButton(str("查询"), [this] { this->search(); }, this);
    criteria->addWidget(search);
    criteria->addWidget(makeButton(str("解除预约"), [this] { release(); }, this));
    criteria->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("预约信息"));
    grid_->setColumns({str("单据编号"), str("客户姓名"), str("产品名称"), str("数量"), str("电话"), str("区域"),
                       str("小区域"), str("地址"), str("销售单价"), str("已发数量"), str("配送工"), str("实付货款"),
                       str("应付货款"), str("预约时间"), str("时间"), str("收款方式"), str("发货完毕"), str("交款完毕")});
    grid_->setTitle(str("数量"), str("订水数量"));
    grid_->setTitle(str("时间"), str("订单时间"));
    grid_->setFooterText(str("单据编号"), str("合计："));
    // The footer sums the ordered and the shipped quantities.
    grid_->setFooterSum(str("数量"));
    grid_->setFooterSum(str("已发数量"));
    grid_->setSortable(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(grid_, 1);
    resize(1000, 600);
    fitToScreen(this);
}

void TFyuyue_xinxi::reload()
{
    // Nothing listed until the operator asks, for today unless he says otherwise.
    grid_->closeData();
    from_->setDate(clock::today());
    to_->setDate(clock::today());
}

void TFyuyue_xinxi::runSearch()
{
    Reminders r(appDb());
    // With the box clear the dates are ignored and all bookings are listed.
    const Query q = period_->isChecked() ? r.bookings(from_->date(), to_->date()) : r.bookings();
    grid_->load(appDb(), q);
}

void TFyuyue_xinxi::search()
{
    runAction(this, [this] { runSearch(); });
}

void TFyuyue_xinxi::release()
{
    const QVariantMap row = grid_->currentValues();
    // With no current row there is nothing to release.
    if (row.isEmpty())
        return;
    const qint64 line = row.value(QStringLiteral("id")).toLongLong();
    // The checks are made again inside the release: another station may
    // deliver the line while the question is up.
    const Outcome check = runAction(this, [&] { return Reminders(appDb()).canRelease(line); });
    // A refused check ends here, before the operator is asked.
    if (!check)
        return;
    if (!Messages::instance().question(this, LoginValues::current().companyShortName + QStringLiteral("rivodaz"),
                                       str("确实要解除预约吗？")))
        return;
    const int at = grid_->currentRow();
    // The release's own outcome does not stop the list from being read again below.
    runAction(this, [&] { return Reminders(appDb()).release(line); });
    runAction(this, [&] {
        runSearch();
        // The old row index is clamped to the new last row: with the cursor at row 5 and 5 rows
        // left, it goes to row 4; with no rows left, no row is set.
        if (grid_->rowCount() > 0)
            grid_->setCurrentRow(std::min(at, grid_->rowCount() - 1));
    });
}

} // namespace ts
