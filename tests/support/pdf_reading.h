#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

namespace ts::test {

// Text compared without the spaces and line ends that pdftotext puts between
// table cells and characters, in the compatibility form (NFKC): the CJK
// fonts draw 水, 月, 日 and a few more with the glyph of the matching Kangxi
// radical, which is what the PDF then gives back for them.
QString squeezed(const QString& s);

// What a reader finds in the PDF, squeezed; `page` 0 for every page.
QString pdfText(const QString& path, int page = 0);

struct PdfInfo {
    int pages = 0;
    QSizeF pageMm;
};
PdfInfo pdfInfo(const QString& path);

// Each of `wanted` is somewhere in the squeezed `text`.
void expectAll(const QString& text, const QStringList& wanted);

} // namespace ts::test
