/*
 * Turns a grid's rows into a header plus value rows for a list export, asks where to save the
 * spreadsheet, and runs a writer under a cancellable progress dialog, announcing success once it
 * finishes.
 */
#include "widgets/sheet_export.h"

#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/messages.h"

#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>

namespace ts {

GridSheet gridSheet(const DataGrid* grid, const QStringList& fields)
{
    GridSheet sheet;
    for (const QString& f : fields)
        sheet.header << grid->title(f);
    const Rows shown = grid->allRows();
    QList<int> columns;
    for (const QString& f : fields)
        columns << shown.column(f);
    sheet.rows.reserve(shown.size());
    for (int r = 0; r < shown.size(); ++r) {
        QVariantList row;
        for (int c : columns)
            row << (c >= 0 ? shown.value(r, c) : QVariant());
        sheet.rows << row;
    }
    return sheet;
}

QString askSpreadsheetPath(QWidget* parent, const QString& caption, const QString& fileName)
{
    return QFileDialog::getSaveFileName(parent, caption, QDir::home().filePath(fileName),
                                        QStringLiteral("Excel文件 (*.xlsx)"));
}

bool writeSpreadsheet(QWidget* parent, const QString& progressText, const SheetWriter& write)
{
    // A range of 0 to 0 shows a busy bar until the writer's first report sets the real maximum.
    QProgressDialog progress(progressText, QStringLiteral("取消"), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    const Outcome o = runAction(parent, [&] {
        return write([&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            // The callback's result turns false once the operator presses the cancel button.
            return !progress.wasCanceled();
        });
    });
    // The dialog is hidden before any success message is shown.
    progress.reset();
    if (o)
        Messages::instance().information(parent, QStringLiteral("导出完毕"));
    return o.ok;
}

} // namespace ts
