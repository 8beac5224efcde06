// Random and damaged text through every reader of typed input: none
// crashes, hangs or gives a value outside its bounds, and what it accepts is
// what the text says.

#include "storage/money.h"
#include "storage/random_text.h"
#include "storage/typed_input.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace ts {
namespace {

// Each random test draws this many inputs, and random.trace() is attached to every failure through
// SCOPED_TRACE.
constexpr int kRounds = 3000;
// Digits mixed with near-number characters (signs, points, exponent letters, comma, space, tab and
// a full-width one), so generated text often almost parses.
constexpr char16_t kNumberish[] = u"0000123456789--..+ e,E\t１";

// Ten-thousandths of a plain decimal text worked out digit by digit, as a
// reference the readers are compared with; nothing when it has more than
// four decimals other than 0 or more digits than 64 bits hold.
std::optional<qint64> referenceUnits(QString t)
{
    t = t.trimmed();
    static const QRegularExpression plain(QStringLiteral("^(-?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = plain.match(t);
    // A blank text, a lone sign or a lone point has no digits and gives nothing.
    if (!m.hasMatch() || m.captured(2).size() + m.captured(3).size() == 0)
        return std::nullopt;
    QString whole = m.captured(2);
    // Leading zeros are dropped so that the 14-digit limit counts significant digits only.
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    QString fraction = m.captured(3);
    // Trailing zeros beyond four decimals are harmless: 1.230000 becomes 1.2300, while 0.00015
    // keeps five digits and gives nothing.
    while (fraction.size() > 4 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // At most 14 whole digits times 10000 stays below 10^18, inside qint64.
    if (fraction.size() > 4 || whole.size() > 14)
        return std::nullopt;
    // Example: 12.5 gives 12 × 10000 + 5000 = 125000 units.
    const qint64 units = (whole.isEmpty() ? 0 : whole.toLongLong()) * 10000
                         + (fraction + QString(4 - fraction.size(), QLatin1Char('0'))).toLongLong();
    return m.captured(1).isEmpty() ? units : -units;
}

TEST(TypedInputRandom, CountsStayInTheirBounds)
{
    test::RandomText random;
    SCOPED_TRACE(random.trace());
    for (int i = 0; i < kRounds; ++i) {
        // least is -1, 0 or 1, and most is either the reader's ceiling or under 1000, so values
        // fall on both sides of each bound.
        const int least = random.below(3) - 1;
        const int most = random.chance(50) ? typed::kMostUnits : random.below(1000);
        const QString text = random.chance(40) ? random.digits(25) : random.text(kNumberish, 25);
        const Typed<int> n = typed::count(text, {QStringLiteral("数量"), least, most});
        // Exactly one of value and message is set.
        ASSERT_NE(n.ok(), !n.message().isEmpty()) << text.toStdString();
        if (n) {
            ASSERT_GE(*n, least) << text.toStdString();
            ASSERT_LE(*n, most) << text.toStdString();
        }
        // Plain digits: accepted exactly when their value is in bounds.
        static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,18}$"));
        // Up to 18 digits always fits qint64, so the value compared here is exact; longer digit
        // runs are skipped.
        if (digits.match(text.trimmed()).hasMatch()) {
            const qint64 value = text.trimmed().toLongLong();
            ASSERT_EQ(n.ok(), value >= least && value <= most) << text.toStdString();
            if (n) {
                ASSERT_EQ(*n, value);
            }
        }
    }
}

TEST(TypedInputRandom, AmountsAreExactlyWhatWasTypedOrRefused)
{
    test::RandomText random;
    SCOPED_TRACE(random.trace());
    for (int i = 0; i < kRounds; ++i) {
        const typed::Sign sign = typed::Sign(random.below(3));
        const Money most = random.chance(50) ? Money::limit() : Money::fromUnits(random.below(1 << 30));
        QString text = random.chance(40) ? random.digits(20) : random.text(kNumberish, 25);
        // Damaging a long decimal text probes near misses of a valid amount.
        if (random.chance(30))
            text = random.damaged(QStringLiteral("%1.%2").arg(random.digits(16), random.digits(6)), kNumberish);
        const Typed<Money> m = typed::amount(text, {QStringLiteral("金额"), sign, most});
        ASSERT_NE(m.ok(), !m.message().isEmpty()) << text.toStdString();
        const std::optional<qint64> reference = referenceUnits(text);
        if (!m) {
            // Refused for a reason the reference sees too, or for its bounds.
            if (reference) {
                const bool outOfBounds = *reference > most.units() || *reference < -most.units()
                                         || (sign == typed::Sign::NotNegative && *reference < 0)
                                         || (sign == typed::Sign::NotPositive && *reference > 0);
                ASSERT_TRUE(outOfBounds) << text.toStdString() << " " << m.message().toStdString();
            }
            continue;
        }
        // Acceptance requires plain ASCII decimal text, so exponents, commas and full-width digits
        // must be refused. The amount must also match the reference unit for unit.
        ASSERT_TRUE(reference.has_value()) << text.toStdString();
        ASSERT_EQ(m->units(), *reference) << text.toStdString();
        ASSERT_LE(*m, most);
        ASSERT_GE(*m, -most);
        if (sign == typed::Sign::NotNegative) {
            ASSERT_GE(*m, Money());
        }
        if (sign == typed::Sign::NotPositive) {
            ASSERT_LE(*m, Money());
        }
        // What the program writes reads back as the same amount.
        Money again;
        // toDecimalString must parse back to the same amount.
        ASSERT_TRUE(Money::parse(m->toDecimalString(), &again));
        ASSERT_EQ(again, *m);
    }
}

TEST(TypedInputRandom, StoredValuesNeverReadAsZeroOrWrapAround)
{
    test::RandomText random;
    SCOPED_TRACE(random.trace());
    for (int i = 0; i < kRounds; ++i) {
        // The mantissa lies in [0.5, 1.5) and the exponent in -20..179, giving magnitudes from
        // below 10^-6 to far past any amount, with either sign.
        const double d = std::ldexp(double(random.below(1 << 30)) / (1 << 30) + 0.5, random.below(200) - 20)
                         * (random.chance(50) ? -1 : 1);
        // Each value is tried as a double, as fixed text with four decimals, and as 17 significant
        // digits, which switches to exponent form for large or tiny values.
        for (const QVariant& stored : {QVariant(d), QVariant(QString::number(d, 'f', 4)), QVariant(QString::number(d, 'g', 17))}) {
            const Money m = Money::fromVariant(stored);
            // Anything of a yuan or more keeps its sign and never becomes 0.
            if (std::fabs(d) >= 1) {
                // Even values too large for Money must not wrap to a negative amount or collapse
                // to 0.
                ASSERT_EQ(m.units() > 0, d > 0) << stored.toString().toStdString();
            }
            if (std::fabs(d) < 1e14) {
                // Below 10^14, the tolerance is a relative 10^-9 plus one unit of rounding.
                ASSERT_LE(std::fabs(m.toDouble() - d), std::fabs(d) * 1e-9 + 0.0001) << stored.toString().toStdString();
            }
        }
    }
}

TEST(TypedInputRandom, TicketRangesAreBoundedBeforeAnyNumberIsMade)
{
    test::RandomText random;
    SCOPED_TRACE(random.trace());
    for (int i = 0; i < kRounds; ++i) {
        const QString prefix = random.text(u"TAB前 ", 6);
        QString from = random.digits(random.chance(20) ? 22 : 6);
        // to is either near from (100 below to 1099 above) or an unrelated 22-digit number.
        QString to = random.chance(50) ? QString::number(from.toLongLong() + random.below(1200) - 100) : random.digits(22);
        if (random.chance(20))
            from = random.damaged(from, kNumberish);
        if (random.chance(20))
            to = random.damaged(to, kNumberish);
        const Typed<QStringList> r = typed::ticketRange(prefix, from, to);
        ASSERT_NE(r.ok(), !r.message().isEmpty()) << from.toStdString() << ".." << to.toStdString();
        if (!r)
            continue;
        ASSERT_LE(r->size(), typed::kMostTickets);
        const QString p = prefix.trimmed();
        // Each accepted number must be the one after the previous, starting at from's value.
        qint64 expected = from.trimmed().toLongLong();
        for (const QString& number : *r) {
            ASSERT_TRUE(number.startsWith(p));
            const QString n = number.mid(p.size());
            // Numbers keep at least from's width, so leading zeros carry over.
            ASSERT_GE(n.size(), from.trimmed().size());
            ASSERT_LE(number.size(), typed::kTicketNumberWidth);
            ASSERT_EQ(n.toLongLong(), expected++) << number.toStdString();
        }
        // A non-empty range ends exactly at to.
        if (!r->isEmpty()) {
            ASSERT_EQ(expected - 1, to.trimmed().toLongLong());
        }
    }
}

TEST(TypedInputRandom, DatesAndTimesAreRealOnes)
{
    test::RandomText random;
    SCOPED_TRACE(random.trace());
    for (int i = 0; i < kRounds; ++i) {
        // Half the texts are year-month-day with years 1850..3049, months 0..13 and days 0..32, so
        // many name impossible dates or years outside 1900..2999.
        QString text = random.chance(50)
                           ? QStringLiteral("%1-%2-%3").arg(1850 + random.below(1200)).arg(random.below(14)).arg(random.below(33))
                           : random.text(u"0123456789-/.: ", 14);
        if (random.chance(30))
            text = random.damaged(text, u"0123456789-/.: ");
        const Typed<QDate> d = typed::date(text, QStringLiteral("日期"));
        ASSERT_NE(d.ok(), !d.message().isEmpty()) << text.toStdString();
        if (d) {
            ASSERT_TRUE(d->isValid());
            ASSERT_GE(d->year(), 1900);
            ASSERT_LE(d->year(), 2999);
        }
        // Time reading gets the same text, and only the validity of an accepted time is checked.
        const Typed<QTime> t = typed::time(text, QStringLiteral("时间"));
        if (t) {
            ASSERT_TRUE(t->isValid()) << text.toStdString();
        }
    }
}

} // namespace
} // namespace ts
