// Templates as a station may leave them after editing by hand: whatever
// they hold, the page stays within what paper comes in and filling them
// never crashes.

#include "printing/custom_report.h"
#include "storage/money.h"
#include "storage/random_text.h"

#include <gtest/gtest.h>

namespace ts::printing {
namespace {

// Fuzzes parseReportTemplate and customReport over 2000 rounds of random template text drawn from
// the characters of kTemplateText. Some rounds splice in a width line holding an edge value or
// random numeric text, and some damage the text further. Each round checks that the parsed width
// stays between kNarrowestTenths and kWidestTenths. It then fills the template with a random order
// of up to three lines and checks the page is no wider or longer than the limits. The template
// text goes into every failure message.
constexpr char16_t kTemplateText[] = u"@纸宽明细完 \n\r#[]<p>客户姓名序号0123456789.-e";

TEST(CustomReportRandom, AnyTemplateGivesAPageAPrinterFeeds)
{
    test::RandomText random;
    // Every failure then also carries the generator's trace for the round.
    SCOPED_TRACE(random.trace());
    static const QStringList widths{"2100", "762", "inf", "-inf", "nan", "1e308", "99999999999", "0", "-1", "200",
                                    "12000", "12001", "1e2", "2100.5", "", "宽"};
    for (int round = 0; round < 2000; ++round) {
        QString text = random.text(kTemplateText, 60);
        // below(size + 1) lets the width line land anywhere, including after the last character.
        if (random.chance(60))
            text.insert(random.below(int(text.size()) + 1),
                        QStringLiteral("\n@纸宽 ") + (random.chance(70) ? widths.at(random.below(int(widths.size())))
                                                                        : random.text(u"0123456789.e+-", 12))
                            + QLatin1Char('\n'));
        if (random.chance(30))
            text = random.damaged(text, kTemplateText);
        const ReportTemplate t = parseReportTemplate(text);
        ASSERT_GE(t.widthTenths, kNarrowestTenths) << text.toStdString();
        ASSERT_LE(t.widthTenths, kWidestTenths) << text.toStdString();

        OrderNote note;
        QList<QVariantList> data;
        // random.below(4) sets the row count, so an order with no lines is tried too.
        for (int i = random.below(4); i > 0; --i)
            data << QVariantList{i, random.text(kTemplateText, 8), random.below(100), Money::yuan(10).toVariant()};
        note.lines = Rows({"id", "产品名称", "数量", "销售单价"}, data);
        const Printout p = customReport(t, note);
        ASSERT_GT(p.pageMm.width(), 0);
        // The limits are in tenths of a millimetre and the page in millimetres, hence the division
        // by 10.
        ASSERT_LE(p.pageMm.width(), kWidestTenths / 10.0);
        ASSERT_LE(p.pageMm.height(), kLongestTenths / 10.0);
    }
}

} // namespace
} // namespace ts::printing
