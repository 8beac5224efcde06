/*
 * Looks up the stored checkout for a chosen date and lets it be deleted. search fills the shared
 * CheckoutFiguresPanel from the stored rows and shows the checkout time, or a note that the date
 * has none. It also loads five grids on tabs: the stock and empty-barrel snapshots, and the day's
 * deliveries, prepayments and receipts summed by product. removeShown checks that a checkout
 * exists, asks, removes it and searches again.
 */
#include "money/Ujiezhang_chaxun.h"

#include "money/Ujiezhang.h"
#include "money/closing.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Snapshot grids list stock per store and product with their time; the footer sums the quantity.
DataGrid* snapshotGrid(const QString& name, QWidget* parent)
{
    auto* g = new DataGrid(parent);
    g->setObjectName(name);
    g->setColumns({str("日期"), str("库房名称"), str("产品名称"), str("数量"), str("结帐时间")});
    g->setFooterText(str("日期"), str("合计"));
    g->setFooterSum(str("数量"));
    return g;
}

// productField is a parameter because the prepayment grid names its product column 商品名称.
DataGrid* sumGrid(const QString& name, const QString& productField, QWidget* parent)
{
    auto* g = new DataGrid(parent);
    g->setObjectName(name);
    g->setColumns({productField, str("总数量")});
    g->setFooterText(productField, str("合计"));
    g->setFooterSum(str("总数量"));
    return g;
}

} // namespace

TFjiezhang_chaxun::TFjiezhang_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFjiezhang_chaxun"));
    setWindowTitle(str("结帐情况查询"));

    date_ = makeDateEdit(str("选择日期"), this);
    QPushButton* searchButton = makeButton(str("查询"), [this] { search(); }, this);
    searchButton->setDefault(true);
    state_ = new QLabel(this);
    state_->setObjectName(str("结帐状态"));
    // Wide enough for the longest state text, the checkout time with date and seconds.
    state_->setMinimumWidth(state_->fontMetrics().horizontalAdvance(str("结帐时间：2026-12-31 23:59:59")) + 8);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(str("选择日期："), this));
    top->addWidget(date_);
    top->addWidget(searchButton);
    top->addWidget(makeButton(str("删除"), [this] { removeShown(); }, this));
    top->addWidget(state_);
    top->addStretch();
    top->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    figures_ = new CheckoutFiguresPanel(this);

    tabs_ = new QTabWidget(this);
    auto* stockPage = new QWidget(tabs_);
    auto* stockLayout = new QHBoxLayout(stockPage);
    stock_ = snapshotGrid(str("库存"), stockPage);
    empties_ = snapshotGrid(str("空桶库存"), stockPage);
    // Each snapshot grid gets its caption above it and an equal share of the page width.
    for (auto [title, grid] : {std::pair{str("库存"), stock_}, std::pair{str("空桶库存"), empties_}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(title, stockPage));
        column->addWidget(grid, 1);
        stockLayout->addLayout(column, 1);
    }
    tabs_->addTab(stockPage, str("库存查询"));
    deliveries_ = sumGrid(str("送水汇总"), str("产品名称"), tabs_);
    tabs_->addTab(deliveries_, str("送水汇总"));
    prepayments_ = sumGrid(str("预存汇总"), str("商品名称"), tabs_);
    tabs_->addTab(prepayments_, str("预存汇总"));
    receipts_ = sumGrid(str("入库汇总"), str("产品名称"), tabs_);
    tabs_->addTab(receipts_, str("入库汇总"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(figures_);
    layout->addWidget(tabs_, 1);
    resize(960, 700);
}

void TFjiezhang_chaxun::reload()
{
    // Setting the date starts no search; the grids and figures stay empty until 查询.
    date_->setDate(clock::today());
    figures_->clear();
    state_->clear();
    for (DataGrid* g : {stock_, empties_, deliveries_, prepayments_, receipts_})
        g->closeData();
}

void TFjiezhang_chaxun::search()
{
    const QDate day = date_->date();
    runAction(this, [&] {
        Checkout c(appDb());
        // Empty stored rows mean the date has no checkout.
        const Rows stored = c.stored(day);
        if (stored.isEmpty()) {
            figures_->clear();
            state_->setText(str("所选日期没有结帐"));
        } else {
            figures_->showFigures(Checkout::fromStored(stored));
            // The time is read from the 操作时间 column of the first stored row.
            state_->setText(str("结帐时间：") + stored.text(0, str("操作时间")));
        }
        // The grids are loaded whether or not the date has a checkout.
        stock_->load(c.stockSnapshot(day));
        empties_->load(c.emptyStockSnapshot(day));
        deliveries_->load(c.deliveries(day));
        prepayments_->load(c.prepayments(day));
        receipts_->load(c.receipts(day));
    });
}

void TFjiezhang_chaxun::removeShown()
{
    const QDate day = date_->date();
    bool there = false;
    // If the existence check fails, nothing is asked or removed.
    if (!runAction(this, [&] { there = Checkout(appDb()).exists(day); }))
        return;
    if (!there) {
        Messages::instance().information(this, Checkout::nothingStored());
        return;
    }
    if (!Messages::instance().question(this, LoginValues::current().companyShortName + QStringLiteral("rivodaz"),
                                       Checkout::removeQuestion()))
        return;
    // search runs even if the removal failed, so the screen shows what is actually stored.
    runAction(this, [&] { return Checkout(appDb()).remove(day); });
    search();
}

} // namespace ts
