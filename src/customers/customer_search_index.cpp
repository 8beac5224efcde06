#include "customers/customer_search_index.h"

namespace ts {

namespace {

// The statements that write the index table spell its name out, so that
// reading the source tells whose table they write.
const QString kFtsTable = QStringLiteral("kehu_fts");

int characters(const QString& s)
{
    return int(s.toUcs4().size());
}

QString ftsPhrase(const QString& typed)
{
    QString t = typed;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

void createSqliteIndex(Db& db, const QList<SearchIndexColumn>& columns)
{
    const bool exists = !db.scalar(QStringLiteral("select 1 from sqlite_master where name=:n"),
                                   {{QStringLiteral("n"), kFtsTable}})
                             .isNull();
    QStringList names, newCols, oldCols;
    for (const SearchIndexColumn& c : columns) {
        names << c.column;
        newCols << QStringLiteral("new.") + c.column;
        oldCols << QStringLiteral("old.") + c.column;
    }
    const QString cols = names.join(QLatin1Char(','));
    // External content: the words live once, in 客户资料; the index holds
    // only trigrams and is told of every change by the triggers below.
    db.exec(QStringLiteral("create virtual table if not exists kehu_fts using fts5(%1, content='客户资料', "
                           "content_rowid='id', tokenize='trigram')")
                .arg(cols));
    const QString insertNew = QStringLiteral("insert into kehu_fts(rowid,%1) values (new.id,%2);")
                                  .arg(cols, newCols.join(QLatin1Char(',')));
    const QString deleteOld = QStringLiteral("insert into kehu_fts(kehu_fts,rowid,%1) values ('delete',old.id,%2);")
                                  .arg(cols, oldCols.join(QLatin1Char(',')));
    db.exec(QStringLiteral("create trigger if not exists kehu_fts_ai after insert on 客户资料 begin %1 end")
                .arg(insertNew));
    db.exec(QStringLiteral("create trigger if not exists kehu_fts_ad after delete on 客户资料 begin %1 end")
                .arg(deleteOld));
    db.exec(QStringLiteral("create trigger if not exists kehu_fts_au after update of %1 on 客户资料 begin %2 %3 end")
                .arg(cols, deleteOld, insertNew));
    if (!exists)
        db.exec(QStringLiteral("insert into kehu_fts(kehu_fts) values ('rebuild')"));
}

void createPostgresIndexes(Db& db, const QList<SearchIndexColumn>& columns)
{
    // pg_trgm is a trusted extension: the owner of the database may add it.
    db.exec(QStringLiteral("create extension if not exists pg_trgm"));
    for (const SearchIndexColumn& c : columns)
        db.exec(QStringLiteral("create index if not exists ix_kehu_%1_trgm on 客户资料 using gin (%2 gin_trgm_ops)")
                    .arg(c.word, c.column));
}

const QList<SearchIndexColumn>& searchIndexColumns()
{
    static const QList<SearchIndexColumn> columns{{QStringLiteral("客户姓名"), QStringLiteral("name")},
                                                  {QStringLiteral("联系电话"), QStringLiteral("phone")},
                                                  {QStringLiteral("手工编码"), QStringLiteral("code")},
                                                  {QStringLiteral("联系地址"), QStringLiteral("address")}};
    return columns;
}

} // namespace

const QStringList& customerSearchColumns()
{
    static const QStringList columns = [] {
        QStringList names;
        for (const SearchIndexColumn& c : searchIndexColumns())
            names << c.column;
        return names;
    }();
    return columns;
}

void createSearchIndexes(Db& db)
{
    createSearchIndexes(db, searchIndexColumns());
}

void createSearchIndexes(Db& db, const QList<SearchIndexColumn>& columns)
{
    if (db.engine() == Engine::Sqlite)
        createSqliteIndex(db, columns);
    else
        createPostgresIndexes(db, columns);
}

void ContainsSearch::add(const QString& column, const QString& bind, const QString& typed)
{
    if (typed.isEmpty())
        return;
    const bool indexed = customerSearchColumns().contains(column) && characters(typed) >= kIndexedLength;
    binds_.insert(bind, containsPattern(typed));
    // The trigram table folds case beyond ASCII, so it may find more than
    // like does; the like that follows keeps only like's own rows. Shorter
    // texts are left to the like alone: the trigram table would find no row
    // at all. PostgreSQL needs no such help: the like itself is what its
    // trigram index answers, and for a text without a trigram its planner
    // reads the table instead of the whole index.
    if (engine_ == Engine::Sqlite && indexed)
        ftsTerms_ << column + QStringLiteral(" : ") + ftsPhrase(typed);
    conditions_ += QStringLiteral(" and ") + column + QStringLiteral(" like :") + bind + QLatin1String(kLikeEscape);
}

Binds ContainsSearch::binds() const
{
    Binds b = binds_;
    if (!ftsTerms_.isEmpty())
        b.insert(QStringLiteral("ftsquery"), ftsTerms_.join(QStringLiteral(" AND ")));
    return b;
}

QString ContainsSearch::conditions() const
{
    if (ftsTerms_.isEmpty())
        return conditions_;
    return QStringLiteral(" and id in (select rowid from %1 where %1 match :ftsquery)").arg(kFtsTable) + conditions_;
}

} // namespace ts
