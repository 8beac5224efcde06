#pragma once

#include "storage/db.h"

#include <QString>
#include <QStringList>

namespace ts {

// The customer columns that the list and the caller lookup search for a
// typed part of the text anywhere in the value.
const QStringList& customerSearchColumns();

// A column of the search index and the word that names its index on
// PostgreSQL (ix_kehu_<word>_trgm).
struct SearchIndexColumn {
    QString column;
    QString word;
};

// Indexes that let those searches skip the rows that cannot match: a
// trigram full-text table kept in step by triggers on SQLite, trigram GIN
// indexes on PostgreSQL. Safe to run again; a new SQLite index table is
// filled from the rows already there.
void createSearchIndexes(Db& db);
// The same over the given columns, for an upgrade step that names the
// columns as they were at its version.
void createSearchIndexes(Db& db, const QList<SearchIndexColumn>& columns);

// Two-character texts have no trigram, and most Chinese names and many
// street names are two characters: the names and addresses keep every
// two-character part in a table of their own (客户短词), kept in step by
// triggers on both engines, so such a search is an index lookup. Safe to
// run again; a new table is filled from the rows already there.
void createShortTermIndex(Db& db);

// Conditions for `where 1=1 ...` that find typed texts anywhere in customer
// columns with exactly the rows of `column like '%typed%'` under the
// engine's own like (SQLite folds ASCII case, PostgreSQL does not), typed
// %, _ and \ standing for themselves. The index narrows the rows where the
// text is long enough to have trigrams; shorter texts are compared on
// every row, which on SQLite the index could not answer at all.
class ContainsSearch {
public:
    explicit ContainsSearch(Engine engine) : engine_(engine) {}

    // bind names the value (ASCII); an empty typed text adds nothing.
    void add(const QString& column, const QString& bind, const QString& typed);

    // " and …" for the statement's where, and the values to bind with it.
    QString conditions() const;
    Binds binds() const;

    // Typed texts of fewer characters than this are compared row by row,
    // but for a name or an address of exactly kShortTermLength.
    static constexpr int kIndexedLength = 3;
    static constexpr int kShortTermLength = 2;

private:
    Engine engine_;
    QString conditions_;
    QStringList ftsTerms_;
    Binds binds_;
};

} // namespace ts
