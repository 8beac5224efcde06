/*
 * Shows stock per warehouse in two sortable grids, one for products of type 水 and one for all
 * others. Each grid is filled from StockMovements::stockView and footed with the sum of 数量. 刷新 and
 * reload read both grids again. Each export button writes its own grid to a spreadsheet named
 * after that grid's title.
 */
#include "stock/Uzongkucun.h"

#include "printing/text_sheet.h"
#include "session/app_context.h"
#include "stock/stock_movements.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/sheet_export.h"

#include <QGroupBox>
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

// The columns both grids show and both exports write, in this order.
QStringList columns()
{
    return {str("库房名称"), str("产品名称"), str("数量")};
}

} // namespace

Tzongkucun::Tzongkucun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tzongkucun"));
    setWindowTitle(str("总库存查询"));

    // One above the other: each grid gets the window's whole width for long
    // warehouse and product names beside the count.
    auto* grids = new QVBoxLayout;
    // Walks the two member pointers so both grids are built alike; the group-box title also
    // becomes the grid's object name, used later for the export's sheet and file name.
    for (DataGrid** grid : {&water_, &others_}) {
        const QString title = grid == &water_ ? str("桶装水库存情况") : str("其他物品库存情况");
        auto* box = new QGroupBox(title, this);
        *grid = new DataGrid(box);
        (*grid)->setObjectName(title);
        (*grid)->setColumns(columns());
        (*grid)->setFooterText(str("库房名称"), str("合计"));
        (*grid)->setFooterSum(str("数量"));
        (*grid)->setSortable(true);
        auto* inside = new QVBoxLayout(box);
        inside->addWidget(*grid);
        grids->addWidget(box, 1);
    }

    auto* note = new QLabel(str("请注意：订水后，库存就会减少，而不是发货后库存减少。"), this);
    note->setObjectName(str("说明"));
    note->setStyleSheet(QStringLiteral("color: red"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(makeButton(str("刷新"), [this] { runAction(this, [this] { refresh(); }); }, this));
    buttons->addWidget(makeButton(str("水倒出到EXCEL"), [this] { exportGrid(water_); }, this));
    buttons->addWidget(makeButton(str("其他倒出到EXCEL"), [this] { exportGrid(others_); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);
    resize(820, 640);
}

void Tzongkucun::reload()
{
    runAction(this, [this] { refresh(); });
}

void Tzongkucun::refresh()
{
    // stockView uses no operator name, so none is given.
    StockMovements moves(appDb(), {});
    water_->load(moves.stockView(true));
    others_->load(moves.stockView(false));
}

void Tzongkucun::exportGrid(DataGrid* grid)
{
    const QString path = askSpreadsheetPath(this, str("导出到EXCEL"), grid->objectName() + QStringLiteral(".xlsx"));
    // An empty path writes nothing.
    if (!path.isEmpty())
        exportTo(grid, path);
}

bool Tzongkucun::exportTo(DataGrid* grid, const QString& path)
{
    // Built from the grid with the columns listed in columns().
    const GridSheet sheet = gridSheet(grid, columns());
    // Returns what writeSpreadsheet reports, so a caller learns whether the file was written.
    return writeSpreadsheet(this, str("正在导出") + grid->objectName() + str("……"), [&](const printing::SheetProgress& p) {
        return printing::writeTypedSheet(path, grid->objectName(), sheet.header, sheet.rows, p);
    });
}

} // namespace ts
