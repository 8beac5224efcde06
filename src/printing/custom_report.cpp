/*
 * Reads a station's report template, splits it into head, repeated detail and foot text, and fills
 * its bracketed fields from an order to make a printout. Reading tries UTF-8 after dropping any
 * byte-order mark and falls back to GB18030. Saving writes UTF-8 through QSaveFile, so the next
 * read takes the UTF-8 path. parseReportTemplate() turns the text into a ReportTemplate that
 * customReport() can fill any number of times. customReport() answers head and foot fields from
 * the order's variables and the detail fields once per order line.
 */
#include "printing/custom_report.h"

#include "printing/slip_text.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace ts::printing {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Fills "[name]" fields; `answer` gives the text for a name, or nothing for
// a name it does not know.
template <class Answer>
QString fill(const QString& part, const Answer& answer)
{
    // A name may not contain brackets, angle brackets or a newline, so a bracket pair that spans
    // an HTML tag or a line break is left alone; the pattern is compiled only once, on the first
    // call.
    static const QRegularExpression field(QStringLiteral("\\[([^\\[\\]<>\\n]+)\\]"));
    QString out;
    qsizetype from = 0;
    for (auto it = field.globalMatch(part); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += part.mid(from, m.capturedStart() - from);
        // The name is trimmed first, so "[ 客户姓名 ]" is looked up as "客户姓名".
        const std::optional<QString> value = answer(m.captured(1).trimmed());
        // An answered value goes through html() before it is inserted; an unanswered match is
        // copied back unchanged, brackets included, so it shows on the preview.
        out += value ? html(*value) : m.captured(0);
        from = m.capturedEnd();
    }
    return out + part.mid(from);
}

} // namespace

ReportTemplate parseReportTemplate(const QString& text)
{
    ReportTemplate t;
    enum { Head, Detail, Foot } part = Head;
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text that ends in a newline would otherwise give an empty last line and an extra blank line
    // at the end of the last part.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the end of the last line
    for (QString line : lines) {
        // Files saved with CRLF line ends would keep a stray '\r' on every line.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString bare = line.trimmed();
        if (bare.startsWith(QLatin1Char('#')))
            continue;
        if (bare.startsWith(QLatin1Char('@'))) {
            // The directive is the first space-separated word after '@' and the value is
            // everything after it; for example "@纸宽 1500" gives "纸宽" and "1500".
            const QString directive = bare.mid(1).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
            const QString value = bare.mid(1).section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty);
            bool ok = false;
            // A width that does not parse or is not positive is ignored, and the width stays at
            // 2100. Any other unknown directive is dropped without notice.
            if (directive == str("纸宽") && value.toDouble(&ok) > 0 && ok)
                t.widthTenths = value.toDouble();
            else if (directive == str("明细"))
                part = Detail;
            else if (directive == str("明细完"))
                part = Foot;
            continue;
        }
        // Lines are stored untrimmed, so indentation inside the HTML is kept. A second "@明细"
        // switches back and appends to the same detail text.
        QString& into = part == Head ? t.head : part == Detail ? t.detail : t.foot;
        into += line + QLatin1Char('\n');
    }
    return t;
}

bool readReportTemplateText(const QString& path, QString* text, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = str("找不到报表模板：") + path;
        return false;
    }
    QByteArray bytes = f.readAll();
    // A UTF-8 byte-order mark is dropped so that it does not become the first character of the
    // head.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.mid(3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    *text = utf8.decode(bytes);
    // Any decoding error makes the whole file be decoded again as GB18030, not only the faulty
    // part.
    if (utf8.hasError()) {
        QStringDecoder gb("GB18030");
        *text = gb.decode(bytes);
    }
    return true;
}

bool saveReportTemplateText(const QString& path, const QString& text, QString* error)
{
    // Written whole or not at all: a template cut off half-way would spoil
    // every slip printed after it.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
        *error = str("报表模板没有保存：") + f.errorString();
        return false;
    }
    return true;
}

bool loadReportTemplate(const QString& path, ReportTemplate* out, QString* error)
{
    QString text;
    if (!readReportTemplateText(path, &text, error))
        return false;
    *out = parseReportTemplate(text);
    return true;
}

Printout customReport(const ReportTemplate& report, const OrderNote& note)
{
    QHash<QString, QString> variables;
    // If two variables share a name, the later one wins in the hash.
    for (const auto& [name, value] : reportVariables(note))
        variables.insert(name, value);
    auto variable = [&](const QString& name) -> std::optional<QString> {
        const auto it = variables.constFind(name);
        return it == variables.cend() ? std::nullopt : std::optional(*it);
    };

    QString body = fill(report.head, variable);
    // The detail text is filled once per order line, with r as that line's row.
    for (int r = 0; r < note.lines.size(); ++r) {
        body += fill(report.detail, [&](const QString& name) -> std::optional<QString> {
            // "[序号]" is answered first, counting from 1; then a column of the line; then the
            // order's variables.
            if (name == str("序号"))
                return QString::number(r + 1);
            const int column = note.lines.column(name);
            if (column >= 0)
                return fieldText(note.lines.value(r, column));
            return variable(name);
        });
    }
    body += fill(report.foot, variable);

    // Three lines give 730 + 600 = 1330 tenths. Because the printout grows to its content,
    // render() lengthens the page further when the text needs more.
    const double height = tenthsToMm(730 + 200 * note.lines.size());
    return {str("自定义送水单"), body, QSizeF(tenthsToMm(report.widthTenths), height), 5, true};
}

} // namespace ts::printing
