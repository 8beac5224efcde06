// Damaged and made-up spreadsheets through the reader of the customer
// import: it refuses them or reads them within a sheet's bounds, and never
// crashes or reserves memory for rows nobody wrote.

#include "customers/customer_spreadsheet.h"
#include "storage/random_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>

namespace ts {
namespace {

// The largest row and column counts a worksheet can have. Column 16384 is XFD, the last in-range
// reference in refs below.
constexpr int kMostRows = 1'048'576;
constexpr int kMostColumns = 16'384;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    // Returns an empty array when the file cannot be opened. The caller asserts that it is not
    // empty.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A zip of the given parts, as an .xlsx is one.
void writeZip(const QString& path, const QList<std::pair<const char*, QByteArray>>& parts)
{
    // The old archive is removed first, and ZIP_TRUNCATE also starts from an empty archive, so no
    // part of an earlier round survives.
    QFile::remove(path);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : parts) {
        // With freep 0, libzip does not take ownership of the bytes and reads them only at
        // zip_close. The parts list outlives that call.
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(z, name, src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

void expectWithinASheet(const SheetRows& rows)
{
    // The reader's output must stay within one sheet's limits, however absurd the row numbers and
    // references were.
    ASSERT_LE(rows.size(), kMostRows);
    for (const QVariantList& r : rows) {
        ASSERT_LE(r.size(), kMostColumns);
    }
}

// A worksheet made of cells of every kind, with row numbers, references,
// styles and values from the plausible to the absurd.
QByteArray randomSheet(test::RandomText& random)
{
    // Alongside ordinary numbers: the last valid row, one past it, the largest int, negative,
    // zero, non-numeric and empty.
    static const QList<QByteArray> rowNumbers{"1", "2", "3", "1048576", "1048577", "2147483647", "-5", "0", "x", ""};
    static const QList<QByteArray> refs{"A1", "B2", "M3", "XFD1", "XFE1", "ZZZZZZZZZZZZ1", "AAAAAAAAAAAAAAAAAAAAAAA7",
                                        "1", "", "a9", "\xe7\x94\xb2"};
    static const QList<QByteArray> types{"s", "str", "inlineStr", "n", "b", "e", "", "d"};
    static const QList<QByteArray> values{"0", "1", "-1", "3.5", "46357", "1e308", "-1e308", "inf", "nan", "2958466",
                                          "99999999999999999999", "abc", "", "2147483648", "-2147483649"};
    QByteArray xml = "<?xml version=\"1.0\"?><worksheet><sheetData>";
    // Up to 7 rows of up to 5 cells. 20% of cells have no reference and must be placed by
    // position.
    for (int r = random.below(8); r > 0; --r) {
        xml += "<row r=\"" + rowNumbers.at(random.below(int(rowNumbers.size()))) + "\">";
        for (int c = random.below(6); c > 0; --c) {
            xml += "<c";
            if (random.chance(80))
                xml += " r=\"" + refs.at(random.below(int(refs.size()))) + "\"";
            // Style indices run from −1 to 4. The stylesheet has four xf entries, indices 0 to 3,
            // so −1 and 4 point outside it.
            xml += " t=\"" + types.at(random.below(int(types.size()))) + "\" s=\"" + QByteArray::number(random.below(6) - 1)
                   + "\"><v>" + values.at(random.below(int(values.size()))) + "</v></c>";
        }
        xml += "</row>";
    }
    xml += "</sheetData></worksheet>";
    // In 30% of rounds the whole worksheet XML is damaged after it is built.
    return random.chance(30) ? random.damaged(xml) : xml;
}

TEST(CustomerSpreadsheetRandom, MadeUpXlsxPartsReadWithinASheet)
{
    test::RandomText random;
    SCOPED_TRACE(random.trace());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("客户.xlsx"));
    // The last xf carries a format id too large for 32 bits.
    const QByteArray styles =
        "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"99999999999\"/></cellXfs>"
        "</styleSheet>";
    // Two shared strings: one plain, and one made of two runs.
    const QByteArray strings = "<sst><si><t>张三</t></si><si><r><t>花园</t></r><r><t>路</t></r></si></sst>";
    for (int round = 0; round < 100; ++round) {
        // Only the worksheet is always present. Shared strings and styles appear in 70% of rounds,
        // sometimes damaged, and the workbook in 50%. No relationships part is ever written, so
        // the workbook's rId9 resolves to nothing.
        QList<std::pair<const char*, QByteArray>> parts{{"xl/worksheets/sheet1.xml", randomSheet(random)}};
        if (random.chance(70))
            parts.append({"xl/sharedStrings.xml", random.chance(20) ? random.damaged(strings) : strings});
        if (random.chance(70))
            parts.append({"xl/styles.xml", random.chance(20) ? random.damaged(styles) : styles});
        if (random.chance(50))
            parts.append({"xl/workbook.xml", random.chance(50) ? QByteArray("<workbook><sheets><sheet r:id=\"rId9\"/></sheets></workbook>")
                                                               : random.bytes(40)});
        writeZip(path, parts);
        SheetRows rows;
        QString error;
        // The reader either returns rows within the sheet limits or returns false with a non-empty
        // error. Either way the round must not crash.
        if (readWorksheet(path, &rows, &error))
            expectWithinASheet(rows);
        else {
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST(CustomerSpreadsheetRandom, DamagedFilesAreRefusedOrReadWithinASheet)
{
    test::RandomText random;
    SCOPED_TRACE(random.trace());
    QTemporaryDir dir;
    const QByteArray xlsx = readFile(QStringLiteral(TS_ASSETS "/客户模板.xlsx"));
    ASSERT_FALSE(xlsx.isEmpty());
    const QString path = dir.filePath(QStringLiteral("坏.xlsx"));
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        // Four kinds of file in equal shares: the real template with damage, a zip signature
        // followed by noise, the older format's signature followed by noise, and pure noise.
        switch (random.below(4)) {
        case 0:
            bytes = random.damaged(xlsx);
            break;
        case 1:
            bytes = "PK" + random.bytes(600);
            break;
        case 2:
            // The signature of the older binary format, then anything.
            bytes = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + random.bytes(2000);
            break;
        default:
            bytes = random.bytes(600);
            break;
        }
        writeFile(path, bytes);
        SheetRows rows;
        QString error;
        if (readWorksheet(path, &rows, &error))
            expectWithinASheet(rows);
        else {
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

} // namespace
} // namespace ts
