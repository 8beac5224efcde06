/*
 * Reads text and page geometry out of PDF files by running the poppler-utils tools pdftotext and
 * pdfinfo and parsing their standard output. Text is compared after the same squeezing on both
 * sides. A tool failure is reported as a gtest expectation failure, not an exception, so the
 * caller still gets a result, possibly empty or zero.
 */
#include "support/pdf_reading.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace ts::test {

QString squeezed(const QString& s)
{
    return s.normalized(QString::NormalizationForm_KC).remove(QRegularExpression(QStringLiteral("\\s")));
}

QString pdfText(const QString& path, int page)
{
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // Setting -f and -l to the same page restricts output to that page; 0 or less reads the whole
    // document.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    QProcess p;
    // The output file "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext (poppler-utils) did not run";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    return squeezed(QString::fromUtf8(p.readAllStandardOutput()));
}

PdfInfo pdfInfo(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdfinfo (poppler-utils) did not run";
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    PdfInfo info;
    info.pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out).captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    // pdfinfo reports points, and 25.4/72 converts them to millimetres, so 595.28 x 841.89 pts
    // gives about 210 x 297 mm; a missing match leaves 0.
    info.pageMm = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) * 25.4 / 72;
    return info;
}

void expectAll(const QString& text, const QStringList& wanted)
{
    for (const QString& w : wanted)
        EXPECT_TRUE(text.contains(squeezed(w))) << w.toStdString() << " not in " << text.toStdString();
}

} // namespace ts::test
