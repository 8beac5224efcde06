#pragma once

#include "storage/money.h"
#include "storage/outcome.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <utility>

// What an operator types into a form, read into a value within its bounds
// or refused with the text he is shown. Forms and the logic they call read
// counts, amounts, ticket numbers, dates and times here and nowhere else,
// so that one text is read the same way on every form.
//
//   const Typed<int> n = typed::count(text, {QStringLiteral("购买数量")});
//   if (!n)
//       return n.refusal();
//   use(*n);
namespace ts {

template <class T>
class Typed {
public:
    static Typed of(T value)
    {
        Typed t;
        t.value_ = std::move(value);
        return t;
    }
    static Typed refused(QString message)
    {
        Typed t;
        t.message_ = std::move(message);
        return t;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    const std::optional<T>& value() const { return value_; }
    // Empty when the text was read.
    const QString& message() const { return message_; }
    Outcome refusal() const { return Outcome::refused(message_); }

private:
    std::optional<T> value_;
    QString message_;
};

namespace typed {

// The most units one typed count may carry. A station's single entry (an
// order line, a ticket sale, a delivery into stock) is at most a lorry load,
// a few thousand buckets; five digits leave room for any of them while a
// slip of the finger ("2000000000") is refused. Even 20,000 such counts add
// up within the 32-bit count columns, and sums are taken in 64 bits anyway.
inline constexpr int kMostUnits = 99'999;

// A whole number such as a quantity.
struct Count {
    QString name;             // as the form labels it: "数量", "购买数量"
    int least = 1;            // 0 where nothing is an answer too
    int most = kMostUnits;
    QString notWhole = {};    // the form's own text for what is no whole number
    QString empty = {};       // the form's own text for an empty input
};
// Digits with an optional leading "-"; spaces around them are ignored.
Typed<int> count(const QString& text, const Count& rule);
// Counts summed for a column: in 64 bits, refused with `name` beyond what
// a 32-bit count column holds.
Typed<int> sumFits(qint64 sum, const QString& name);

// Which sign an amount may have.
enum class Sign {
    NotNegative,  // prices, payments, deposits
    Any,          // an adjustment either way
    NotPositive,  // an expense, typed negative
};

// An amount of money in yuan.
struct Amount {
    QString name;                  // "单价", "实付金额"
    Sign sign = Sign::NotNegative;
    Money most = Money::limit();   // in either direction
    QString notNumber = {};        // the form's own text for what is no number
    QString wrongSign = {};        // the form's own text for the wrong sign
    QString empty = {};
};
// Plain decimal text (Money::read): at most four decimals, no exponent, no
// thousands separators; more decimals are refused, never rounded.
Typed<Money> amount(const QString& text, const Amount& rule);

// The most numbers one typed range may give, and the most digits a ticket
// number may have.
inline constexpr int kMostTickets = 1000;
inline constexpr int kMostTicketDigits = 18;
// What a ticket-number column holds.
inline constexpr int kTicketNumberWidth = 50;

// "从" … "到" with "前缀": the prefix followed by every number from `from`
// to `to`. Both are digits only; every number has at least as many digits
// as `from` was typed with, so "0001" … "0003" gives 0001, 0002, 0003 on
// every form that reads a range. None when `to` is below `from`. Bounds are
// checked before a single number is made.
Typed<QStringList> ticketRange(const QString& prefix, const QString& from, const QString& to);
// One ticket number as printed on the ticket, prefix included.
Typed<QString> ticketNumber(const QString& text);

// A calendar day: "2026-12-11", "2026/12/11", "2026.12.11", month and day
// with one digit or two; years 1900 to 2999.
Typed<QDate> date(const QString& text, const QString& name);
// A time of day: "8:05", "08:05:30".
Typed<QTime> time(const QString& text, const QString& name);
// A moment: such a day and such a time with spaces between them
// ("2026-12-31 08:30", "2026/12/31 8:30:15"). Both are needed: a bare day
// would quietly mean midnight.
Typed<QDateTime> dateTime(const QString& text, const QString& name);

} // namespace typed

} // namespace ts
