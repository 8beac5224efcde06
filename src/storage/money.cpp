#include "storage/money.h"

#include <cmath>
#include <limits>

namespace ts {

namespace {

// Products of two amounts need more than 64 bits before they are scaled back.
__extension__ typedef __int128 Wide;

// Amounts beyond a hundred trillion yuan are no station's and would not
// survive the money columns; the limit keeps every sum of such values in range.
constexpr Wide kLimit = Wide(900'000'000'000'000) * Money::kScale / 10;

constexpr std::int64_t kMost64 = std::numeric_limits<std::int64_t>::max();

// A plain decimal text as ten-thousandths, rounded half away from zero at
// the fourth decimal. Digits beyond 20 in the whole part only make it huge:
// the scan stays linear and never overflows, however long the text.
struct Decimal {
    bool plain = false;
    bool negative = false;
    bool huge = false;           // more whole digits than any amount has
    bool moreDecimals = false;   // a digit other than 0 after the fourth decimal
    Wide units = 0;              // rounded; meaningless when huge
};

bool asciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

Decimal scanDecimal(QStringView t)
{
    Decimal d;
    t = t.trimmed();
    qsizetype i = 0;
    if (i < t.size() && t.at(i) == QLatin1Char('-')) {
        d.negative = true;
        ++i;
    }
    Wide whole = 0;
    int significant = 0;
    qsizetype wholeDigits = 0;
    for (; i < t.size() && asciiDigit(t.at(i)); ++i, ++wholeDigits) {
        const int v = t.at(i).unicode() - '0';
        if (significant == 0 && v == 0)
            continue;
        if (++significant > 20)
            d.huge = true;
        else
            whole = whole * 10 + v;
    }
    Wide fraction = 0;
    qsizetype fractionDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        for (++i; i < t.size() && asciiDigit(t.at(i)); ++i, ++fractionDigits) {
            const int v = t.at(i).unicode() - '0';
            if (fractionDigits < 4)
                fraction = fraction * 10 + v;
            else if (v != 0)
                d.moreDecimals = true;
            if (fractionDigits == 4)
                roundUp = v >= 5;
        }
    }
    if (i != t.size() || wholeDigits + fractionDigits == 0)
        return d;
    d.plain = true;
    for (qsizetype k = fractionDigits; k < 4; ++k)
        fraction *= 10;
    d.units = whole * Money::kScale + fraction + (roundUp ? 1 : 0);
    if (d.negative)
        d.units = -d.units;
    return d;
}

Money saturated(Wide units)
{
    if (units > kMost64)
        return Money::fromUnits(kMost64);
    if (units < -kMost64)
        return Money::fromUnits(-kMost64);
    return Money::fromUnits(std::int64_t(units));
}

Money fromDouble(double d)
{
    if (std::isnan(d))
        return {};
    const double units = d * double(Money::kScale);
    // 2^63 is exactly representable; anything at or beyond it is saturated.
    if (units >= 9223372036854775808.0)
        return Money::fromUnits(kMost64);
    if (units <= -9223372036854775808.0)
        return Money::fromUnits(-kMost64);
    return saturated(Wide(std::llround(units)));
}

} // namespace

Money::Text Money::read(QStringView text, Money* out)
{
    const Decimal d = scanDecimal(text);
    if (!d.plain)
        return Text::NotDecimal;
    if (d.moreDecimals)
        return Text::TooManyDecimals;
    if (d.huge || d.units > kLimit || d.units < -kLimit)
        return Text::TooLarge;
    *out = fromUnits(std::int64_t(d.units));
    return Text::Amount;
}

bool Money::parse(const QString& text, Money* out)
{
    return read(text, out) == Text::Amount;
}

Money Money::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return saturated(Wide(v.toLongLong()) * kScale);
    case QMetaType::ULongLong:
        return saturated(Wide(v.toULongLong()) * kScale);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    default: {
        // Numeric text from the engine: exact, any scale, rounded to ours.
        const Decimal d = scanDecimal(v.toString());
        if (d.plain)
            return d.huge ? Money::fromUnits(d.negative ? -kMost64 : kMost64) : saturated(d.units);
        // An engine's own rendering of a double ("1e+20").
        bool ok = false;
        const double x = v.toString().trimmed().toDouble(&ok);
        return ok ? fromDouble(x) : Money();
    }
    }
}

namespace {

std::optional<Money> fitted(Wide units)
{
    if (units > kLimit || units < -kLimit)
        return std::nullopt;
    return Money::fromUnits(std::int64_t(units));
}

} // namespace

MoneyOverflow::MoneyOverflow() : std::overflow_error("金额超出范围，本次操作没有保存") {}

Money Money::limit()
{
    return fromUnits(std::int64_t(kLimit));
}

Money Money::operator+(Money o) const
{
    const auto r = fitted(Wide(units_) + o.units_);
    if (!r)
        throw MoneyOverflow();
    return *r;
}

Money Money::operator-(Money o) const
{
    const auto r = fitted(Wide(units_) - o.units_);
    if (!r)
        throw MoneyOverflow();
    return *r;
}

Money Money::operator*(std::int64_t n) const
{
    const auto r = times(n);
    if (!r)
        throw MoneyOverflow();
    return *r;
}

std::optional<Money> Money::times(std::int64_t quantity) const
{
    return fitted(Wide(units_) * quantity);
}

std::optional<Money> Money::timesRate(Money rate) const
{
    const Wide product = Wide(units_) * rate.units();
    // Back to ten-thousandths, half away from zero.
    const Wide half = kScale / 2;
    const Wide q = product >= 0 ? (product + half) / kScale : -((-product + half) / kScale);
    return fitted(q);
}

QString Money::toDecimalString() const
{
    // Unsigned, so that even the most negative 64-bit value prints.
    const std::uint64_t a = units_ < 0 ? 0 - std::uint64_t(units_) : std::uint64_t(units_);
    return QStringLiteral("%1%2.%3")
        .arg(units_ < 0 ? QStringLiteral("-") : QString())
        .arg(a / std::uint64_t(kScale))
        .arg(a % std::uint64_t(kScale), 4, 10, QLatin1Char('0'));
}

QString Money::toDisplayString() const
{
    QString s = toDecimalString();
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

void registerMoneyConversions()
{
    // Grids and forms read values with QVariant::toString(); a money value
    // must read as its amount there, not as an empty text.
    static const bool done = [] {
        QMetaType::registerConverter<Money, QString>(&Money::toDisplayString);
        QMetaType::registerConverter<Money, double>(&Money::toDouble);
        return true;
    }();
    (void)done;
}

} // namespace ts
