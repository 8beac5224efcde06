/*
 * Checks the custom report templates. The shipped asset must fill every field it names and size
 * its page by the number of order lines. The format must drop remarks and settings, repeat its
 * line block and leave unknown fields alone. Page widths are clamped, and a template saved as
 * UTF-8 with a BOM or as GB18030 must read the same. Every test fills templates from the fixed
 * order that note() builds.
 */
#include "printing/custom_report.h"
#include "storage/money.h"
#include "support/qt_print.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ts::printing {
namespace {

// Builds an order with every header field set and `lines` product rows. Row i (from 0) has
// quantity i + 2, unit price 10 yuan and amount 10 × (i + 2) yuan, so with three lines the
// products are 产品1 to 产品3.
OrderNote note(int lines)
{
    OrderNote n;
    n.station = {QStringLiteral("清泉水站"), QStringLiteral("88886666"), QStringLiteral("送水到家")};
    n.document = QStringLiteral("202612110007");
    n.worker = QStringLiteral("张三");
    n.customerName = QStringLiteral("王芳");
    n.customerNumber = QStringLiteral("42");
    n.manualCode = QStringLiteral("A07");
    n.phone = QStringLiteral("01062223333");
    // The angle brackets make the address show whether values reach the HTML escaped.
    n.address = QStringLiteral("花园路1号<3单元>");
    n.company = QStringLiteral("澄源科技");
    n.remark = QStringLiteral("下午送");
    n.orderTime = QStringLiteral("2026-12-11 08:30:00");
    n.deliveryTime = QStringLiteral("2026-12-11 09:10:00");
    // 425000 units is the total that the shipped template must show as 42.5.
    n.total = Money::fromUnits(425000);
    n.owedBuckets = 3;
    n.iouUnits = 5;
    n.tickets = 10;
    QList<QVariantList> data;
    for (int i = 0; i < lines; ++i)
        data << QVariantList{i + 1, QStringLiteral("产品%1").arg(i + 1), i + 2, Money::yuan(10).toVariant(),
                             Money::yuan(10 * (i + 2)).toVariant()};
    n.lines = Rows({"id", "产品名称", "数量", "销售单价", "应付货款"}, data);
    return n;
}

// Matches any bracketed field name, so a placeholder left unfilled in the output shows up.
const QRegularExpression kField(QStringLiteral("\\[[^\\]]*\\]"));

TEST(CustomReport, TheShippedTemplateAnswersEveryFieldItAsksFor)
{
    ReportTemplate t;
    QString error;
    ASSERT_TRUE(loadReportTemplate(QStringLiteral(TS_ASSETS "/自定义送水单.frf"), &t, &error));
    for (int lines = 1; lines <= 3; ++lines) {
        const OrderNote n = note(lines);
        const Printout p = customReport(t, n);
        EXPECT_FALSE(p.html.contains(kField)) << kField.match(p.html).captured().toStdString();
        // The address is looked for in escaped form because its < and > must not reach the HTML
        // raw.
        for (const QString& value : {n.station.name, n.document, n.worker, n.customerName, n.customerNumber,
                                     n.manualCode, n.phone, n.company, n.remark, n.orderTime, n.deliveryTime,
                                     n.summary(), QStringLiteral("42.5"), n.address.toHtmlEscaped()})
            EXPECT_TRUE(p.html.contains(value)) << value.toStdString();
        for (int i = 1; i <= lines; ++i)
            EXPECT_TRUE(p.html.contains(QStringLiteral("产品%1").arg(i)));
        // The block repeats once per line and no more: with two lines, 产品3 must be absent.
        EXPECT_FALSE(p.html.contains(QStringLiteral("产品%1").arg(lines + 1)));
        // Tenths of a millimetre: 730 and 200 a line.
        EXPECT_DOUBLE_EQ(p.pageMm.height() * 10, 730 + 200 * lines);
        // 210 mm is the 2100-tenths default width that the shipped template keeps. With one line
        // the height is 730 + 200 = 930 tenths, or 93 mm.
        EXPECT_DOUBLE_EQ(p.pageMm.width(), 210);
    }
}

TEST(CustomReport, TheFormatReadsAsItsRemarksSay)
{
    // text is the template, html is the expected output and width is in tenths of a millimetre.
    struct Case {
        const char* what;
        const char* text;
        const char* html;
        double width;
    };
    // Lines starting with # or @ vanish from the output. CRLF comes out as LF. The block between
    // @明细 and @明细完 repeats per order line with a 1-based [序号], and order fields like [订单号码] inside
    // it are filled each time. A non-numeric width keeps 2100. [产品名称] outside the block stays as
    // written, while [ 送水工 ] is filled despite its spaces.
    const Case cases[] = {
        {"remarks and settings leave nothing", "# 说明\n@纸宽 762\n<p>[客户姓名]</p>\n", "<p>王芳</p>\n", 762},
        {"the repeated part once a line, with its number",
         "<t>\r\n@明细\r\n<r>[序号]:[产品名称]x[数量]@[订单号码]</r>\r\n@明细完\r\n</t>\r\n",
         "<t>\n<r>1:产品1x2@202612110007</r>\n<r>2:产品2x3@202612110007</r>\n</t>\n", 2100},
        {"unknown fields and a bad width stay as written", "@纸宽 宽\n[客户名字] [产品名称] [ 送水工 ]\n",
         "[客户名字] [产品名称] 张三\n", 2100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Printout p = customReport(parseReportTemplate(QString::fromUtf8(c.text)), note(2));
        EXPECT_EQ(p.html, QString::fromUtf8(c.html));
        EXPECT_DOUBLE_EQ(p.pageMm.width() * 10, c.width);
    }
}

// 200 and 12000 are the narrowest and widest widths kept. 199, 12001, infinities, NaN,
// overflowing, negative, fractional and hexadecimal values all fall back to 2100. An empty
// template filled with 1000 lines is then checked to stop at kLongestTenths.
TEST(CustomReport, APageWidthOutsideWhatPaperComesInKeepsA4)
{
    const struct {
        const char* width;
        double tenths;
    } cases[] = {
        {"200", 200},       {"12000", 12000},   {"762", 762},    {"199", 2100},  {"12001", 2100},
        {"inf", 2100},      {"1e308", 2100},    {"99999999999", 2100}, {"-762", 2100}, {"nan", 2100},
        {"762.5", 2100},    {"0x300", 2100},
    };
    for (const auto& c : cases) {
        const ReportTemplate t = parseReportTemplate(QStringLiteral("@纸宽 %1\n<p/>\n").arg(QString::fromUtf8(c.width)));
        EXPECT_DOUBLE_EQ(t.widthTenths, c.tenths) << c.width;
    }
    // However many lines an order has, the page stays one a printer feeds.
    EXPECT_DOUBLE_EQ(customReport(parseReportTemplate({}), note(1000)).pageMm.height(), kLongestTenths / 10.0);
}

// The same template saved as UTF-8 with a BOM and as GB18030 must give identical output. Each pass
// truncates and rewrites the same file.
TEST(CustomReport, ATemplateSavedInTheOldCodePageReadsTheSame)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("<p>送水工：[送水工]</p>\n");
    QStringEncoder gb("GB18030");
    for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), QByteArray(gb.encode(text))}) {
        const QString path = dir.filePath("t.frf");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ReportTemplate t;
        QString error;
        ASSERT_TRUE(loadReportTemplate(path, &t, &error));
        EXPECT_EQ(customReport(t, note(1)).html, QStringLiteral("<p>送水工：张三</p>\n"));
    }
    ReportTemplate t;
    QString error;
    // A missing file fails, and the error message names the full path.
    EXPECT_FALSE(loadReportTemplate(dir.filePath("无.frf"), &t, &error));
    EXPECT_EQ(error, QStringLiteral("找不到报表模板：") + dir.filePath("无.frf"));
}

} // namespace
} // namespace ts::printing
