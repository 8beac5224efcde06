/*
 * Checks that a database written by the earliest build, once opened the way the program opens it,
 * ends with the same schema as a newly created one, on both SQLite and PostgreSQL. For SQLite the
 * committed fixture file is copied in. For PostgreSQL the fixture's tables and indexes are
 * replayed on a fresh database with their types rewritten. Both databases are then read into text
 * lines by engine-specific catalog queries, and the two ordered lists are compared whole. On a
 * mismatch the lines found on only one side are printed.
 */
#include "app/startup.h"
#include "storage/db.h"
#include "storage/schema.h"
#include "storage/schema_version.h"
#include "support/test_db.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <set>

using namespace ts;

namespace {

// Collapses whitespace runs and lowercases, so statements that differ only in layout or letter
// case compare equal. For example, "CREATE  TABLE\n T" becomes "create table t".
QString squeezed(QString sql)
{
    return sql.simplified().toLower();
}

// What SQLite's catalog says of the schema, one line per table, column,
// index and trigger, in a fixed order.
QStringList sqliteCatalog(Db& db)
{
    QStringList lines;
    const Rows objects = db.select(QStringLiteral("select type, name, tbl_name, sql from sqlite_master "
                                                  "where type in ('table', 'trigger') order by type, name"));
    for (int i = 0; i < objects.size(); ++i) {
        const QString type = objects.value(i, 0).toString();
        const QString name = objects.value(i, 1).toString();
        const QString sql = objects.value(i, 3).toString();
        if (type == QStringLiteral("trigger")) {
            lines << QStringLiteral("trigger %1 on %2: %3").arg(name, objects.value(i, 2).toString(), squeezed(sql));
            continue;
        }
        // A virtual table's columns and options live in its statement only.
        lines << (sql.startsWith(QStringLiteral("CREATE VIRTUAL"), Qt::CaseInsensitive)
                      ? QStringLiteral("table %1: %2").arg(name, squeezed(sql))
                      : QStringLiteral("table %1").arg(name));
        // Ordering by cid keeps declared column order. A column appended by an upgrade therefore
        // differs from the same column declared in the middle of a new table.
        const Rows columns = db.select(QStringLiteral("select name, type, \"notnull\", dflt_value, pk, hidden "
                                                      "from pragma_table_xinfo(:t) order by cid"),
                                       {{QStringLiteral("t"), name}});
        for (int c = 0; c < columns.size(); ++c)
            lines << QStringLiteral("column %1.%2 %3 notnull=%4 default=%5 pk=%6 hidden=%7")
                         .arg(name, columns.value(c, 0).toString(), columns.value(c, 1).toString().toLower(),
                              columns.value(c, 2).toString(), columns.value(c, 3).toString(),
                              columns.value(c, 4).toString(), columns.value(c, 5).toString());
        const Rows indexes = db.select(QStringLiteral("select name, \"unique\", origin, partial from pragma_index_list(:t) "
                                                      "order by name"),
                                       {{QStringLiteral("t"), name}});
        for (int x = 0; x < indexes.size(); ++x) {
            const QString index = indexes.value(x, 0).toString();
            const QStringList keys = db.select(QStringLiteral("select name from pragma_index_info(:i) order by seqno"),
                                               {{QStringLiteral("i"), index}})
                                         .texts(0);
            // The condition of a partial index is found only in its statement.
            QString where;
            // The partial flag is 1 only for partial indexes. For those, the text from " where "
            // to the end of the statement is appended and squeezed.
            if (indexes.value(x, 3).toInt() == 1) {
                const QString indexSql = db.scalar(QStringLiteral("select sql from sqlite_master where name=:i"),
                                                   {{QStringLiteral("i"), index}})
                                             .toString();
                where = squeezed(indexSql.mid(indexSql.indexOf(QStringLiteral(" where "), 0, Qt::CaseInsensitive)));
            }
            // Example of a line: "index i on t (a, b) unique=1 origin=c " with an empty condition.
            // The origin value tells apart indexes from create index, unique constraints and
            // primary keys.
            lines << QStringLiteral("index %1 on %2 (%3) unique=%4 origin=%5 %6")
                         .arg(index, name, keys.join(QStringLiteral(", ")), indexes.value(x, 1).toString(),
                              indexes.value(x, 2).toString(), where);
        }
    }
    return lines;
}

// What PostgreSQL's catalog says of the schema, one line per table, column,
// index and extension, in a fixed order.
QStringList postgresCatalog(Db& db)
{
    // Every query filters to the public schema, except the extensions query, and orders its rows,
    // so two databases with the same objects give identical lists.
    QStringList lines;
    const Rows tables = db.select(QStringLiteral("select table_name, table_type from information_schema.tables "
                                                 "where table_schema='public' order by table_name"));
    for (int i = 0; i < tables.size(); ++i)
        lines << QStringLiteral("table %1 %2").arg(tables.value(i, 0).toString(), tables.value(i, 1).toString());
    const Rows columns = db.select(QStringLiteral(
        "select table_name, column_name, data_type, character_maximum_length, numeric_precision, numeric_scale, "
        "datetime_precision, column_default, is_nullable, is_identity, identity_generation "
        "from information_schema.columns where table_schema='public' order by table_name, ordinal_position"));
    for (int i = 0; i < columns.size(); ++i) {
        QStringList fields;
        // Fields 2 through 10 of the row, from data type to identity generation, joined by spaces
        // after the table and column name.
        for (int c = 2; c < 11; ++c)
            fields << columns.value(i, c).toString();
        lines << QStringLiteral("column %1.%2 %3")
                     .arg(columns.value(i, 0).toString(), columns.value(i, 1).toString(), fields.join(QLatin1Char(' ')));
    }
    const Rows indexes = db.select(QStringLiteral("select indexname, tablename, indexdef from pg_indexes "
                                                  "where schemaname='public' order by indexname"));
    // indexdef is the whole create statement, so key columns, uniqueness and any condition are all
    // compared through this one text.
    for (int i = 0; i < indexes.size(); ++i)
        lines << QStringLiteral("index %1 on %2: %3")
                     .arg(indexes.value(i, 0).toString(), indexes.value(i, 1).toString(), indexes.value(i, 2).toString());
    const Rows extensions = db.select(QStringLiteral("select extname from pg_extension order by extname"));
    for (int i = 0; i < extensions.size(); ++i)
        lines << QStringLiteral("extension %1").arg(extensions.value(i, 0).toString());
    return lines;
}

QStringList catalog(Db& db)
{
    return db.engine() == Engine::Sqlite ? sqliteCatalog(db) : postgresCatalog(db);
}

// Returns the lines of `a` that are absent from `b`, in `a`'s order, joined by newlines. The set
// lookup ignores counts, so a line twice in `a` and once in `b` is not reported.
QString missingFrom(const QStringList& a, const QStringList& b)
{
    const std::set<QString> inB(b.cbegin(), b.cend());
    QStringList missing;
    for (const QString& line : a)
        if (!inB.contains(line))
            missing << line;
    return missing.join(QLatin1Char('\n'));
}

const QString kFixture = QStringLiteral(TS_FIXTURES "/earlier_build.db");

// Statements on the PostgreSQL server outside any database of the program.
class PostgresServer {
public:
    // Connects to the server's "postgres" maintenance database under a fixed connection name, with
    // host, port and user parsed from test::postgresServer(). The open result is not checked here,
    // so a failed connection shows up as error text from exec.
    PostgresServer() : name_(QStringLiteral("upgraded-schema-admin"))
    {
        QString ignored;
        const auto server = DbTarget::parse(test::postgresServer() + QStringLiteral("/postgres"), &ignored);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(server->host);
        db.setPort(server->port);
        db.setUserName(server->user);
        db.setDatabaseName(QStringLiteral("postgres"));
        db.open();
    }
    // Drops the named connection from Qt's registry when the object goes out of scope.
    ~PostgresServer() { QSqlDatabase::removeDatabase(name_); }

    QString exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(name_));
        // An empty string means the statement ran; otherwise it is the driver's error text.
        return q.exec(sql) ? QString() : q.lastError().text();
    }

private:
    QString name_;
};

// A PostgreSQL database as the earliest build wrote it: the fixture's tables
// and indexes in that build's PostgreSQL types, and nothing of the program's
// later versions.
QString writeEarliestPostgresSchema(const DbTarget& target, const QTemporaryDir& dir)
{
    PostgresServer server;
    // Clears a database left by an earlier run; the result is ignored because the database may not
    // exist.
    server.exec(QStringLiteral("drop database if exists %1").arg(target.dbname));
    // Building from template0 gives a database with none of the objects that the default template
    // may hold.
    if (QString e = server.exec(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(target.dbname));
        !e.isEmpty())
        return e;

    // Read from a copy: the fixture itself stays as it was committed.
    const QString copy = dir.filePath(QStringLiteral("earliest.db"));
    QFile::copy(kFixture, copy);
    QString error;
    const auto fixture = Db::open(*DbTarget::parse(copy, &error), &error);
    if (!fixture)
        return error;
    // Tables first, then their indexes.
    const QStringList statements =
        fixture->select(QStringLiteral("select sql from sqlite_master where type in ('table', 'index') "
                                       "and name not like 'sqlite%' and sql is not null order by type desc, rowid"))
            .texts(0);
    const QString name = QStringLiteral("upgraded-schema-earliest");
    {
        QSqlDatabase pg = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        pg.setHostName(target.host);
        pg.setPort(target.port);
        pg.setUserName(target.user);
        pg.setDatabaseName(target.dbname);
        if (!pg.open())
            error = pg.lastError().text();
        QSqlQuery q(pg);
        for (QString sql : statements) {
            // Stops at the first failure, including a failed open, so error holds only the first
            // cause.
            if (!error.isEmpty())
                break;
            // A plain text rewrite: an autoincrement key becomes an identity column. A datetime
            // type directly before a comma or a closing parenthesis becomes timestamp(0), so "t
            // datetime," becomes "t timestamp(0),".
            sql.replace(QStringLiteral("integer primary key autoincrement"),
                        QStringLiteral("integer generated by default as identity primary key"));
            sql.replace(QRegularExpression(QStringLiteral(" datetime(?=[,)])")), QStringLiteral(" timestamp(0)"));
            // The failing statement is appended to the message so the rewritten SQL can be seen.
            if (!q.exec(sql))
                error = q.lastError().text() + QStringLiteral(": ") + sql;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

class UpgradedSchemaTest : public ::testing::TestWithParam<Engine> {
protected:
    // A PostgreSQL run with no server configured is skipped when PostgreSQL has been opted out.
    // Otherwise it fails with the setting to use, so a missing server is not passed over silently.
    void SetUp() override
    {
        if (GetParam() == Engine::Postgres && test::postgresServer().isEmpty()) {
            if (test::postgresOptedOut())
                GTEST_SKIP() << "PostgreSQL left out on purpose";
            FAIL() << "TONGSHUI_TEST_PG is not set (set TONGSHUI_TEST_SQLITE_ONLY=1 to skip PostgreSQL on purpose)";
        }
    }

    // Holds the database files and the fixture copy for one test; it is removed with the fixture
    // object.
    QTemporaryDir dir_;
};

TEST_P(UpgradedSchemaTest, ADatabaseUpgradedFromTheEarliestBuildEqualsANewOne)
{
    std::string skip;
    const auto earliest = test::emptyTarget(GetParam(), dir_, &skip);
    ASSERT_TRUE(earliest) << skip;
    if (GetParam() == Engine::Sqlite) {
        ASSERT_TRUE(QFile::copy(kFixture, earliest->file));
        // The copy is made writable by its owner, because opening and upgrading must write to a
        // file that may have been checked in read-only.
        QFile::setPermissions(earliest->file, QFile::ReadOwner | QFile::WriteOwner);
    } else {
        const QString error = writeEarliestPostgresSchema(*earliest, dir_);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    // The way a station opens it: the upgrade statements, then every part's
    // steps.
    OpenedDatabase upgraded = openProgramDatabase(dir_.path(), dir_.path(), *earliest);
    // The open must succeed, every upgrade statement must run without a failure, and the stored
    // version must end at the newest one.
    ASSERT_TRUE(upgraded.db) << upgraded.detail.toStdString();
    EXPECT_TRUE(upgraded.upgradeFailures.isEmpty()) << upgraded.upgradeFailures.join('\n').toStdString();
    EXPECT_EQ(programSchemaVersion(*upgraded.db), newestProgramSchemaVersion());

    // A second target from the same helper for the new database. For PostgreSQL, any database of
    // that name is dropped first so that Db::create starts from nothing.
    const auto target = test::emptyTarget(GetParam(), dir_, &skip);
    ASSERT_TRUE(target) << skip;
    if (GetParam() == Engine::Postgres)
        PostgresServer().exec(QStringLiteral("drop database if exists %1").arg(target->dbname));
    QString error;
    const auto fresh = Db::create(*target, &error);
    ASSERT_TRUE(fresh) << error.toStdString();

    // The expected catalog comes from the new database, and the upgraded database is compared
    // against it.
    const QStringList want = catalog(*fresh);
    const QStringList got = catalog(*upgraded.db);
    // The catalog is read whole: every table and index of every part is in it.
    const QString all = want.join(QLatin1Char('\n'));
    // Guards against a catalog that comes back short. Each declared table and index must appear as
    // a line prefix, matched by substring, in the new database's catalog.
    for (const TableDef& t : schemaTables())
        EXPECT_TRUE(all.contains(QStringLiteral("table %1").arg(t.name))) << t.name.toStdString();
    for (const IndexDef& i : schemaIndexes())
        EXPECT_TRUE(all.contains(QStringLiteral("index %1 on %2").arg(i.name, i.table))) << i.name.toStdString();

    // Column order counts too: the same lines in another order differ.
    EXPECT_TRUE(got == want) << "only in the new database:\n"
                             << missingFrom(want, got).toStdString() << "\nonly in the upgraded one:\n"
                             << missingFrom(got, want).toStdString();
}

// Runs the test once per engine.
TS_BOTH_ENGINES(UpgradedSchemaTest);

} // namespace
