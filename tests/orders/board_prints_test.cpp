/*
 * Checks the printouts and the spreadsheet export built from a board of order lines. The print
 * tests pass hand-made Rows to a4List, pos58Notes and batchDeliveryList, then inspect the returned
 * Printout's title, HTML and page size. The export test inserts two order lines into the test
 * database and selects them back as the board. It writes them with exportBoard and reads the file
 * back twice: through readWorksheet for the cell values, and as raw XML parts of the zip archive
 * for the sheet name and number formats.
 */
#include "customers/customer_spreadsheet.h"
#include "orders/board_prints.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <QDate>
#include <QFile>

#include <zip.h>

#include <memory>

namespace ts::printing {
namespace {

using test::addOrderLine;

TEST(BoardPrints, TheA4ListIsTitledWithTheDayWithoutLeadingZeros)
{
    // The cases mix one- and two-digit months and days, so a title built with zero-padded fields
    // would fail the first and third case.
    struct Case {
        QDate day;
        const char* title;
    };
    const Case cases[] = {
        {QDate(2026, 1, 5), "2026年1月5日送水单"},
        {QDate(2026, 12, 11), "2026年12月11日送水单"},
        {QDate(2027, 10, 1), "2027年10月1日送水单"},
    };
    for (const Case& c : cases) {
        // An empty Rows is enough because only the day feeds the title; the title must also appear
        // in the HTML body, not just in the Printout's title field.
        const Printout p = a4List(Rows(), c.day);
        EXPECT_EQ(p.title, QString::fromUtf8(c.title));
        EXPECT_TRUE(p.html.contains(QString::fromUtf8(c.title)));
    }
}

TEST(BoardPrints, TextsOfTheLinesAreHtmlEscaped)
{
    // The first argument names the fields and the second gives one row in that order. The name
    // carries markup and the address an ampersand, so both < and & must come out escaped.
    const Rows rows({"id", "客户姓名", "地址", "产品名称", "数量", "电话", "配送工"},
                    {{1, "<b>王</b>", "A&B", "水", 1, "1", "甲"}});
    // All three printouts get the same row. The batch list's third argument is itself markup, and
    // it must not appear verbatim either.
    for (const Printout& p : {a4List(rows, QDate(2026, 12, 11)), pos58Notes(rows),
                              batchDeliveryList(rows, QDate(2026, 12, 11), "<i>")}) {
        EXPECT_FALSE(p.html.contains("<b>王")) << p.title.toStdString();
        EXPECT_TRUE(p.html.contains("&lt;b&gt;王&lt;/b&gt;")) << p.title.toStdString();
        EXPECT_FALSE(p.html.contains("<i>"));
    }
}

TEST(BoardPrints, EveryPos58NoteFitsItsPageAndALongerNoteMakesTallerPages)
{
    const auto rows = [](const QString& address) {
        return Rows({"id", "客户姓名", "地址", "产品名称", "数量", "电话", "配送工"},
                    {{1, "王芳", "花园路1号", "水", 1, "1", "甲"}, {2, "李强", address, "水", 1, "2", "乙"}});
    };
    const Printout shortNotes = pos58Notes(rows(QStringLiteral("学院路8号")));
    // The long address has to wrap, so the note's page height must grow with the text rather than
    // stay fixed.
    const Printout longNotes = pos58Notes(rows(QString(40, QChar(0x8DEF))));  // three lines of 路
    EXPECT_EQ(shortNotes.pageMm.width(), 58);
    EXPECT_GT(longNotes.pageMm.height(), shortNotes.pageMm.height());
    // Two notes give exactly one break, before the second, so each note has its own page and
    // nothing comes before the first.
    EXPECT_EQ(shortNotes.html.count("page-break-before:always"), 1);
}

class BoardExportTest : public test::DbTest {};

TEST_P(BoardExportTest, TheBoardGoesToASheetOfFiguresDatesAndTextsUnderItsTitles)
{
    // The first line sets an amount in money units, a text phone number and a timestamp. The
    // second sets only a quantity and leaves the rest to the builder's defaults.
    addOrderLine(db(), {{"单据编号", "202612110001"}, {"客户姓名", "王芳"}, {"电话", "01062223333"},
                        {"应付货款", Money::fromUnits(125000).toVariant()}, {"时间", "2026-12-11 08:30:00"}});
    addOrderLine(db(), {{"单据编号", "202612110002"}, {"客户姓名", "李强"}, {"数量", 3}});
    const Rows board = db().select("select * from 产品销售开票 order by id");
    const QString path = dir_.filePath("board.xlsx");
    ASSERT_TRUE(exportBoard(board, path).ok);

    SheetRows sheet;
    QString error;
    ASSERT_TRUE(readWorksheet(path, &sheet, &error)) << error.toStdString();
    // One header row plus one row per order line.
    ASSERT_EQ(sheet.size(), 3);

    // Row 1: every field after the id, under the title the board gives it.
    const QHash<QString, QString> titles{{"时间", "订水时间"}, {"数量", "订水数"}, {"已发数量", "已发数"},
                                         {"回桶数量", "回桶数"}, {"销售单价", "单价"}};
    // The header drops the id column and renames only the fields listed in titles; every other
    // field keeps its database name.
    QVariantList header;
    for (const QString& f : board.fields().mid(1))
        header << titles.value(f, f);
    EXPECT_EQ(sheet[0], header);

    // Sheet columns sit one left of the board's because the id column was dropped, hence the minus
    // one.
    const auto cell = [&](int row, const char* field) {
        return sheet[row].value(board.column(QString::fromUtf8(field)) - 1);
    };
    // The document number and phone stay text, so their leading digits, including a leading zero,
    // survive.
    EXPECT_EQ(cell(1, "单据编号"), QVariant(QStringLiteral("202612110001")));
    EXPECT_EQ(cell(1, "电话"), QVariant(QStringLiteral("01062223333")));
    // Figures a spreadsheet can sum, dates it can sort, yes/no in words.
    EXPECT_EQ(cell(1, "应付货款"), QVariant(12.5));
    EXPECT_EQ(cell(1, "时间"), QVariant(QDate(2026, 12, 11)));
    EXPECT_EQ(cell(2, "客户姓名"), QVariant(QStringLiteral("李强")));
    // As a spreadsheet number the quantity reads back as the double 3.0, not the integer 3.
    EXPECT_EQ(cell(2, "数量"), QVariant(3.0));
    // The second line never set 发货完毕; the sheet shows it as the word 否, not as a boolean.
    EXPECT_EQ(cell(2, "发货完毕"), QVariant(QStringLiteral("否")));

    int err = 0;
    // zip_discard closes the read-only archive without writing, and the unique_ptr closes it even
    // when an ASSERT returns early.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err),
                                                           &zip_discard);
    ASSERT_TRUE(archive);
    zip_file_t* f = zip_fopen(archive.get(), "xl/workbook.xml", 0);
    ASSERT_TRUE(f);
    // The buffer is sized up front, then shrunk to the byte count zip_fread reports.
    QByteArray workbook(1 << 16, '\0');
    workbook.resize(qsizetype(zip_fread(f, workbook.data(), zip_uint64_t(workbook.size()))));
    zip_fclose(f);
    // readWorksheet yields only cell values, so the sheet's name is read from the workbook part
    // directly.
    EXPECT_TRUE(workbook.contains("name=\"销售记录\"")) << workbook.constData();
    // The order time keeps its time of day in its format.
    zip_file_t* styles = zip_fopen(archive.get(), "xl/styles.xml", 0);
    ASSERT_TRUE(styles);
    QByteArray styleXml(1 << 16, '\0');
    styleXml.resize(qsizetype(zip_fread(styles, styleXml.data(), zip_uint64_t(styleXml.size()))));
    zip_fclose(styles);
    // Compared as a QDate, the cell loses its time, so the time of day is checked in the styles
    // part's number format.
    EXPECT_TRUE(styleXml.contains("yyyy-mm-dd hh:mm:ss")) << styleXml.constData();
}

TS_BOTH_ENGINES(BoardExportTest);

} // namespace
} // namespace ts::printing
