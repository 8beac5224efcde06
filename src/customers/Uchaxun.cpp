/*
 * Shows each delivery worker's count, amount and commission for a date range in a sortable grid
 * with footer sums, prints them, and opens a worker's detail lines. search() loads the grid and
 * keeps the period it used in shownFrom_/shownTo_. Printing and the detail window read those
 * remembered dates, not the date edits, so they match the rows on screen even if the dates are
 * changed without searching again.
 */
#include "customers/Uchaxun.h"

#include "customers/customer_history.h"
#include "orders/Uticheng_mingxi.h"
#include "printing/Uprint_output.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

Tchaxun::Tchaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tchaxun"));
    setWindowTitle(str("配送提成查询"));

    from_ = makeDateEdit(str("从"), this);
    to_ = makeDateEdit(str("到"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(str("从"), this));
    top->addWidget(from_);
    top->addWidget(new QLabel(str("到"), this));
    top->addWidget(to_);
    QPushButton* searchButton = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);
    top->addWidget(searchButton);
    top->addStretch();

    grid_ = new DataGrid(this);
    grid_->setColumns({str("配送工"), str("数量"), str("金额"), str("提成")});
    grid_->setFooterText(str("配送工"), str("合计"));
    for (const char* f : {"数量", "金额", "提成"})
        grid_->setFooterSum(str(f));
    grid_->setSortable(true);
    connect(grid_, &DataGrid::rowDoubleClicked, this, &Tchaxun::openWorker);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(str("双击配送工可进入详细资料"), this));
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonRow({{str("打印"), [this] {
                                     runAction(this, [this] {
                                         // Before any search the grid is not open, so an empty row
                                         // set is printed instead.
                                         printing::showPreview(this,
                                                               PurchaseStatistics::workerCommissionsPrintout(
                                                                   grid_->isOpen() ? grid_->allRows() : Rows(),
                                                                   shownFrom_, shownTo_),
                                                               printing::PreviewWait::UntilClosed);
                                     });
                                 }}}));
    resize(640, 480);
}

void Tchaxun::reload()
{
    // Each reload resets both dates to today, a one-day range; it does not search.
    from_->setDate(clock::today());
    to_->setDate(clock::today());
}

void Tchaxun::search()
{
    shownFrom_ = from_->date();
    shownTo_ = to_->date();
    grid_->load(appDb(), PurchaseStatistics::workerCommissions(shownFrom_, shownTo_));
}

void Tchaxun::openWorker(int row)
{
    // A double click off the rows can give -1 or an index past the last row; nothing opens then.
    if (row < 0 || row >= grid_->rowCount())
        return;
    auto* detail = FormRegistry::instance().get<Tticheng_mingxi>();
    // The registry may hand back no form; then nothing opens.
    if (!detail)
        return;
    // The worker is identified by the text in the clicked row's 配送工 column.
    detail->showWorker(grid_->text(row, str("配送工")), shownFrom_, shownTo_);
    // This window is modal, so a detail window beside it could not be
    // used: it opens over it instead.
    execOver(detail, this);
}

bool Tchaxun::printTo(const QString& pdf)
{
    QString error;
    bool ok = false;
    runAction(this, [&] {
        ok = printing::printToPdf(PurchaseStatistics::workerCommissionsPrintout(
                                      grid_->isOpen() ? grid_->allRows() : Rows(), shownFrom_, shownTo_),
                                  pdf, &error);
    });
    // Only a non-empty error from printToPdf is shown here; a failure without text shows nothing
    // more.
    if (!ok && !error.isEmpty())
        Messages::instance().error(this, error);
    return ok;
}

} // namespace ts
