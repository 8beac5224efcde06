#pragma once

#include "printing/printout.h"
#include "storage/rows.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ts {

// What a bar chart shows: one bar per label, in this order.
using ChartSeries = QList<QPair<QString, qint64>>;

} // namespace ts

namespace ts::printing {

// A column of a printed list: the field it shows and its printed title.
struct ListColumn {
    QString field;
    QString title;
    bool summed = false;  // a total under the column
};

// A list printed on A4 the way the statistics and history windows print
// theirs: a title, a line saying what period it covers, an optional chart
// picture (PNG) above the table, and the table with a 合计 row for the
// summed columns. Counts are summed in 64 bits and amounts exactly, so the
// total on paper is the one the footer of the window shows. Wide lists go
// on a landscape page.
struct ListSheet {
    QString title;
    QString subtitle;
    QList<ListColumn> columns;
    QByteArray chartPng;
    bool landscape = false;
};
Printout listPrintout(const ListSheet& sheet, const Rows& rows);

} // namespace ts::printing
