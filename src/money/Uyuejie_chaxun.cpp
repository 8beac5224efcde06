/*
 * Shows the stored month-end lines for a chosen year and month in a sortable grid with column
 * sums, and exports what the grid holds to a spreadsheet. 查询 loads the stored settlement; 导出到EXCEL
 * asks for a file and writes the grid's rows while showing progress.
 */
#include "money/Uyuejie_chaxun.h"

#include "money/Uyuejie.h"
#include "money/month_end.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/sheet_export.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TFyuejie_chaxun::TFyuejie_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFyuejie_chaxun"));
    setWindowTitle(str("月结查询"));

    year_ = makeYearBox(this);
    month_ = makeMonthBox(this);
    QPushButton* searchButton = makeButton(str("查询"), [this] { search(); }, this);
    searchButton->setDefault(true);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(str("年份："), this));
    top->addWidget(year_);
    top->addWidget(new QLabel(str("月份："), this));
    top->addWidget(month_);
    top->addWidget(searchButton);
    top->addWidget(makeButton(str("导出到EXCEL"), [this] { exportList(); }, this));
    top->addStretch();
    top->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("月结明细"));
    grid_->setColumns({str("产品名称"), str("上月结存"), str("本月入库"), str("本月出库"), str("本月销售"), str("本月结存"),
                       str("结算年份"), str("结算月份")});
    grid_->setFooterText(str("产品名称"), str("合计"));
    // Only the quantity columns are summed; the year and month columns get no sum.
    for (const char* c : {"上月结存", "本月入库", "本月出库", "本月销售", "本月结存"})
        grid_->setFooterSum(str(c));
    grid_->setSortable(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    resize(820, 520);
}

void TFyuejie_chaxun::reload()
{
    year_->setValue(clock::today().year());
    month_->setValue(clock::today().month());
    // Empties the grid so an earlier search isn't shown as current.
    grid_->closeData();
}

void TFyuejie_chaxun::search()
{
    // Loads the stored lines for whatever year and month the boxes hold when 查询 is clicked.
    runAction(this, [this] { grid_->load(MonthEnd(appDb()).stored(year_->value(), month_->value())); });
}

void TFyuejie_chaxun::exportList()
{
    const QString path = askSpreadsheetPath(this, str("导出到EXCEL"), str("月结明细.xlsx"));
    // An empty path writes nothing.
    if (!path.isEmpty())
        exportTo(path);
}

void TFyuejie_chaxun::exportTo(const QString& path)
{
    // The rows are taken once before writing, so the export holds the grid's contents as they are
    // at this moment.
    const Rows rows = grid_->allRows();
    writeSpreadsheet(this, str("正在导出月结明细……"),
                     [&](const printing::SheetProgress& progress) { return MonthEnd::exportList(rows, path, progress); });
}

} // namespace ts
