#pragma once

#include "books/ledger.h"
#include "storage/outcome.h"
#include "storage/typed_input.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace ts {

class Db;

// Income and expenses the operator enters by hand (其他收入登记, 其他支出登记):
// ledger rows of 录入类型 "手工录入". Income is typed positive, expenses
// negative, so that a plain sum over the ledger is the balance.
class HandEntries {
public:
    explicit HandEntries(Db& db) : db_(db) {}

    // What the entry form holds when "确定" is pressed.
    struct Entry {
        bool income = true;
        QString name;     // the input labelled "资金类型", stored as 资金名称
        QString amount;   // 金额 as typed
        QString handler;  // 经手人
        QDate day;        // 时间
    };

    // The entry's checks in the form's order, and the row it would write.
    static Typed<LedgerEntry> read(const Entry& e);
    // A new row; "费用录入完毕！！".
    Outcome add(const Entry& e);
    // The row `id` with the entry's values; "费用修改完毕！！". A row that a
    // business operation wrote, or that another station deleted meanwhile,
    // is refused and left alone.
    Outcome change(qint64 id, const Entry& e);
    // Deletes the row `id` (a hand entry only).
    Outcome remove(qint64 id);
    // The row as the form shows it; none when no row has the id.
    std::optional<Entry> load(qint64 id);
    // The handlers the form offers: every delivery worker.
    QStringList handlers();

    // 修改 on a row of the query: refused unless the row is a hand entry.
    static Outcome checkChangeable(const QString& entryKind);

    static QString addedText();
    static QString changedText();
    static QString notChangeableText();
    static QString notRemovableText();
    static QString goneText();

private:
    Db& db_;
};

} // namespace ts
