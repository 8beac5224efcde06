/*
 * Builds the order board's printouts and its spreadsheet export from whatever rows the board
 * shows. Each print assembles an HTML page and returns it in a Printout with a title, a paper size
 * in millimetres and a margin. Cells are read by column name through text(), escaped with html,
 * and long addresses and product names are wrapped with wrapGb2312 first. The A4 lists end with
 * the whole-bucket sum of 数量. The roll-paper notes work out their own page height from the longest
 * note.
 */
#include "orders/board_prints.h"

#include "orders/order_board.h"
#include "printing/slip_text.h"
#include "printing/text_sheet.h"
#include "storage/money.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace ts::printing {

namespace {

// Column names and labels are written as UTF-8 literals and turned into QString here.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A4 in millimetres, width by height, given as the page size of both A4 printouts.
const QSizeF kA4(210, 297);

// A column the rows do not have prints empty: a board read with fewer
// columns still prints what it has.
QString text(const Rows& rows, int row, const char* field)
{
    // The column is looked up by name for every cell, so the order of columns in the rows does not
    // matter.
    const int column = rows.column(str(field));
    return column < 0 ? QString() : fieldText(rows.value(row, column));
}

qint64 units(const Rows& rows)
{
    // Each 数量 goes through Money so the sum is kept in Money's units. Dividing by Money::kScale
    // then gives whole buckets and drops any fraction. Without a 数量 column every row adds
    // Money::fromVariant of an empty QVariant.
    Money sum;
    for (int r = 0; r < rows.size(); ++r)
        sum += Money::fromVariant(rows.column(str("数量")) < 0 ? QVariant() : rows.value(r, str("数量")));
    return sum.units() / Money::kScale;
}

QString cell(const QString& escaped, const char* align = "left")
{
    // The content is expected to be escaped already. align goes into the attribute as given.
    return QStringLiteral("<td align=\"%1\">%2</td>").arg(QLatin1String(align), escaped);
}

// A list of one table on A4, the head row repeated on every page.
QString table(const QStringList& heads, const QStringList& body)
{
    // The body entries are joined as they are, so each one must already be a complete, escaped
    // <tr> row.
    QString out = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                 "style=\"border-collapse:collapse; border-color:#000\"><thead><tr>");
    for (const QString& h : heads)
        out += QStringLiteral("<th>") + html(h) + QStringLiteral("</th>");
    out += QStringLiteral("</tr></thead>") + body.join(QString()) + QStringLiteral("</table>");
    return out;
}

QString total(const Rows& rows)
{
    // The label is escaped, and the number follows as a plain integer from units().
    return QStringLiteral("<p align=\"right\" style=\"font-size:11pt\">") + html(str("送水合计（桶）：")) +
           QString::number(units(rows)) + QStringLiteral("</p>");
}

QString page(const QString& body, double pointSize)
{
    return QStringLiteral("<html><body style=\"font-size:%1pt\">").arg(pointSize) + body +
           QStringLiteral("</body></html>");
}

} // namespace

Printout a4List(const Rows& rows, const QDate& day)
{
    // Built from the date's plain numbers, so month 3 and day 5 print as 3月5日, not 03月05日.
    const QString title = QString::number(day.year()) + str("年") + QString::number(day.month()) + str("月") +
                          QString::number(day.day()) + str("日送水单");
    QStringList body;
    for (int r = 0; r < rows.size(); ++r) {
        // The cell order must match heads below. 客户姓名 goes under 姓名, 数量 under 送水量, 应付货款 under 应收货款
        // and 发货备注 under 备注.
        body << QStringLiteral("<tr>") + cell(html(text(rows, r, "客户姓名"))) +
                    cell(html(wrapGb2312(text(rows, r, "地址")))) + cell(html(wrapGb2312(text(rows, r, "产品名称")))) +
                    cell(html(text(rows, r, "数量")), "right") + cell(html(text(rows, r, "应付货款")), "right") +
                    cell(html(text(rows, r, "收款方式"))) + cell(html(text(rows, r, "发货备注"))) +
                    QStringLiteral("</tr>");
    }
    const QString heads[] = {str("姓名"), str("地址"), str("产品名称"), str("送水量"),
                             str("应收货款"), str("收款方式"), str("备注")};
    const QString content = QStringLiteral("<h2 align=\"center\">") + html(title) + QStringLiteral("</h2>") +
                            table(QStringList(std::begin(heads), std::end(heads)), body) + total(rows);
    // 10-point text on A4. The last field, 12, is the one pos58Notes fills with its margin in
    // millimetres.
    return {title, page(content, 10), kA4, 12};
}

Printout pos58Notes(const Rows& rows)
{
    // One note to a page, all pages as tall as the longest note: a roll
    // printer feeds what the page asks for, and a note must not run onto the
    // next one. A 58 mm printer prints about 48 mm of it: at 7 points the
    // longest label and a wrapped line of 15 Chinese characters fit side by
    // side.
    const double lineMm = 4;
    // The margin is used twice: in the height sum and as the Printout's margin.
    const double marginMm = 4;
    int mostLines = 0;
    QString body;
    for (int r = 0; r < rows.size(); ++r) {
        const QString product = wrapGb2312(text(rows, r, "产品名称"));
        const QString address = wrapGb2312(text(rows, r, "地址"));
        const std::pair<const char*, QString> fields[] = {
            {"姓名：", text(rows, r, "客户姓名")}, {"电话：", text(rows, r, "电话")},
            {"地址：", address},                    {"产品：", product},
            {"桶数：", text(rows, r, "数量")},     {"配送员：", text(rows, r, "配送工")},
        };
        int lines = 0;
        // Every note after the first starts with page-break-before, so each page holds one note.
        QString note = QStringLiteral("<p align=\"center\" style=\"font-size:10pt; font-weight:bold%1\">")
                           .arg(r > 0 ? QStringLiteral("; page-break-before:always") : QString()) +
                       html(str("桶装水配送信息")) + QStringLiteral("</p><table cellspacing=\"0\" cellpadding=\"1\">");
        for (const auto& [label, value] : fields) {
            note += QStringLiteral("<tr><td style=\"white-space:nowrap\">") + html(str(label)) +
                    QStringLiteral("</td><td>") + html(value) + QStringLiteral("</td></tr>");
            // A value counts its newlines plus one, so an address wrapped onto three lines adds 3
            // and an empty value adds 1.
            lines += int(value.count(QLatin1Char('\n'))) + 1;
        }
        body += note + QStringLiteral("</table>");
        mostLines = std::max(mostLines, lines);
    }
    // Worked: six fields with no wrapped value give mostLines 6, so the height is 2·4 + 8 + 4·6 +
    // 4 = 44 mm. One address wrapped to three lines raises the height to 52 mm.
    const double height = 2 * marginMm + 8 + lineMm * mostLines + 4;
    return {str("桶装水配送信息"), page(body, 7), QSizeF(58, height), marginMm};
}

Printout batchDeliveryList(const Rows& rows, const QDate& day, const QString& worker)
{
    QStringList body;
    for (int r = 0; r < rows.size(); ++r) {
        // 序号 counts from 1 in the order of the rows.
        body << QStringLiteral("<tr>") + cell(QString::number(r + 1), "right") + cell(html(text(rows, r, "客户姓名"))) +
                    cell(html(text(rows, r, "电话"))) + cell(html(wrapGb2312(text(rows, r, "地址")))) +
                    cell(html(wrapGb2312(text(rows, r, "产品名称")))) + cell(html(text(rows, r, "数量")), "right") +
                    cell(html(text(rows, r, "收款方式"))) + cell(html(text(rows, r, "应付货款")), "right") +
                    cell(html(text(rows, r, "发货备注"))) + QStringLiteral("</tr>");
    }
    const QString heads[] = {str("序号"),     str("姓名"),     str("电话"),     str("地址"),
                             str("产品名称"), str("送水量"), str("收款方式"), str("应收货款"), str("备注")};
    const QString title = str("送水员发货清单");
    // The day is formatted through fieldText, as a date cell in the rows would be. The worker's
    // name is escaped together with its label.
    const QString content =
        QStringLiteral("<h2 align=\"center\">") + html(title) + QStringLiteral("</h2>") +
        QStringLiteral("<table width=\"100%\"><tr><td>") + html(str("日期：") + fieldText(QVariant(day))) +
        QStringLiteral("</td><td align=\"right\">") + html(str("送水员：") + worker) + QStringLiteral("</td></tr></table>") +
        table(QStringList(std::begin(heads), std::end(heads)), body) + total(rows);
    return {title, page(content, 10), kA4, 12};
}

Outcome exportBoard(const Rows& rows, const QString& path, const std::function<bool(int, int)>& progress)
{
    QStringList header;
    // Column 0 is the id. It is skipped in the header and, through row.mid(1), in every row, so
    // titles and values stay aligned.
    for (int c = 1; c < rows.fields().size(); ++c)
        header << OrderBoard::title(rows.fields().at(c));
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const QVariantList& row : rows.data())
        values << row.mid(1);
    // The progress callback is passed on as given. An empty one is what the header's default
    // supplies.
    return writeTypedSheet(path, str("销售记录"), header, values, progress);
}

} // namespace ts::printing
