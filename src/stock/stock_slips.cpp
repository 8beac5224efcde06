/*
 * Builds the stock folder's HTML printouts on A4: the slip of one booked receipt or issue, and the
 * list of movement rows. Small helpers escape each cell's text and wrap it in a cell, build a
 * bordered table with a header row, and build a page with a centred title. Both printouts put
 * their totals in a right-aligned paragraph below the table.
 */
#include "stock/stock_slips.h"

#include "printing/slip_text.h"
#include "storage/dates.h"

#include <QStringList>

namespace ts::printing {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A4 in millimetres, width × height.
const QSizeF kA4(210, 297);

// Escapes the text through html(); `right` aligns numbers to the right of the cell.
QString cell(const QString& text, bool right = false)
{
    return QStringLiteral("<td%1>").arg(right ? QStringLiteral(" align=\"right\"") : QString()) + html(text) +
           QStringLiteral("</td>");
}

// `rows` are finished <tr> strings joined as they are; only the heads are escaped here.
QString table(const QStringList& heads, const QStringList& rows)
{
    QString out = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                 "style=\"border-collapse:collapse; border-color:#000\"><thead><tr>");
    for (const QString& h : heads)
        out += QStringLiteral("<th>") + html(h) + QStringLiteral("</th>");
    return out + QStringLiteral("</tr></thead>") + rows.join(QString()) + QStringLiteral("</table>");
}

// The title is escaped but `body` goes in as markup, so callers escape its text themselves.
QString page(const QString& title, const QString& body)
{
    return QStringLiteral("<html><body style=\"font-size:10pt\"><h2 align=\"center\">") + html(title) +
           QStringLiteral("</h2>") + body + QStringLiteral("</body></html>");
}

// An invalid date, such as an unset document date, prints as an empty cell.
QString day(const QDate& d)
{
    return d.isValid() ? dbDate(d) : QString();
}

} // namespace

Printout stockSlip(StockDirection direction, const StockDocument& d, const StockBooking& booking)
{
    const QString title = direction == StockDirection::In ? str("产品入库单") : str("产品出库单");
    const QString kind = StockMovements::directionCaption(direction);
    // Two fields a row above the lines, as a paper slip has them.
    const std::pair<QString, QString> fields[] = {
        {kind + str("单号："), booking.number},      {kind + str("日期："), day(booking.bookedOn)},
        {str("原始单据编号："), d.sourceNumber},     {str("原始单据日期："), day(d.documentDate)},
        {str("仓库名称："), d.warehouse},            {str("备注："), d.remark},
    };
    QString head = QStringLiteral("<table width=\"100%\" cellpadding=\"2\">");
    // Pairs fields 0–1, 2–3 and 4–5 into three rows of four cells, so the bound 6 must match the
    // array's size; row one holds the number and the booking day.
    for (int i = 0; i < 6; i += 2) {
        head += QStringLiteral("<tr>") + cell(fields[i].first) + cell(fields[i].second) + cell(fields[i + 1].first) +
                cell(fields[i + 1].second) + QStringLiteral("</tr>");
    }
    head += QStringLiteral("</table><br/>");
    QStringList rows;
    // Issues leave 规格 empty, so their size column prints blank.
    for (const StockLine& l : d.lines) {
        rows << QStringLiteral("<tr>") + cell(l.product) + cell(l.size) + cell(l.unitPrice.toDisplayString(), true) +
                    cell(QString::number(l.quantity), true) + cell(l.amount.toDisplayString(), true) +
                    QStringLiteral("</tr>");
    }
    // The totals come from the document's units() and total(), not from the printed cells.
    const QString totals = QStringLiteral("<p align=\"right\">") + html(str("总数量：") + QString::number(d.units())) +
                           QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;") +
                           html(str("总金额：") + d.total().toDisplayString()) + QStringLiteral("</p>");
    const QString body = head + table({str("产品名称"), str("规格"), str("单价"), str("数量"), str("金额")}, rows) + totals;
    return {title, page(title, body), kA4, 12};
}

Printout movementList(StockDirection direction, const Rows& rows, const QString& subtitle)
{
    const QString kind = StockMovements::directionCaption(direction);
    const QString title = kind + str("明细");
    const QStringList columns = {kind + str("单号"), kind + str("时间"), str("库房名称"), str("产品名称"), str("单价"),
                                 str("数量"), str("金额"), str("原始单据编号"), str("备注")};
    QStringList body;
    qint64 units = 0;
    Money total;
    // Each column name serves both as the header and as the key read from the row; 单价, 数量 and 金额
    // are right-aligned, and the 时间 column goes through dateText.
    for (int r = 0; r < rows.size(); ++r) {
        QString row = QStringLiteral("<tr>");
        for (const QString& c : columns) {
            const QVariant v = rows.value(r, c);
            const bool number = c == str("单价") || c == str("数量") || c == str("金额");
            row += cell(c.endsWith(str("时间")) ? dateText(v) : fieldText(v), number);
        }
        body << row + QStringLiteral("</tr>");
        // A missing 数量 reads as 0 and adds nothing to the units.
        units += rows.value(r, str("数量")).toLongLong();
        total += Money::fromVariant(rows.value(r, str("金额")));
    }
    const QString content = QStringLiteral("<p align=\"center\">") + html(subtitle) + QStringLiteral("</p>") +
                            table(columns, body) + QStringLiteral("<p align=\"right\">") +
                            html(str("合计数量：") + QString::number(units) + str("    合计金额：") + total.toDisplayString()) +
                            QStringLiteral("</p>");
    return {title, page(title, content), kA4, 12};
}

} // namespace ts::printing
