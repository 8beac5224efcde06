#include "storage/money.h"

#include <gtest/gtest.h>

#include <limits>

using ts::Money;

TEST(Money, ParsesPlainDecimalTextExactly)
{
    struct Case {
        const char* text;
        Money::Text kind;
        std::int64_t units;
    };
    const Case cases[] = {
        {"12", Money::Text::Amount, 120000},
        {"-3.5", Money::Text::Amount, -35000},
        {" 0.01 ", Money::Text::Amount, 100},
        {".5", Money::Text::Amount, 5000},
        {"5.", Money::Text::Amount, 50000},
        {"1.23450000", Money::Text::Amount, 12345},
        {"90000000000000", Money::Text::Amount, 900000000000000000},
        {"1.23455", Money::Text::TooManyDecimals, 0},
        {"12.34567", Money::Text::TooManyDecimals, 0},
        {"90000000000000.0001", Money::Text::TooLarge, 0},
        {"99999999999999999999999999999", Money::Text::TooLarge, 0},
        {"1e2", Money::Text::NotDecimal, 0},
        {"1,000", Money::Text::NotDecimal, 0},
        {"1 000", Money::Text::NotDecimal, 0},
        {"+5", Money::Text::NotDecimal, 0},
        {"inf", Money::Text::NotDecimal, 0},
        {"nan", Money::Text::NotDecimal, 0},
        {"0x10", Money::Text::NotDecimal, 0},
        {"-", Money::Text::NotDecimal, 0},
        {".", Money::Text::NotDecimal, 0},
        {"", Money::Text::NotDecimal, 0},
        {"1.2.3", Money::Text::NotDecimal, 0},
        {"１２", Money::Text::NotDecimal, 0},
    };
    for (const Case& c : cases) {
        Money m = Money::fromUnits(-1);
        EXPECT_EQ(Money::read(QString::fromUtf8(c.text), &m), c.kind) << c.text;
        EXPECT_EQ(Money::parse(QString::fromUtf8(c.text), &m), c.kind == Money::Text::Amount) << c.text;
        if (c.kind == Money::Text::Amount) {
            EXPECT_EQ(m.units(), c.units) << c.text;
        }
    }
}

TEST(Money, AStoredValueNeverReadsAsZero)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const struct {
        QVariant stored;
        std::int64_t units;
    } cases[] = {
        // PostgreSQL numeric text, exact beyond the program's own limit.
        {QVariant(QString("123456789012345.6789")), 1234567890123456789},
        {QVariant(QString("999999999999999.9999")), most},
        {QVariant(QString("-999999999999999.9999")), -most},
        {QVariant(QString("1.23455")), 12346},
        {QVariant(QString("-1.23455")), -12346},
        {QVariant(QString("1e+20")), most},
        // SQLite doubles and integers.
        {QVariant(1e20), most},
        {QVariant(-1e300), -most},
        {QVariant(std::numeric_limits<double>::infinity()), most},
        {QVariant(9.5e13), 950000000000000000},
        {QVariant(qlonglong(1) << 60), most},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Money::fromVariant(c.stored).units(), c.units) << c.stored.toString().toStdString();
    }
    // Whatever it read as, a sum with it refuses instead of wrapping.
    EXPECT_THROW(Money::fromVariant(QVariant(1e20)) + Money::yuan(1), ts::MoneyOverflow);
    EXPECT_EQ(Money::fromUnits(std::numeric_limits<std::int64_t>::min()).toDecimalString(),
              "-922337203685477.5808");
}

TEST(Money, ReadsEngineValuesAndPrints)
{
    EXPECT_EQ(Money::fromVariant(QVariant(0.1 + 0.2)).toDecimalString(), "0.3000");
    EXPECT_EQ(Money::fromVariant(QVariant(QString("12.3400"))).toDisplayString(), "12.34");
    EXPECT_EQ(Money::fromVariant(QVariant(5)).toDisplayString(), "5");
    EXPECT_EQ(Money::fromVariant(QVariant()).units(), 0);
    EXPECT_EQ(Money::fromUnits(-5000).toDisplayString(), "-0.5");
    EXPECT_EQ(Money::fromUnits(-5).toDecimalString(), "-0.0005");

    Money sum;
    for (int i = 0; i < 100000; ++i)
        sum += Money::fromUnits(100);
    EXPECT_EQ(sum, Money::yuan(1000));
}
