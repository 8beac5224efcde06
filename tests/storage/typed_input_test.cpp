/*
 * Checks the typed parsers against tables of text as a user would type it. Each case gives a rule
 * or label, the text, the value expected when the text is accepted and the exact message expected
 * when it is refused. Every table loop asserts that `ok()` agrees with an empty expected message
 * and that `message()` matches exactly. It dereferences the result only when the result converts
 * to true, so the zero values in refused rows are never read.
 */
#include "storage/typed_input.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

// Lets the tables keep plain `const char*` fields while each comparison is made on the QString the
// parsers take and return.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(TypedInput, Counts)
{
    // A Count built from a label alone. By the cases below it accepts 1 through 99999, and each
    // refusal message is built from the label.
    const typed::Count quantity{u("数量")};
    // Explicit range 0..500 and a custom message. The cases show that the custom message replaces
    // only the not-an-integer message; "501" and "-1" still get range messages made from the label
    // and the bounds.
    const typed::Count returned{u("回收数量"), 0, 500, u("回收数量请填写整数")};
    // The rule is held by reference to the locals above, which outlive the loop that reads the
    // table.
    const struct {
        const typed::Count& rule;
        const char* text;
        int value;  // when accepted
        const char* message;
    } cases[] = {
        {quantity, "1", 1, ""},
        {quantity, " 007 ", 7, ""},
        {quantity, "99999", 99999, ""},
        {quantity, "100000", 0, "数量不能大于99999！！"},
        {quantity, "2147483648", 0, "数量不能大于99999！！"},
        {quantity, "99999999999999999999999999", 0, "数量不能大于99999！！"},
        {quantity, "0", 0, "数量必须是大于0的整数！！"},
        {quantity, "-3", 0, "数量必须是大于0的整数！！"},
        {quantity, "-99999999999999999999999999", 0, "数量必须是大于0的整数！！"},
        {quantity, "", 0, "请填写数量！！"},
        {quantity, "1.5", 0, "数量必须是整数！！"},
        {quantity, "1e2", 0, "数量必须是整数！！"},
        {quantity, "1 2", 0, "数量必须是整数！！"},
        {quantity, "+2", 0, "数量必须是整数！！"},
        {quantity, "２", 0, "数量必须是整数！！"},
        {quantity, "-", 0, "数量必须是整数！！"},
        {returned, "0", 0, ""},
        {returned, "500", 500, ""},
        {returned, "501", 0, "回收数量不能大于500！！"},
        {returned, "-1", 0, "回收数量不能小于0！！"},
        {returned, "x", 0, "回收数量请填写整数"},
    };
    // The table requires several things. Texts too long for int or 64 bits still get the range
    // message of their sign rather than a not-an-integer message. Outer spaces are trimmed, so "
    // 007 " gives 7. "+2", a fullwidth digit, "1e2", "1.5", an inner space and a lone "-" are all
    // refused as non-integers.
    for (const auto& c : cases) {
        const Typed<int> n = typed::count(u(c.text), c.rule);
        // `!*c.message` is true exactly when the expected message is empty, so an accepted case
        // must carry no message and a refused one must carry one.
        EXPECT_EQ(n.ok(), !*c.message) << c.text;
        EXPECT_EQ(n.message(), u(c.message)) << c.text;
        if (n) {
            EXPECT_EQ(*n, c.value) << c.text;
        }
    }
}

TEST(TypedInput, CountSumsAreCheckedAgainstTheColumn)
{
    // The bounds tested are those of a 32-bit int. 2147483647 passes; 4000000000 and -2147483649,
    // one below the int minimum, are refused, the first with the label's sum message.
    EXPECT_EQ(*typed::sumFits(2147483647, u("数量")), 2147483647);
    EXPECT_EQ(typed::sumFits(qint64(2) * 2000000000, u("数量")).message(), u("数量合计超出范围，本次操作没有保存"));
    EXPECT_FALSE(typed::sumFits(-2147483649LL, u("数量")));
}

TEST(TypedInput, Amounts)
{
    // Refuses negatives, is capped at Money::limit(), and replaces only the non-number message.
    // The cases put that limit at 90000000000000 yuan, which is 900000000000000000 units.
    const typed::Amount price{u("单价"), typed::Sign::NotNegative, Money::limit(), u("单价必须是数字！！")};
    // Takes either sign within 1000 yuan both ways. -1000 is accepted as -10000000 units, while
    // ±1000.0001 is refused. The default non-number message includes an example.
    const typed::Amount adjustment{u("金额"), typed::Sign::Any, Money::yuan(1000)};
    // The empty fourth field keeps the default non-number message, and the fifth replaces the sign
    // message, so "30" gets the custom text.
    const typed::Amount expense{u("支出金额"), typed::Sign::NotPositive, Money::limit(), {}, u("支出金额请填写负数")};
    const struct {
        const typed::Amount& rule;
        const char* text;
        // Money's units. The cases show 10000 units per yuan, so "12.5" gives 125000.
        std::int64_t units;  // when accepted
        const char* message;
    } cases[] = {
        {price, "12.5", 125000, ""},
        {price, "0", 0, ""},
        {price, " 12.3456 ", 123456, ""},
        {price, "90000000000000", 900000000000000000, ""},
        {price, "12.34567", 0, "单价最多只能有4位小数！！"},
        {price, "1e2", 0, "单价必须是数字！！"},
        {price, "1,000", 0, "单价必须是数字！！"},
        {price, "1 000", 0, "单价必须是数字！！"},
        {price, "inf", 0, "单价必须是数字！！"},
        {price, "-50", 0, "单价不能是负数！！"},
        {price, "-99999999999999999999", 0, "单价不能是负数！！"},
        {price, "99999999999999", 0, "单价不能大于90000000000000！！"},
        {price, "99999999999999999999999", 0, "单价不能大于90000000000000！！"},
        {price, "", 0, "请填写单价！！"},
        {adjustment, "-1000", -10000000, ""},
        {adjustment, "1000.0001", 0, "金额不能大于1000！！"},
        {adjustment, "-1000.0001", 0, "金额不能小于-1000！！"},
        {adjustment, "abc", 0, "金额必须是数字，例如12.5！！"},
        {expense, "-30", -300000, ""},
        {expense, "0", 0, ""},
        {expense, "30", 0, "支出金额请填写负数"},
    };
    // The table requires the following. A fifth decimal gets its own message. Thousands
    // separators, exponents and "inf" are refused as non-numbers. A 20-digit negative text gets
    // the sign message, and a 23-digit positive one gets the limit message, not a format error.
    for (const auto& c : cases) {
        const Typed<Money> m = typed::amount(u(c.text), c.rule);
        EXPECT_EQ(m.ok(), !*c.message) << c.text;
        EXPECT_EQ(m.message(), u(c.message)) << c.text;
        if (m) {
            EXPECT_EQ(m->units(), c.units) << c.text;
        }
    }
}

// Numbers keep the width of the "from" text by zero padding ("0098".."0101" gives S0100), and
// unpadded ranges grow ("998".."1001"). The prefix is trimmed. A reversed range is accepted as an
// empty list. Values have at most 18 digits, so 19-digit values are refused even though they fit
// in 64 bits.
TEST(TypedInput, TicketRanges)
{
    const struct {
        const char* prefix;
        const char* from;
        const char* to;
        QStringList numbers;
        const char* message;
    } cases[] = {
        {"T", "0001", "0003", {"T0001", "T0002", "T0003"}, ""},
        {"S", "0098", "0101", {"S0098", "S0099", "S0100", "S0101"}, ""},
        {"", "998", "1001", {"998", "999", "1000", "1001"}, ""},
        {" A ", "9", "11", {"A9", "A10", "A11"}, ""},
        {"", "7", "7", {"7"}, ""},
        {"S", "9", "3", {}, ""},
        {"", "999999999999999999", "999999999999999999", {"999999999999999999"}, ""},
        {"", "", "3", {}, "请填写起始号码和结束号码"},
        {"", "1", " ", {}, "请填写起始号码和结束号码"},
        {"", "1a", "3", {}, "起始号码和结束号码只能是数字！！"},
        {"", "-9223372036854775808", "9223372036854775807", {}, "起始号码和结束号码只能是数字！！"},
        {"", "+1", "3", {}, "起始号码和结束号码只能是数字！！"},
        {"", "1", "9223372036854775807", {}, "起始号码和结束号码最多18位数字！！"},
        {"", "9223372036854775806", "9223372036854775807", {}, "起始号码和结束号码最多18位数字！！"},
        {"", "1", "1001", {}, "一次最多添加1000个水票号码，请分几次添加！！"},
        {"", "1", "999999999999999999", {}, "一次最多添加1000个水票号码，请分几次添加！！"},
    };
    for (const auto& c : cases) {
        const Typed<QStringList> r = typed::ticketRange(u(c.prefix), u(c.from), u(c.to));
        EXPECT_EQ(r.ok(), !*c.message) << c.from << ".." << c.to;
        EXPECT_EQ(r.message(), u(c.message)) << c.from << ".." << c.to;
        if (r) {
            EXPECT_EQ(*r, c.numbers) << c.from << ".." << c.to;
        }
    }
    // Together with the "1".."1001" case, this fixes the cap: exactly 1000 numbers pass and 1001
    // do not.
    EXPECT_EQ(typed::ticketRange({}, u("1"), u("1000"))->size(), 1000);
    // The column holds fifty characters, prefix and digits together.
    EXPECT_TRUE(typed::ticketRange(QString(46, QLatin1Char('P')), u("0001"), u("0003")));
    // 47 plus 4 make 51, which is refused.
    EXPECT_EQ(typed::ticketRange(QString(47, QLatin1Char('P')), u("0001"), u("0003")).message(),
              u("前缀和号码合起来不能超过50个字符！！"));
}

TEST(TypedInput, TicketNumbers)
{
    // Outer spaces are trimmed, while an inner space, whitespace alone and 51 characters are
    // refused, each with its own message.
    EXPECT_EQ(*typed::ticketNumber(u(" T0001 ")), u("T0001"));
    EXPECT_EQ(typed::ticketNumber(u(" ")).message(), u("请填写水票号码！！"));
    EXPECT_EQ(typed::ticketNumber(u("T 0001")).message(), u("水票号码不能含有空格！！"));
    EXPECT_EQ(typed::ticketNumber(QString(51, QLatin1Char('7'))).message(), u("水票号码不能超过50个字符！！"));
}

TEST(TypedInput, DatesAndTimes)
{
    const struct {
        const char* text;
        // The loop compares `ok()` with `isValid()`, so a default QDate row expects refusal with
        // the format message.
        QDate date;  // invalid: refused
    } dates[] = {
        {"2026-12-11", QDate(2026, 12, 11)}, {"2026/1/5", QDate(2026, 1, 5)}, {" 2008.01.01 ", QDate(2008, 1, 1)},
        {"2026-02-30", {}},                   {"2026-12/11", {}},           {"26-12-11", {}},
        {"1899-12-31", {}},                   {"3000-01-01", {}},           {"2026-12-11 08:00", {}},
        {"２０２６-12-11", {}},                {"abc", {}},
    };
    // The rows show what is accepted: "-", "/" or "." as separators, but not mixed; a four-digit
    // year; and no time part. Years 1899 and 3000 and fullwidth digits are refused.
    for (const auto& c : dates) {
        const Typed<QDate> d = typed::date(u(c.text), u("购物日期"));
        EXPECT_EQ(d.ok(), c.date.isValid()) << c.text;
        if (d) {
            EXPECT_EQ(*d, c.date) << c.text;
        } else {
            EXPECT_EQ(d.message(), u("购物日期必须是日期，例如2008-01-01！！")) << c.text;
        }
    }
    // Empty text gets the fill-in message, not the format message the loop expects.
    EXPECT_EQ(typed::date(u(""), u("购物日期")).message(), u("请填写购物日期！！"));

    EXPECT_EQ(*typed::time(u("8:05"), u("预约时间")), QTime(8, 5));
    EXPECT_EQ(*typed::time(u("23:59:59"), u("预约时间")), QTime(23, 59, 59));
    // Hours run 0..23, minutes need two digits ("8:5" is refused), seconds run up to 59, and an
    // hour alone is refused.
    for (const char* bad : {"24:00", "8:60", "8", "8:5", "08:05:60", "-1:00"}) {
        EXPECT_EQ(typed::time(u(bad), u("预约时间")).message(), u("预约时间必须是时间，例如08:30！！")) << bad;
    }

    const struct {
        const char* text;
        QDateTime at;  // invalid: refused
    } moments[] = {
        {"2026-12-31 08:30", QDateTime(QDate(2026, 12, 31), QTime(8, 30))},
        {" 2026/1/5   8:05:09 ", QDateTime(QDate(2026, 1, 5), QTime(8, 5, 9))},
        {"2026-12-31", {}},
        {"08:30", {}},
        {"2026-02-30 08:30", {}},
        {"2026-12-31 24:00", {}},
        {"2026-12-31T08:30", {}},
        {"2026-12-31 08:30 pm", {}},
        {"明天上午", {}},
    };
    // The rows show that the date and time are split by whitespace, which may be several spaces. A
    // "T" separator, an am/pm suffix, a date alone or a time alone are refused.
    for (const auto& c : moments) {
        const Typed<QDateTime> t = typed::dateTime(u(c.text), u("发送时间"));
        EXPECT_EQ(t.ok(), c.at.isValid()) << c.text;
        if (t) {
            EXPECT_EQ(*t, c.at) << c.text;
        } else {
            EXPECT_EQ(t.message(), u("发送时间必须是日期和时间，例如2008-01-01 08:30！！")) << c.text;
        }
    }
    // Whitespace alone counts as empty and gets the fill-in message.
    EXPECT_EQ(typed::dateTime(u(" "), u("发送时间")).message(), u("请填写发送时间！！"));
}

} // namespace
} // namespace ts
