/*
 * Turns text an operator typed into counts, amounts, water-ticket numbers and ranges, dates, times
 * and date-times, each returned as Typed<T>, which holds either the value or a refusal message.
 * Every reader trims the text and refuses empty input with a fill-in message built from the field
 * name, unless the rule supplies its own. It then checks the form and finally the range. Amounts
 * get their parsing from Money::read; this file only maps its verdicts and the rule's sign and
 * bound to messages. Counts use readWhole, which reads digits into 64 bits and never overflows.
 */
#include "storage/typed_input.h"

#include <QRegularExpression>

#include <limits>

namespace ts::typed {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A message of the rule's own wins when it is not empty.
QString either(const QString& own, const QString& general)
{
    return own.isEmpty() ? general : own;
}

bool asciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(QStringView t)
{
    // Empty text is not digits, so a lone "-" is refused as not whole.
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!asciiDigit(c))
            return false;
    return true;
}

// Digits read into 64 bits; more significant digits than any count has
// only mark the text as huge, so a long text costs one pass and no overflow.
struct Whole {
    bool ok = false;
    bool negative = false;
    bool huge = false;
    qint64 value = 0;
};

// Returns ok only for an optional leading "-" followed by at least one ASCII digit. For example,
// "-000123" gives negative, value -123 and not huge.
Whole readWhole(QStringView t)
{
    Whole w;
    qsizetype i = 0;
    if (i < t.size() && t.at(i) == QLatin1Char('-')) {
        w.negative = true;
        ++i;
    }
    if (!allDigits(t.mid(i)))
        return w;
    w.ok = true;
    int significant = 0;
    for (; i < t.size(); ++i) {
        const int v = t.at(i).unicode() - '0';
        // Leading zeros are skipped and not counted, so "0000000000000000000005" reads as 5, not
        // as huge.
        if (significant == 0 && v == 0)
            continue;
        // Eighteen digits stay below 10^18, which is under the int64 maximum, so the multiply-add
        // never overflows. A nineteenth digit stops the loop with huge set.
        if (++significant > 18) {
            w.huge = true;
            break;
        }
        w.value = w.value * 10 + v;
    }
    if (w.negative)
        w.value = -w.value;
    return w;
}

} // namespace

Typed<int> count(const QString& text, const Count& rule)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Typed<int>::refused(either(rule.empty, str("请填写") + rule.name + str("！！")));
    const Whole w = readWhole(t);
    if (!w.ok)
        return Typed<int>::refused(either(rule.notWhole, rule.name + str("必须是整数！！")));
    // A huge negative number lies below any least and a huge positive one never does. For example,
    // with least 1, "0" gives 0 < 1 and the message for greater than 0; with least -5, "-6" is
    // refused as less than -5.
    if (w.negative ? (w.huge || w.value < rule.least) : (!w.huge && w.value < rule.least)) {
        if (rule.least == 1)
            return Typed<int>::refused(rule.name + str("必须是大于0的整数！！"));
        return Typed<int>::refused(rule.name + str("不能小于%1！！").arg(rule.least));
    }
    // A huge negative number was already refused above, so huge here means positive and beyond any
    // most.
    if (w.huge || w.value > rule.most)
        return Typed<int>::refused(rule.name + str("不能大于%1！！").arg(rule.most));
    return Typed<int>::of(int(w.value));
}

Typed<int> sumFits(qint64 sum, const QString& name)
{
    // The 64-bit sum is compared before it is narrowed, so a total past int's range is refused
    // rather than wrapped.
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min())
        return Typed<int>::refused(name + str("合计超出范围，本次操作没有保存"));
    return Typed<int>::of(int(sum));
}

Typed<Money> amount(const QString& text, const Amount& rule)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Typed<Money>::refused(either(rule.empty, str("请填写") + rule.name + str("！！")));
    Money m;
    const Money::Text kind = Money::read(t, &m);
    if (kind == Money::Text::NotDecimal)
        return Typed<Money>::refused(either(rule.notNumber, rule.name + str("必须是数字，例如12.5！！")));
    if (kind == Money::Text::TooManyDecimals)
        return Typed<Money>::refused(rule.name + str("最多只能有4位小数！！"));
    // A text too large for the money columns is still told its bound, not
    // that it is no number.
    const bool tooLarge = kind == Money::Text::TooLarge;
    // For TooLarge, m is not used; the sign comes from the trimmed text's first character. Zero
    // counts as neither negative nor positive and passes either sign rule.
    const bool negative = tooLarge ? t.startsWith(QLatin1Char('-')) : m < Money();
    const bool positive = tooLarge ? !negative : m > Money();
    if (rule.sign == Sign::NotNegative && negative)
        return Typed<Money>::refused(either(rule.wrongSign, rule.name + str("不能是负数！！")));
    if (rule.sign == Sign::NotPositive && positive)
        return Typed<Money>::refused(either(rule.wrongSign, rule.name + str("请填写负数！！")));
    // The bound is symmetric. For example, with most 10000, "12000" and "-12000" are both refused,
    // while "-10000" is accepted.
    if (positive && (tooLarge || m > rule.most))
        return Typed<Money>::refused(rule.name + str("不能大于%1！！").arg(rule.most.toDisplayString()));
    if (negative && (tooLarge || m < -rule.most))
        return Typed<Money>::refused(rule.name + str("不能小于-%1！！").arg(rule.most.toDisplayString()));
    return Typed<Money>::of(m);
}

Typed<QStringList> ticketRange(const QString& prefix, const QString& from, const QString& to)
{
    const QString a = from.trimmed();
    const QString z = to.trimmed();
    const QString p = prefix.trimmed();
    if (a.isEmpty() || z.isEmpty())
        return Typed<QStringList>::refused(str("请填写起始号码和结束号码"));
    if (!allDigits(a) || !allDigits(z))
        return Typed<QStringList>::refused(str("起始号码和结束号码只能是数字！！"));
    if (a.size() > kMostTicketDigits || z.size() > kMostTicketDigits)
        return Typed<QStringList>::refused(str("起始号码和结束号码最多%1位数字！！").arg(kMostTicketDigits));
    if (p.size() + std::max(a.size(), z.size()) > kTicketNumberWidth)
        return Typed<QStringList>::refused(str("前缀和号码合起来不能超过%1个字符！！").arg(kTicketNumberWidth));
    // Eighteen digits stay below 10^18: no sum or difference here overflows.
    const qint64 first = a.toLongLong();
    const qint64 last = z.toLongLong();
    // A range that runs backwards gives an empty list, not a refusal.
    if (last < first)
        return Typed<QStringList>::of({});
    // The count is last - first + 1, so it can be at most kMostTickets. For example, 1 to
    // kMostTickets passes.
    if (last - first >= kMostTickets)
        return Typed<QStringList>::refused(str("一次最多添加%1个水票号码，请分几次添加！！").arg(kMostTickets));
    QStringList numbers;
    numbers.reserve(qsizetype(last - first + 1));
    // Numbers are zero-padded to the length of the start text and grow past it when needed. For
    // example, prefix "A" with 0098 to 0101 gives A0098, A0099, A0100, A0101.
    const int width = int(a.size());
    for (qint64 n = first; n <= last; ++n)
        numbers << p + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    return Typed<QStringList>::of(numbers);
}

Typed<QString> ticketNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Typed<QString>::refused(str("请填写水票号码！！"));
    // The length is checked before the characters. Whitespace, control and format characters all
    // get the same one refusal.
    if (t.size() > kTicketNumberWidth)
        return Typed<QString>::refused(str("水票号码不能超过%1个字符！！").arg(kTicketNumberWidth));
    for (QChar c : t)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return Typed<QString>::refused(str("水票号码不能含有空格！！"));
    return Typed<QString>::of(t);
}

Typed<QDate> date(const QString& text, const QString& name)
{
    const QString refusal = name + str("必须是日期，例如2008-01-01！！");
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Typed<QDate>::refused(str("请填写") + name + str("！！"));
    // Anchored and short: the pattern never sees a long text.
    static const QRegularExpression re(QStringLiteral("^([0-9]{4})([-/.])([0-9]{1,2})\\2([0-9]{1,2})$"));
    // The length guard lets only texts of up to 10 characters reach the pattern. The backreference
    // requires the same separator twice: "2008/1/5" passes, while "2008-01/05" is refused.
    const QRegularExpressionMatch m = t.size() <= 10 ? re.match(t) : QRegularExpressionMatch();
    if (!m.hasMatch())
        return Typed<QDate>::refused(refusal);
    // QDate rejects days that do not exist, such as 2008-02-30. Years must also lie within 1900 to
    // 2999.
    const QDate d(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (!d.isValid() || d.year() < 1900 || d.year() > 2999)
        return Typed<QDate>::refused(refusal);
    return Typed<QDate>::of(d);
}

Typed<QTime> time(const QString& text, const QString& name)
{
    const QString refusal = name + str("必须是时间，例如08:30！！");
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Typed<QTime>::refused(str("请填写") + name + str("！！"));
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?$"));
    // Up to 8 characters are accepted, such as "8:30" or "08:30:15". Missing seconds capture as
    // empty and read as 0. QTime refuses values such as "24:00" or "12:60".
    const QRegularExpressionMatch m = t.size() <= 8 ? re.match(t) : QRegularExpressionMatch();
    if (!m.hasMatch())
        return Typed<QTime>::refused(refusal);
    const QTime v(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!v.isValid())
        return Typed<QTime>::refused(refusal);
    return Typed<QTime>::of(v);
}

Typed<QDateTime> dateTime(const QString& text, const QString& name)
{
    const QString refusal = name + str("必须是日期和时间，例如2008-01-01 08:30！！");
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Typed<QDateTime>::refused(str("请填写") + name + str("！！"));
    // Runs of spaces between the two halves are allowed. Any refusal by date() or time() is
    // replaced with the single date-time message, so the operator sees the expected whole form.
    const QStringList parts = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return Typed<QDateTime>::refused(refusal);
    const Typed<QDate> day = date(parts[0], name);
    const Typed<QTime> at = time(parts[1], name);
    if (!day || !at)
        return Typed<QDateTime>::refused(refusal);
    return Typed<QDateTime>::of(QDateTime(*day, *at));
}

} // namespace ts::typed
