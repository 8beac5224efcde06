#pragma once

#include "printing/text_sheet.h"
#include "storage/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

namespace ts {

class DataGrid;

// What a list export writes: the titles of the columns and the rows, in the
// order the grid shows them.
struct GridSheet {
    QStringList header;
    QList<QVariantList> rows;
};
// `fields` of every row of the grid (all of them, not just the page on
// screen), under the titles the grid shows.
GridSheet gridSheet(const DataGrid* grid, const QStringList& fields);

// Where the operator wants the spreadsheet: a save dialog that proposes
// `fileName` in the home folder. Empty when he cancels.
QString askSpreadsheetPath(QWidget* parent, const QString& caption, const QString& fileName);

// Writes a spreadsheet with a progress the operator may cancel, and tells him
// when it is written. False when it was refused, failed or cancelled.
using SheetWriter = std::function<Outcome(const printing::SheetProgress& progress)>;
bool writeSpreadsheet(QWidget* parent, const QString& progressText, const SheetWriter& write);

} // namespace ts
