#pragma once

#include "storage/money.h"
#include "storage/outcome.h"
#include "storage/rows.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace ts {

class Db;

// One figure of a day's checkout: what the screen calls it, the 结帐总表
// column that keeps it, and its value, an amount or a count.
struct CheckoutFigure {
    QString caption;  // "总收入："
    QString column;   // 总收入
    bool isMoney = true;
    QString unit;     // "元", "桶" or "张"
    Money amount;
    qint64 count = 0;

    // As the checkout screens show it, without the unit.
    QString text() const;
};

// The day's figures, money first ("现金情况"), then the counts
// ("产品、空桶、水票数量"), in the order the screens show them.
struct CheckoutFigures {
    QDate day;
    QList<CheckoutFigure> figures;

    // The figure kept in a column; a column that is no figure is a program
    // error (std::out_of_range).
    const CheckoutFigure& of(const QString& column) const;
    Money amount(const QString& column) const { return of(column).amount; }
    qint64 count(const QString& column) const { return of(column).count; }
};

// 今日结帐 and 结帐情况查询: the day's money and counts worked out, stored once
// per date with the stock as it stands, looked at and deleted again.
class Checkout {
public:
    explicit Checkout(Db& db) : db_(db) {}

    // Every period is the whole day: from its midnight up to, not including,
    // the next midnight, so that a row of 23:59:59 counts and one of the
    // next midnight does not.
    CheckoutFigures figures(const QDate& day);

    // Whether the date has a stored checkout.
    bool exists(const QDate& day);

    struct Stored {
        Outcome outcome;
        CheckoutFigures figures;  // as stored
        bool replaced = false;    // an earlier checkout of the date went
    };
    // Stores the date's figures, worked out again inside the transaction
    // (the screen may show older ones), with the stock and empty-bucket
    // stock as they stand now, all at once. A date already stored is
    // replaced, snapshots included, only when `replace` says the operator
    // agreed; otherwise nothing is written and the answer says why — the
    // case of another station having checked out the date since this one
    // looked. "结帐完毕！" when done.
    Stored store(const QDate& day, bool replace, const QDateTime& at);

    // Deletes the date's checkout and both its snapshots at once. Refused
    // when there is none (another station deleted it meanwhile).
    Outcome remove(const QDate& day);

    // What 结帐情况查询 shows for a date: the stored row (empty when none),
    // the two snapshots, and the day's deliveries, card prepayments and
    // stock receipts by product.
    Rows stored(const QDate& day);
    Rows stockSnapshot(const QDate& day);
    Rows emptyStockSnapshot(const QDate& day);
    Rows deliveries(const QDate& day);
    Rows prepayments(const QDate& day);
    Rows receipts(const QDate& day);

    // The figures of a stored row, in the screen's order.
    static CheckoutFigures fromStored(const Rows& row);

    static QString doneMessage();        // "结帐完毕！"
    static QString replaceQuestion();    // "今日结帐数据已经存在，是否覆盖？"
    static QString removeQuestion();     // "确实要删除结帐数据吗？"
    static QString storedElsewhere();    // another station stored the date meanwhile
    static QString nothingStored();      // no checkout for the date

private:
    Db& db_;
};

} // namespace ts
