/*
 * A window that shows product sales totals for a date range as a grid and a chart, with printing,
 * picture saving and spreadsheet export. search reads both date edits, asks SalesStatistics for
 * the rows, and keeps the rows and the range in shown_, shownFrom_ and shownTo_. print, printTo
 * and exportTo work only from that kept state, so they output what the last search showed,
 * whatever the date edits hold now. reload resets both edits to today without searching.
 */
#include "money/Uchanpin_xiaoshou_tongji.h"

#include "money/sales_statistics.h"
#include "printing/Uprint_output.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/chart_view.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"
#include "widgets/sheet_export.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

Tchanpin_xiaoshou_tongji::Tchanpin_xiaoshou_tongji(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tchanpin_xiaoshou_tongji"));
    setWindowTitle(str("产品销售统计"));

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
    grid_->setColumns({str("产品名称"), str("总数量")});
    // The footer labels the name column 合计 and sums the quantity column.
    grid_->setFooterText(str("产品名称"), str("合计"));
    grid_->setFooterSum(str("总数量"));
    chart_ = new ChartView(this);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(grid_);
    split->addWidget(chart_);
    // The chart gets three times the grid's share of any extra width; 280 and 680 are the starting
    // widths.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setSizes({280, 680});

    auto* buttons = buttonRow({{str("打印"), [this] { print(); }},
                               {str("保存图片"), [this] { saveChartAs(this, chart_, str("产品销售统计.png")); }},
                               {str("导出到excel"), [this] {
                                    // An empty path means the user cancelled, so nothing is
                                    // exported.
                                    const QString path = askSpreadsheetPath(this, str("导出到excel"), str("产品销售统计.xlsx"));
                                    if (!path.isEmpty())
                                        exportTo(path);
                                }}});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(980, 600);
}

void Tchanpin_xiaoshou_tongji::reload()
{
    // Only the dates are reset; the grid and the chart keep the last search until the next one.
    from_->setDate(clock::today());
    to_->setDate(clock::today());
}

void Tchanpin_xiaoshou_tongji::search()
{
    shownFrom_ = from_->date();
    shownTo_ = to_->date();
    // The range is saved together with the rows, so printouts name the range the rows came from.
    shown_ = SalesStatistics(appDb()).productSalesRows(shownFrom_, shownTo_);
    grid_->load(shown_);
    // The chart is built from the same rows, with product names as categories and 总数量 as values.
    chart_->setSeries(SalesStatistics::chart(shown_, str("产品名称"), str("总数量")), str("总数量"));
    // An empty result is still loaded, which clears the earlier rows, before the message appears.
    if (shown_.isEmpty())
        Messages::instance().information(this, str("没有找到符合条件的数据"));
}

void Tchanpin_xiaoshou_tongji::print()
{
    runAction(this, [this] {
        // The chart picture is taken when printing, from the chart that search last filled.
        printing::showPreview(this, SalesStatistics::productSalesPrintout(shown_, shownFrom_, shownTo_, chart_->png()),
                              printing::PreviewWait::UntilClosed);
    });
}

bool Tchanpin_xiaoshou_tongji::printTo(const QString& pdf)
{
    QString error;
    // On failure the error is shown here and false is returned, so a caller only needs the result.
    const bool ok = printing::printToPdf(
        SalesStatistics::productSalesPrintout(shown_, shownFrom_, shownTo_, chart_->png()), pdf, &error);
    if (!ok)
        Messages::instance().error(this, error);
    return ok;
}

bool Tchanpin_xiaoshou_tongji::exportTo(const QString& path)
{
    // Exports the rows of the last search under their own field names, not rows for the current
    // date edits.
    const Rows rows = shown_;
    return writeSpreadsheet(this, str("正在导出产品销售统计……"), [&](const printing::SheetProgress& p) {
        return printing::writeTypedSheet(path, str("产品销售统计"), rows.fields(), rows.data(), p);
    });
}

} // namespace ts
