/*
 * Turns dates and date-times into fixed-width database text and back. When the year fits in four
 * digits, the digits are written straight into a string sized in advance; otherwise Qt's formatter
 * is used. parseDateText accepts loosely separated text, and dateText routes a variant of any date
 * type through it or the formatters. A value at midnight comes out as a date alone.
 */
#include "storage/dates.h"

#include <QLocale>
#include <QRegularExpression>

namespace ts {

namespace {

// Every dated value read from the database is written out as text here, a
// few hundred for a page of a list: the digits are put down directly, which
// the general formatter took twenty times as long for.
void putDigits(QChar*& out, int value, int width)
{
    // Fills from the right: value 7 with width 2 gives "07". Digits beyond the width are dropped,
    // so callers pass only values that fit.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(char16_t(u'0' + value % 10));
        value /= 10;
    }
    out += width;
}

// A negative or five-digit year would not fit putDigits' four places.
bool fourDigitYear(const QDate& d)
{
    return d.year() >= 0 && d.year() <= 9999;
}

void putDate(QChar*& out, const QDate& d)
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    putDigits(out, y, 4);
    *out++ = QLatin1Char('-');
    putDigits(out, m, 2);
    *out++ = QLatin1Char('-');
    putDigits(out, day, 2);
}

} // namespace

QString dbDate(const QDate& d)
{
    if (!d.isValid() || !fourDigitYear(d))
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    // Ten characters, "yyyy-MM-dd". putDate writes every one, so no fill is needed.
    QString text(10, Qt::Uninitialized);
    QChar* out = text.data();
    putDate(out, d);
    return text;
}

QString dbDateTime(const QDateTime& t)
{
    if (!t.isValid() || !fourDigitYear(t.date()))
        return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QTime time = t.time();
    // Nineteen characters: ten for the date, a space, then eight for "hh:mm:ss".
    QString text(19, Qt::Uninitialized);
    QChar* out = text.data();
    putDate(out, t.date());
    *out++ = QLatin1Char(' ');
    putDigits(out, time.hour(), 2);
    *out++ = QLatin1Char(':');
    putDigits(out, time.minute(), 2);
    *out++ = QLatin1Char(':');
    putDigits(out, time.second(), 2);
    return text;
}

QDateTime parseDateText(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // An absent time group captures empty text, and toInt gives 0 for it, so a date alone becomes
    // midnight.
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

QString dateText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    QDateTime t;
    if (v.metaType().id() == QMetaType::QDateTime)
        t = v.toDateTime();
    else if (v.metaType().id() == QMetaType::QDate)
        t = QDateTime(v.toDate(), QTime(0, 0));
    else
        t = parseDateText(v.toString());
    // Text that is no date is kept as it was.
    if (!t.isValid())
        return v.toString();
    return t.time() == QTime(0, 0) ? dbDate(t.date()) : dbDateTime(t);
}

QString systemDateSeparator()
{
    // Today's short date shows the separator; "-" serves when neither separator appears.
    const QString shortDate = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    if (shortDate.contains(QLatin1Char('-')))
        return QStringLiteral("-");
    if (shortDate.contains(QLatin1Char('/')))
        return QStringLiteral("/");
    return QStringLiteral("-");
}

} // namespace ts
