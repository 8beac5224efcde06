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

// The columns of the short-term table, by the number its 列 holds.
const QStringList& shortTermColumns()
{
    static const QStringList columns{QStringLiteral("客户姓名"), QStringLiteral("联系地址")};
    return columns;
}

// Every position a two-character part of a stored text may start at; a
// name or an address is a line, far shorter.
constexpr int kMostPositions = 4096;

// SQLite's like and lower() fold ASCII letters only: the table and the
// lookup fold the same way.
QString asciiLower(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return out;
}

void createSqliteShortTerms(Db& db)
{
    const bool exists = !db.scalar(QStringLiteral("select 1 from sqlite_master where name='客户短词'")).isNull();
    // Without a rowid: the key is all there is, so the table is no bigger
    // than an index of it.
    db.exec(QStringLiteral("create table if not exists 客户短词 (词 text not null, 列 integer not null, 客户id integer not null, "
                           "primary key (词, 列, 客户id)) without rowid"));
    db.exec(QStringLiteral("create table if not exists 短词位置 (n integer primary key)"));
    if (db.scalar(QStringLiteral("select count(*) from 短词位置")).toInt() < kMostPositions)
        db.exec(QStringLiteral("insert or ignore into 短词位置 (n) with recursive p(n) as (select 1 union all select n+1 from p "
                               "where n<%1) select n from p")
                    .arg(kMostPositions));
    // The parts of one row's column, as the triggers and the filling write them.
    auto parts = [](const QString& row, int column) {
        const QString c = shortTermColumns().at(column);
        return QStringLiteral("select distinct lower(substr(%1.%2,p.n,2)),%3,%1.id from 短词位置 p where p.n<length(%1.%2)")
            .arg(row, c)
            .arg(column);
    };
    QString insertNew, deleteOld;
    for (int c = 0; c < shortTermColumns().size(); ++c) {
        insertNew += QStringLiteral("insert or ignore into 客户短词 (词,列,客户id) %1;").arg(parts(QStringLiteral("new"), c));
        deleteOld += QStringLiteral("delete from 客户短词 where 列=%1 and 客户id=old.id and 词 in "
                                    "(select lower(substr(old.%2,p.n,2)) from 短词位置 p where p.n<length(old.%2));")
                         .arg(c)
                         .arg(shortTermColumns().at(c));
    }
    db.exec(QStringLiteral("create trigger if not exists kehu_short_ai after insert on 客户资料 begin %1 end").arg(insertNew));
    db.exec(QStringLiteral("create trigger if not exists kehu_short_ad after delete on 客户资料 begin %1 end").arg(deleteOld));
    db.exec(QStringLiteral("create trigger if not exists kehu_short_au after update of %1 on 客户资料 begin %2 %3 end")
                .arg(shortTermColumns().join(QLatin1Char(',')), deleteOld, insertNew));
    if (!exists) {
        for (int c = 0; c < shortTermColumns().size(); ++c)
            // Row by row of the customers (a cross join keeps SQLite to that
            // order), each over the positions its text has.
            db.exec(QStringLiteral("insert or ignore into 客户短词 (词,列,客户id) ")
                    + parts(QStringLiteral("k"), c)
                          .replace(QStringLiteral("select distinct"), QStringLiteral("select"))
                          .replace(QStringLiteral("from 短词位置 p"), QStringLiteral("from 客户资料 k cross join 短词位置 p")));
    }
}

void createPostgresShortTerms(Db& db)
{
    const bool exists = !db.scalar(QStringLiteral("select to_regclass('客户短词')")).isNull();
    db.exec(QStringLiteral("create table if not exists 客户短词 (词 text not null, 列 integer not null, 客户id integer not null, "
                           "primary key (词, 列, 客户id))"));
    db.exec(QStringLiteral("create index if not exists ix_short_customer on 客户短词 (客户id)"));
    // The parts of one row's columns; `from` joins what the row comes from.
    auto ofRow = [](const QString& row, const QString& from) {
        QStringList parts;
        for (int c = 0; c < shortTermColumns().size(); ++c) {
            const QString column = row + QLatin1Char('.') + shortTermColumns().at(c);
            parts << QStringLiteral("select substr(%1,n,2),%2,%3.id from %4generate_series(1,length(%1)-1) n")
                         .arg(column, QString::number(c), row, from);
        }
        return parts.join(QStringLiteral(" union "));
    };
    db.exec(QStringLiteral("create or replace function kehu_short_sync() returns trigger language plpgsql as $$ "
                           "begin "
                           "if tg_op in ('UPDATE','DELETE') then delete from 客户短词 where 客户id=old.id; end if; "
                           "if tg_op in ('INSERT','UPDATE') then "
                           "insert into 客户短词 (词,列,客户id) %1 on conflict do nothing; end if; "
                           "return null; end $$")
                .arg(ofRow(QStringLiteral("new"), QString())));
    if (db.scalar(QStringLiteral("select 1 from pg_trigger where tgname='kehu_short_sync'")).isNull())
        db.exec(QStringLiteral("create trigger kehu_short_sync after insert or delete or update of %1 on 客户资料 "
                               "for each row execute function kehu_short_sync()")
                    .arg(shortTermColumns().join(QLatin1Char(','))));
    if (!exists) {
        db.exec(QStringLiteral("insert into 客户短词 (词,列,客户id) ") + ofRow(QStringLiteral("k"), QStringLiteral("客户资料 k, "))
                + QStringLiteral(" on conflict do nothing"));
        // The planner learns at once how few rows a part finds.
        db.exec(QStringLiteral("analyze 客户短词"));
    }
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

void createShortTermIndex(Db& db)
{
    if (db.engine() == Engine::Sqlite)
        createSqliteShortTerms(db);
    else
        createPostgresShortTerms(db);
}

void ContainsSearch::add(const QString& column, const QString& bind, const QString& typed)
{
    if (typed.isEmpty())
        return;
    const int shortColumn = int(shortTermColumns().indexOf(column));
    if (shortColumn >= 0 && characters(typed) == kShortTermLength) {
        // The table may hold more than like finds (SQLite folds case in
        // both); the like below keeps only like's own rows.
        const QString term = bind + QStringLiteral("_term");
        binds_.insert(term, engine_ == Engine::Sqlite ? asciiLower(typed) : typed);
        conditions_ += QStringLiteral(" and id in (select 客户id from 客户短词 where 词=:%1 and 列=%2)").arg(term).arg(shortColumn);
    }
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
