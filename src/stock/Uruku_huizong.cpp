/*
 * Shows the total quantity and amount of each received product, with a footer that sums both
 * columns. search asks StockMovements for the receipt summary. It limits the summary to the
 * from–to dates only when the checkbox is ticked, and otherwise covers every receipt. search runs
 * when the form reloads and from the 查询 button, both times inside runAction.
 */
#include "stock/Uruku_huizong.h"

#include "session/app_context.h"
#include "session/clock.h"
#include "stock/stock_movements.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TFruku_huizong::TFruku_huizong(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFruku_huizong"));
    setWindowTitle(str("入库汇总查询"));

    byDate_ = makeCheckBox(str("入库时间"), this);
    from_ = makeDateEdit(str("时间从"), this);
    to_ = makeDateEdit(str("到"), this);
    from_->setDate(clock::today());
    to_->setDate(clock::today());

    auto* top = new QHBoxLayout;
    top->addWidget(byDate_);
    top->addWidget(from_);
    top->addWidget(new QLabel(str("到"), this));
    top->addWidget(to_);
    top->addStretch();
    auto* searchButton = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    // As the default button, 查询 also runs on Enter.
    searchButton->setDefault(true);
    top->addWidget(searchButton);

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("入库汇总"));
    grid_->setColumns({str("产品名称"), str("总数量"), str("总金额")});
    // The footer labels the first column 合计 and sums the two total columns.
    grid_->setFooterText(str("产品名称"), str("合计"));
    grid_->setFooterSum(str("总数量"));
    grid_->setFooterSum(str("总金额"));
    grid_->setSortable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(560, 480);
}

void TFruku_huizong::reload()
{
    runAction(this, [this] { search(); });
}

void TFruku_huizong::search()
{
    std::optional<std::pair<QDate, QDate>> period;
    if (byDate_->isChecked())
        period = std::pair{from_->date(), to_->date()};
    // search does not catch errors itself; both callers shown here wrap it in runAction.
    grid_->load(StockMovements(appDb(), {}).receiptSummary(period));
}

} // namespace ts
