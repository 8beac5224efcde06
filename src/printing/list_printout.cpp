/*
 * Builds a printable A4 table from query rows, as described by a ListSheet. The page carries a
 * centred title, an optional subtitle, an optional PNG chart embedded as a data URL, a header row,
 * and one row per record. Numeric cells are right-aligned. Summed columns collect a 64-bit count
 * and a Money total side by side, and these are merged into a final 合计 row.
 */
#include "printing/list_printout.h"

#include "printing/slip_text.h"
#include "storage/money.h"

#include <QMetaType>

namespace ts::printing {

namespace {

// Only Money, the integer types and double count as numbers; a string of digits stays
// left-aligned.
bool isNumber(const QVariant& v)
{
    const int t = v.metaType().id();
    return v.metaType() == QMetaType::fromType<Money>() || t == QMetaType::Int || t == QMetaType::LongLong
           || t == QMetaType::UInt || t == QMetaType::ULongLong || t == QMetaType::Double;
}

} // namespace

Printout listPrintout(const ListSheet& sheet, const Rows& rows)
{
    QString out = QStringLiteral("<h3 align=\"center\">") + html(sheet.title) + QStringLiteral("</h3>");
    if (!sheet.subtitle.isEmpty())
        out += QStringLiteral("<p align=\"center\">") + html(sheet.subtitle) + QStringLiteral("</p>");
    if (!sheet.chartPng.isEmpty())
        out += QStringLiteral("<p align=\"center\"><img src=\"data:image/png;base64,")
               + QString::fromLatin1(sheet.chartPng.toBase64()) + QStringLiteral("\" width=\"")
               + QString::number(sheet.landscape ? 900 : 640) + QStringLiteral("\"/></p>");
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>");
    for (const ListColumn& c : sheet.columns)
        out += QStringLiteral("<th>") + html(c.title) + QStringLiteral("</th>");
    out += QStringLiteral("</tr>");

    // Each sheet column is mapped to its index in the rows. A field the rows lack gives a negative
    // index, and that column prints empty cells.
    QList<int> cols;
    for (const ListColumn& c : sheet.columns)
        cols << rows.column(c.field);
    // A column is summed as money when any of its values is money, so that
    // whole counts print without decimals and amounts keep theirs.
    QList<Money> moneySums(sheet.columns.size());
    QList<qint64> countSums(sheet.columns.size(), 0);
    QList<bool> isMoney(sheet.columns.size(), false);
    for (int i = 0; i < rows.size(); ++i) {
        out += QStringLiteral("<tr>");
        for (int k = 0; k < sheet.columns.size(); ++k) {
            const QVariant v = cols.at(k) < 0 ? QVariant() : rows.value(i, cols.at(k));
            const bool number = isNumber(v);
            out += (number ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) + html(fieldText(v))
                   + QStringLiteral("</td>");
            // Null values are skipped, so they neither add to a sum nor turn the column into
            // money.
            if (!sheet.columns.at(k).summed || v.isNull())
                continue;
            // Money and double values go into the Money sum; every other numeric kind is added as
            // a 64-bit integer.
            if (v.metaType() == QMetaType::fromType<Money>() || v.metaType().id() == QMetaType::Double) {
                isMoney[k] = true;
                moneySums[k] += Money::fromVariant(v);
            } else {
                countSums[k] += v.toLongLong();
            }
        }
        out += QStringLiteral("</tr>");
    }
    bool anySum = false;
    for (const ListColumn& c : sheet.columns)
        anySum = anySum || c.summed;
    if (anySum) {
        out += QStringLiteral("<tr>");
        for (int k = 0; k < sheet.columns.size(); ++k) {
            QString text;
            // The 合计 label goes in the first cell only when that column is not itself summed.
            // Other unsummed columns get an empty cell.
            if (k == 0 && !sheet.columns.at(0).summed)
                text = QStringLiteral("合计");
            else if (sheet.columns.at(k).summed)
                text = isMoney.at(k) ? (moneySums.at(k) + Money::yuan(countSums.at(k))).toDisplayString()
                                     : QString::number(countSums.at(k));
            out += QStringLiteral("<td align=\"right\"><b>") + html(text) + QStringLiteral("</b></td>");
        }
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table>");
    // The page size is given in millimetres, with landscape A4 as 297 × 210, and the margin is 10
    // mm.
    return {sheet.title, out, sheet.landscape ? QSizeF(297, 210) : QSizeF(210, 297), 10};
}

} // namespace ts::printing
