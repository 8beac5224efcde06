#include "prepaid/ticket_sheet.h"

#include "printing/slip_text.h"

#include <algorithm>

namespace ts::printing {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString ticket(const TicketSheet& s, const QString& number)
{
    // The title's wide spacing is part of the ticket's look; HTML would fold it.
    QString title = str("水       票").toHtmlEscaped();
    title.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    const auto line = [](const char* label, const QString& value) {
        return QStringLiteral("<p style=\"margin-top:3pt\">") + html(str(label)) + html(value) + QStringLiteral("</p>");
    };
    return QStringLiteral("<p align=\"center\" style=\"font-size:16pt; font-weight:bold; margin-bottom:4pt\">") + title +
           QStringLiteral("</p>") + line("商品名称：", s.product) + line("号码：", number) +
           line("单价：", s.unitPrice) +
           QStringLiteral("<p style=\"margin-top:6pt; font-size:9pt\">") +
           html(s.stationName + str("欢迎新老客户光临，电话") + s.stationPhone) + QStringLiteral("</p>") +
           QStringLiteral("<p align=\"right\" style=\"margin-top:3pt\">") + html(str("盖章有效")) +
           QStringLiteral("</p>");
}

} // namespace

Printout ticketSheet(const TicketSheet& s)
{
    // Each page is a table of its own, so that a ticket is never cut by the
    // end of a page: the rows of one page always fit on it. Each ticket is a
    // framed table of its own inside its cell, so the page has no frame.
    const auto framed = [&s](const QString& number) {
        return QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"8\" "
                              "style=\"border-style:solid; border-color:#000\"><tr><td>") +
               ticket(s, number) + QStringLiteral("</td></tr></table>");
    };
    QString body;
    for (qsizetype first = 0; first < s.numbers.size(); first += kTicketsPerPage) {
        body += QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"6\"%1>")
                    .arg(first > 0 ? QStringLiteral(" style=\"page-break-before:always\"") : QString());
        const qsizetype end = std::min(first + kTicketsPerPage, s.numbers.size());
        for (qsizetype i = first; i < end; i += 2) {
            body += QStringLiteral("<tr><td width=\"50%\">") + framed(s.numbers.at(i)) +
                    QStringLiteral("</td><td width=\"50%\">");
            if (i + 1 < end)
                body += framed(s.numbers.at(i + 1));
            body += QStringLiteral("</td></tr>");
        }
        body += QStringLiteral("</table>");
    }
    const QString html = QStringLiteral("<html><body style=\"font-size:11pt\">") + body + QStringLiteral("</body></html>");
    return {str("水票"), html, QSizeF(210, 297), 10};
}

} // namespace ts::printing
