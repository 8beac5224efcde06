/*
 * A read-only list of empty-bucket stock per warehouse and product, with a summed count footer and
 * sortable columns. It is loaded from bucket_queries::emptyStock on each reload, and the export
 * writes the same columns to a spreadsheet at a path the operator picks.
 */
#include "buckets/Ukongtong_kucun.h"

#include "buckets/bucket_queries.h"
#include "printing/text_sheet.h"
#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/sheet_export.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// One list of columns serves both the grid and the export, so the two keep the same order.
QStringList columns()
{
    return {str("库房名称"), str("产品名称"), str("数量")};
}

} // namespace

Tkongtong_kucun::Tkongtong_kucun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tkongtong_kucun"));
    setWindowTitle(str("空桶库存查询"));
    grid_ = new DataGrid(this);
    grid_->setObjectName(str("空桶库存"));
    grid_->setColumns(columns());
    grid_->setTitle(str("产品名称"), str("产品名称（空桶）"));
    grid_->setFooterText(str("库房名称"), str("合计："));
    grid_->setFooterSum(str("数量"));
    grid_->setSortable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("导出到EXCEL"), [this] { exportAsked(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(560, 520);
}

void Tkongtong_kucun::reload()
{
    runAction(this, [this] { grid_->load(appDb(), bucket_queries::emptyStock()); });
}

void Tkongtong_kucun::exportAsked()
{
    const QString path = askSpreadsheetPath(this, str("导出到EXCEL"), str("空桶库存.xlsx"));
    // An empty path writes nothing.
    if (!path.isEmpty())
        exportTo(path);
}

bool Tkongtong_kucun::exportTo(const QString& path)
{
    // The count too: a stock list without its counts tells the station
    // nothing.
    const GridSheet sheet = gridSheet(grid_, columns());
    // The sheet is taken from the grid before writing starts; the lambda passes progress p through
    // to writeTypedSheet, and writeSpreadsheet's result is returned as is.
    return writeSpreadsheet(this, str("正在导出空桶库存……"), [&](const printing::SheetProgress& p) {
        return printing::writeTypedSheet(path, str("空桶库存"), sheet.header, sheet.rows, p);
    });
}

} // namespace ts
