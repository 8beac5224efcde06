/*
 * Queries order lines for a period under optional filters and shows them in a sortable grid with
 * summed footers, above two tabbed charts of units per product and per day. search stores the
 * criteria it used in shown_, loads the grid and fills both charts. Printing, PDF output, chart
 * saving and the spreadsheet export then work from what the grid and the front tab hold, and
 * printing uses shown_'s dates. reload puts both dates back to today each time.
 */
#include "money/Udangri_yeji.h"

#include "printing/Uprint_output.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "stock/products.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/chart_view.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"
#include "widgets/sheet_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// Columns whose totals appear in the grid footer; the 单据编号 footer reads 合计 instead of a sum.
const char* const kSummed[] = {"数量", "实付票数", "实付货款", "提成", "签单数"};

} // namespace

Tdangri_yeji::Tdangri_yeji(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tdangri_yeji"));
    setWindowTitle(str("订单查询"));

    from_ = makeDateEdit(str("起始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    free_ = makeCheckBox(str("免费"), this);
    byName_ = makeCheckBox(str("客户姓名"), this);
    name_ = makeLineEdit(str("客户姓名"), this);
    fitWidthTo(name_, str("客户姓名客户姓名"));
    cash_ = makeCheckBox(str("现金"), this);
    tickets_ = makeCheckBox(str("水票"), this);
    byType_ = makeCheckBox(str("产品类型"), this);
    type_ = makeComboBox(str("产品类型"), this);
    byProduct_ = makeCheckBox(str("产品名称"), this);
    product_ = makeComboBox(str("产品名称"), this);
    // The search runs inside runAction, as the print action below does.
    QPushButton* searchButton = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);

    auto* criteria = new QGridLayout;
    criteria->addWidget(new QLabel(str("起始日期"), this), 0, 0);
    criteria->addWidget(from_, 0, 1);
    criteria->addWidget(new QLabel(str("结束日期"), this), 0, 2);
    criteria->addWidget(to_, 0, 3);
    criteria->addWidget(free_, 0, 4);
    criteria->addWidget(cash_, 0, 5);
    criteria->addWidget(tickets_, 0, 6);
    criteria->addWidget(byName_, 1, 0);
    criteria->addWidget(name_, 1, 1);
    criteria->addWidget(byType_, 1, 2);
    criteria->addWidget(type_, 1, 3);
    criteria->addWidget(byProduct_, 1, 4);
    // The product box spans two columns; the search button spans both rows at column 7, and column
    // 8 takes the spare width.
    criteria->addWidget(product_, 1, 5, 1, 2);
    criteria->addWidget(searchButton, 0, 7, 2, 1);
    criteria->setColumnStretch(8, 1);

    grid_ = new DataGrid(this);
    grid_->setFooterText(str("单据编号"), str("合计"));
    for (const char* f : kSummed)
        grid_->setFooterSum(str(f));
    grid_->setSortable(true);

    productChart_ = new ChartView(this);
    dateChart_ = new ChartView(this);
    charts_ = new QTabWidget(this);
    charts_->setObjectName(str("图表"));
    charts_->addTab(productChart_, str("按产品汇总"));
    charts_->addTab(dateChart_, str("按日期汇总"));

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(grid_);
    split->addWidget(charts_);
    // Initial split in pixels: 330 for the grid, 250 for the charts.
    split->setSizes({330, 250});

    auto* buttons = buttonRow({{str("打印"), [this] {
                                    runAction(this, [this] {
                                        printing::showPreview(this, printout(), printing::PreviewWait::UntilClosed);
                                    });
                                }},
                               {str("保存图片"), [this] {
                                    // The image is named after the front tab, e.g. 按日期汇总.png.
                                    saveChartAs(this, currentChart(),
                                                charts_->tabText(charts_->currentIndex()) + str(".png"));
                                }},
                               {str("导出到EXCEL"), [this] {
                                    // An empty path leaves exportTo unrun.
                                    const QString path = askSpreadsheetPath(this, str("导出到EXCEL"), str("订单查询.xlsx"));
                                    if (!path.isEmpty())
                                        exportTo(path);
                                }}});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(1000, 680);
}

void Tdangri_yeji::reload()
{
    // Every reload resets both dates to today, while the type and product boxes are refilled from
    // the catalogue with their current text passed as the one to keep.
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    ProductCatalog products(appDb());
    setChoices(type_, products.typeNames(), type_->currentText());
    setChoices(product_, products.list().texts(str("产品名称")), product_->currentText());
}

SalesStatistics::OrderCriteria Tdangri_yeji::criteria() const
{
    // The name, type and product values are copied whether or not their boxes are ticked; the
    // flags travel beside them.
    SalesStatistics::OrderCriteria c;
    c.from = from_->date();
    c.to = to_->date();
    c.freeOnly = free_->isChecked();
    c.byName = byName_->isChecked();
    c.name = name_->text().trimmed();
    c.paidInMoney = cash_->isChecked();
    c.paidInTickets = tickets_->isChecked();
    c.byType = byType_->isChecked();
    c.type = type_->currentText();
    c.byProduct = byProduct_->isChecked();
    c.product = product_->currentText();
    return c;
}

void Tdangri_yeji::search()
{
    // Saving the criteria first lets printout title the page with the period the rows were fetched
    // for, even when the date inputs change afterwards.
    shown_ = criteria();
    grid_->load(appDb(), SalesStatistics::orders(shown_));
    SalesStatistics stats(appDb());
    productChart_->setSeries(stats.unitsByProduct(shown_), str("总数量"));
    dateChart_->setSeries(stats.unitsByDate(shown_), str("总数量"));
}

ChartView* Tdangri_yeji::currentChart() const
{
    // Tab 1 is the per-day chart; any other index, -1 included, gives the per-product chart.
    return charts_->currentIndex() == 1 ? dateChart_ : productChart_;
}

printing::Printout Tdangri_yeji::printout()
{
    // What the grid shows, in the order it shows it; the chart of the tab
    // in front goes above the table.
    Rows rows;
    // Before any search the grid is not open, and the printout carries no rows.
    if (grid_->isOpen())
        rows = grid_->allRows();
    // shown_'s dates stay invalid until the first search, so the dates in the inputs are used
    // until then.
    return SalesStatistics::ordersPrintout(rows, shown_.from.isValid() ? shown_.from : from_->date(),
                                           shown_.to.isValid() ? shown_.to : to_->date(), currentChart()->png());
}

bool Tdangri_yeji::printTo(const QString& pdf)
{
    QString error;
    bool ok = false;
    runAction(this, [&] { ok = printing::printToPdf(printout(), pdf, &error); });
    // An empty error with ok false shows no message here.
    if (!ok && !error.isEmpty())
        Messages::instance().error(this, error);
    return ok;
}

bool Tdangri_yeji::exportTo(const QString& path)
{
    // The sheet is built from the rows the grid holds now, limited to the fields of the order
    // export.
    const GridSheet sheet = gridSheet(grid_, SalesStatistics::orderExportFields());
    // writeSpreadsheet's result is returned as is, so a failure reaches the caller as false.
    return writeSpreadsheet(this, str("正在导出订单……"), [&](const printing::SheetProgress& p) {
        return printing::writeTypedSheet(path, str("订单查询"), SalesStatistics::orderExportFields(), sheet.rows, p);
    });
}

} // namespace ts
