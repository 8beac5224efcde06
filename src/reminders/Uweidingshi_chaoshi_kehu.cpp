/*
 * A list window of customers who have not ordered for a given number of days, filled by
 * showOverdue() from Reminders and exportable to an .xlsx. The same columns() list sets the grid's
 * columns and picks the exported ones, so the sheet follows the grid's order. The settings button
 * opens the reminder settings dialog over this window.
 */
#include "reminders/Uweidingshi_chaoshi_kehu.h"

#include "printing/text_sheet.h"
#include "reminders/reminders.h"
#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/sheet_export.h"

#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList columns()
{
    // Column names as the query returns them; a few are given other titles below.
    return {str("序号"),   str("id"),     str("手工编码"),     str("客户类型"), str("客户地区"),
            str("小区域"), str("客户姓名"), str("联系电话"),     str("联系地址"), str("最后订水时间"),
            str("客户单位"), str("身份证号"), str("生日")};
}

const char* const kSheet = "未订水客户资料";

} // namespace

TFweidingshi_chaoshi_kehu::TFweidingshi_chaoshi_kehu(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFweidingshi_chaoshi_kehu"));
    setWindowTitle(str("未订水超时客户查看"));

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("未订水超时客户"));
    grid_->setColumns(columns());
    grid_->setTitle(str("id"), str("自动编号"));
    grid_->setTitle(str("客户地区"), str("一级区域"));
    grid_->setTitle(str("小区域"), str("二级区域"));
    grid_->setSortable(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonRow({{str("提醒设置"), [this] { openModal(QStringLiteral("TFtixing_shezhi"), this); }},
                                 {str("导出到EXCEL"), [this] { exportGrid(); }},
                                 {str("退出"), [this] { reject(); }}}));
    resize(1000, 600);
    fitToScreen(this);
}

bool TFweidingshi_chaoshi_kehu::showOverdue(int days, bool includeNeverOrdered)
{
    // The window title names the day count, so the list shows what it was checked against.
    setWindowTitle(str("未订水超时客户查看---未订水超过") + QString::number(days) + str("天以上的客户"));
    grid_->load(appDb(), Reminders(appDb()).overdueCustomers(days, includeNeverOrdered));
    // An empty result tells the caller there is nothing to show.
    return grid_->rowCount() > 0;
}

void TFweidingshi_chaoshi_kehu::exportGrid()
{
    const QString path = askSpreadsheetPath(this, str("导出到EXCEL"), str(kSheet) + QStringLiteral(".xlsx"));
    // An empty path means the file dialog was cancelled, so nothing is written.
    if (!path.isEmpty())
        exportTo(path);
}

bool TFweidingshi_chaoshi_kehu::exportTo(const QString& path)
{
    // Every value as text, as the list shows it: manual codes and telephone
    // numbers keep their leading zeros.
    const GridSheet sheet = gridSheet(grid_, columns());
    return writeSpreadsheet(this, str("正在导出未订水客户资料……"), [&](const printing::SheetProgress& p) {
        return printing::writeTextSheet(path, str(kSheet), sheet.header, sheet.rows, p);
    });
}

} // namespace ts
