#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace ts {

// An amount of yuan kept exactly in ten-thousandths, the precision of the
// money columns. Doubles never hold a balance here: a sum of many small
// amounts must come out to the fen.
class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths) { Money m; m.units_ = tenThousandths; return m; }
    static constexpr Money yuan(std::int64_t whole) { return fromUnits(whole * kScale); }

    // How a text reads as an amount. Only plain decimal text is an amount:
    // digits with one optional "." and a leading "-", spaces around it but
    // none inside; no exponent, no thousands separators. Nothing is rounded.
    enum class Text { Amount, NotDecimal, TooManyDecimals, TooLarge };
    static Text read(QStringView text, Money* out);
    // "12", "-3.5", "0.0100", ".5": true with the exact amount; false for
    // anything read() does not take as an amount. What an operator types
    // goes through storage/typed_input.h, which says why a text is refused.
    static bool parse(const QString& text, Money* out);
    // Reads a value as the database hands it back: a decimal string (PostgreSQL
    // numeric), a double or integer (SQLite) or null (read as 0). A stored
    // value beyond what 64 bits of ten-thousandths hold reads as the largest
    // amount of its sign, never as 0: any sum with it then refuses.
    static Money fromVariant(const QVariant& v);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / kScale; }
    // Always four decimals: "12.3400". Exact, for storing and binding.
    QString toDecimalString() const;
    // Shortest form for people: "12.34", "5", "-0.5".
    QString toDisplayString() const;
    // The value to bind for a money parameter: exact on both engines.
    QVariant toVariant() const { return QVariant::fromValue(*this); }

    // Sums and differences beyond the range of the money columns throw
    // MoneyOverflow instead of wrapping around into a wrong balance.
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    constexpr Money operator-() const { return fromUnits(-units_); }
    Money operator*(std::int64_t n) const;
    // Amount × quantity, and amount × rate (a rate such as 0.85 kept to four
    // decimals like an amount), rounded half away from zero to the fourth
    // decimal. Empty when the result does not fit: a caller refuses the
    // operation rather than store a wrapped-around amount.
    std::optional<Money> times(std::int64_t quantity) const;
    std::optional<Money> timesRate(Money rate) const;
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // The largest amount the program keeps, in either direction.
    static Money limit();
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return units_ == 0; }

private:
    std::int64_t units_ = 0;
};

// An amount that left the range the money columns hold. Its text is for
// the operator.
class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow();
};

// Lets a QVariant holding Money convert to its text and to double. Called
// when a connection opens, before any row is read.
void registerMoneyConversions();

} // namespace ts

Q_DECLARE_METATYPE(ts::Money)
