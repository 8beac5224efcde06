#pragma once

#include "storage/money.h"

#include <QDate>
#include <QString>

#include <map>
#include <utility>

namespace ts {

class Db;

// One row of the money ledger 费用登记表: money taken in or paid out outside
// an order line. Every business that moves such money writes it here, and
// the daily checkout sums what is here.
struct LedgerEntry {
    QString name;            // 资金名称: "水票销售", "租桶押金", …
    Money amount;
    QString operatorName;    // 经手人
    QDate day;               // 时间
    bool income = true;      // 资金类型 "收入" or "支出"
    QString entryKind = QStringLiteral("业务生成");  // 录入类型
    QString documentKey;     // 单据编号: the sale key or document number it belongs to
    qint64 orderLineId = 0;  // 开票id: the order line it settles, 0 for none
};

// The rows a business operation wrote for one cause, to be taken back when
// the operation is undone. Rows entered by hand carry no key and are never
// among them.
struct LedgerKey {
    QString documentKey = {};  // 单据编号: a document number or a sale key
    qint64 orderLineId = 0;    // 开票id; 0: every line of the document
    QString name = {};         // 资金名称; empty: every name
};

// Sums of the ledger over a period, the figures every money report starts
// from (the handover slip, the daily checkout, the statistics).
struct LedgerSummary {
    Money income;    // every row of 资金类型 "收入"
    Money expenses;  // every row of 资金类型 "支出": negative
    // Per 资金类型 ("收入"/"支出") and 资金名称.
    std::map<std::pair<QString, QString>, Money> byName;

    Money balance() const { return income + expenses; }
    // The sum of one name; 0 when the period has none.
    Money of(bool income, const QString& name) const;
};

namespace ledger {

QString incomeText();   // "收入"
QString expenseText();  // "支出"
QString handEntryText();  // "手工录入"

// Writes the row inside the caller's transaction (it throws when none is
// open): the ledger row belongs to the operation that moved the money.
// Returns the row's 编号.
qint64 record(Db& db, const LedgerEntry& entry);

// Deletes the business rows of the key inside the caller's transaction and
// gives how many went. A key without document and order line would match
// every row and is a program error (std::invalid_argument).
int remove(Db& db, const LedgerKey& key);

// The business rows of the key taken back for an undone operation (a
// refund, a rebuilt order). Rows of a day not checked out yet are deleted.
// A day already checked out keeps its rows, so that its stored checkout
// still adds up: what they come to (per name, direction and order line) is
// reversed by a row of `today` instead. Inside the caller's transaction;
// how many rows went or were reversed.
int takeBack(Db& db, const LedgerKey& key, const QDate& today, const QString& operatorName);

// What became of a change or deletion of a hand entry.
enum class HandEdit {
    Done,
    NotByHand,  // a business operation wrote the row: only it may undo it
    Gone,       // no such row (another station deleted it)
};

// Hand entries (录入类型 "手工录入") are the only rows an operator may change
// or delete; both need the caller's transaction. A change keeps the row's
// 编号, 录入类型, 单据编号 and 开票id.
HandEdit changeHandEntry(Db& db, qint64 id, const LedgerEntry& entry);
HandEdit removeHandEntry(Db& db, qint64 id);

// Every row of the days from `from` to `to`, both included: 时间 from the
// start of `from` up to, not including, the start of the day after `to`,
// so that a row with a time of day on the last day counts once.
LedgerSummary summarise(Db& db, const QDate& from, const QDate& to);

} // namespace ledger

} // namespace ts
