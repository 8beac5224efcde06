#include "support/test_db.h"

#include "session/app_context.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

#include <unistd.h>

namespace ts::test {

namespace {

std::atomic<int> g_counter{0};

// ctest starts every test of a run, and the run's setup and cleanup, as its
// own children: the parent's id and start time name the run (the start time
// tells a later process that was given the same id from this one).
QString runId()
{
    static const QString id = [] {
        const pid_t parent = getppid();
        QString started;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(parent));
        if (stat.open(QIODevice::ReadOnly)) {
            // The command's name, in parentheses, may hold spaces; the
            // fields after it do not. The start time is the 22nd field.
            const QByteArray text = stat.readAll();
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            started = QString::fromLatin1(fields.value(22 - 3));
        }
        return QStringLiteral("%1_%2").arg(parent).arg(started);
    }();
    return id;
}

// Every database of a run on the server starts with this.
QString runPrefix()
{
    return QStringLiteral("tr") + runId() + QLatin1Char('_');
}

QString runTemplateName()
{
    return runPrefix() + QStringLiteral("template");
}

QString runSqliteTemplate()
{
    return QStringLiteral(TS_TEST_RUNS "/") + runId() + QStringLiteral("/template.db");
}

// Whether this process is a test of a prepared run.
bool inPreparedRun()
{
    static const bool prepared = QFileInfo::exists(runSqliteTemplate());
    return prepared;
}

// The names of this process's own databases: under the run's prefix, which
// its cleanup drops, or, started by hand, under the process's id alone.
QString prefix()
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    return inPreparedRun() ? runPrefix() + QLatin1Char('p') + pid + QLatin1Char('_') : QLatin1Char('t') + pid + QLatin1Char('_');
}

QSqlDatabase serverConnection(QString* error)
{
    const auto server = DbTarget::parse(postgresServer() + QStringLiteral("/postgres"), error);
    if (!server)
        return {};
    const QString name = QStringLiteral("test-admin");
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(server->host);
    db.setPort(server->port);
    db.setUserName(server->user);
    db.setDatabaseName(QStringLiteral("postgres"));
    if (!db.isOpen()) {
        if (!db.open()) {
            *error = db.lastError().text();
            return {};
        }
        // "does not exist, skipping" is what a drop of a name not taken says.
        QSqlQuery(db).exec(QStringLiteral("set client_min_messages to warning"));
    }
    return db;
}

// Runs a statement on the server's maintenance database.
bool serverExec(const QString& sql, QString* error)
{
    QSqlDatabase db = serverConnection(error);
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    *error = q.lastError().text();
    return false;
}

// The server's databases whose names start with `start`.
QStringList serverDatabases(const QString& start, QString* error)
{
    QStringList names;
    QSqlDatabase db = serverConnection(error);
    if (!db.isOpen())
        return names;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select datname from pg_database"))) {
        *error = q.lastError().text();
        return names;
    }
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (name.startsWith(start))
            names << name;
    }
    return names;
}

// Copying the template's files is several times quicker than writing each
// of its pages to the log (the default since PostgreSQL 15), which a test
// database has no need of.
QString copyStrategy()
{
    static const QString strategy = [] {
        QString error;
        QSqlQuery q(serverConnection(&error));
        const bool logs = q.exec(QStringLiteral("show server_version_num")) && q.next() && q.value(0).toInt() >= 150000;
        return logs ? QStringLiteral(" strategy file_copy") : QString();
    }();
    return strategy;
}

DbTarget pgTarget(const QString& dbname)
{
    QString ignored;
    return *DbTarget::parse(postgresServer() + QLatin1Char('/') + dbname, &ignored);
}

DbTarget sqliteTarget(const QString& file)
{
    QString ignored;
    return *DbTarget::parse(file, &ignored);
}

// Writes the schema into a new database `name`, made under another name
// first so that nobody clones it half made.
bool makePgTemplate(const QString& name, QString* error)
{
    const QString part = name + QStringLiteral("_part");
    serverExec(QStringLiteral("drop database if exists %1 with (force)").arg(part), error);
    if (!Db::create(pgTarget(part), error))
        return false;
    // The connection that wrote it is closed by now: a template must have
    // none, or cloning it fails.
    return serverExec(QStringLiteral("alter database %1 rename to %2").arg(part, name), error);
}

bool makeSqliteTemplate(const QString& file, QString* error)
{
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    if (!Db::create(sqliteTarget(part), error))
        return false;
    if (QFile::rename(part, file))
        return true;
    *error = QStringLiteral("cannot rename %1").arg(part);
    return false;
}

// The database every PostgreSQL test clones: the run's, or one made once
// by this process when it was started by hand.
QString templateDatabase(std::string* skip)
{
    static QString name;
    static QString failure;
    if (name.isEmpty() && failure.isEmpty()) {
        QString error;
        const QStringList run = serverDatabases(runTemplateName(), &error);
        if (run.contains(runTemplateName()))
            name = runTemplateName();
        else if (error.isEmpty() && makePgTemplate(prefix() + QStringLiteral("template"), &error))
            name = prefix() + QStringLiteral("template");
        else
            failure = error;
    }
    if (!failure.isEmpty())
        *skip = "cannot create the template database: " + failure.toStdString();
    return name;
}

// The file every SQLite test copies, in the same way.
QString templateFile(std::string* skip)
{
    static std::unique_ptr<QTemporaryDir> own;
    static QString file;
    static QString failure;
    if (file.isEmpty() && failure.isEmpty()) {
        QString error;
        if (inPreparedRun()) {
            file = runSqliteTemplate();
        } else {
            own = std::make_unique<QTemporaryDir>();
            if (makeSqliteTemplate(own->filePath(QStringLiteral("template.db")), &error))
                file = own->filePath(QStringLiteral("template.db"));
            else
                failure = error;
        }
    }
    if (!failure.isEmpty())
        *skip = "cannot create the template file: " + failure.toStdString();
    return file;
}

} // namespace

QString postgresServer()
{
    return qEnvironmentVariable("TONGSHUI_TEST_PG");
}

bool postgresOptedOut()
{
    return qEnvironmentVariableIntValue("TONGSHUI_TEST_SQLITE_ONLY") == 1;
}

bool prepareRun(QString* error)
{
    if (!QDir().mkpath(QFileInfo(runSqliteTemplate()).path())) {
        *error = QStringLiteral("cannot make the folder of %1").arg(runSqliteTemplate());
        return false;
    }
    if (!makeSqliteTemplate(runSqliteTemplate(), error))
        return false;
    return postgresServer().isEmpty() || makePgTemplate(runTemplateName(), error);
}

bool finishRun(QString* error)
{
    QDir(QFileInfo(runSqliteTemplate()).path()).removeRecursively();
    if (postgresServer().isEmpty())
        return true;
    // A server started for this run alone goes away with its files: each
    // drop costs the server a checkpoint, minutes over a whole run.
    if (qEnvironmentVariableIntValue("TONGSHUI_TEST_PG_DISPOSABLE") == 1)
        return true;
    const QStringList names = serverDatabases(runPrefix(), error);
    bool ok = error->isEmpty();
    // A test that timed out may have left a station connected.
    for (const QString& name : names)
        ok = serverExec(QStringLiteral("drop database if exists %1 with (force)").arg(name), error) && ok;
    return ok;
}

std::optional<DbTarget> emptyTarget(Engine engine, const QTemporaryDir& dir, std::string* skip)
{
    const int n = ++g_counter;
    if (engine == Engine::Sqlite)
        return sqliteTarget(dir.filePath(QStringLiteral("new%1.db").arg(n)));
    if (postgresServer().isEmpty()) {
        *skip = "TONGSHUI_TEST_PG is not set: no PostgreSQL server for this run";
        return std::nullopt;
    }
    return pgTarget(prefix() + QStringLiteral("new%1").arg(n));
}

std::unique_ptr<Db> freshDb(Engine engine, const QTemporaryDir& dir, std::string* skip)
{
    QString error;
    if (engine == Engine::Sqlite) {
        const QString tmpl = templateFile(skip);
        if (tmpl.isEmpty())
            return nullptr;
        const DbTarget target = *emptyTarget(engine, dir, skip);
        if (!QFile::copy(tmpl, target.file)) {
            *skip = "cannot copy the template file to " + target.file.toStdString();
            return nullptr;
        }
        auto db = Db::open(target, &error);
        if (!db)
            *skip = error.toStdString();
        return db;
    }
    if (postgresServer().isEmpty()) {
        *skip = "TONGSHUI_TEST_PG is not set: no PostgreSQL server for this run";
        return nullptr;
    }
    const QString tmpl = templateDatabase(skip);
    if (tmpl.isEmpty())
        return nullptr;
    const QString name = prefix() + QStringLiteral("db%1").arg(++g_counter);
    // Started by hand, the name carries only this process's id: what an
    // earlier process with that id left under it on a long-lived server
    // belongs to a process that is gone.
    if (!inPreparedRun())
        serverExec(QStringLiteral("drop database if exists %1").arg(name), &error);
    if (!serverExec(QStringLiteral("create database %1 template %2%3").arg(name, tmpl, copyStrategy()), &error)) {
        *skip = error.toStdString();
        return nullptr;
    }
    auto db = Db::open(pgTarget(name), &error);
    if (!db)
        *skip = error.toStdString();
    return db;
}

std::string engineName(const ::testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

void DbTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    std::string skip;
    db_ = freshDb(GetParam(), dir_, &skip);
    if (!db_) {
        // Half a run must not pass for a whole one: without a server the
        // PostgreSQL tests fail, unless the developer said SQLite only.
        if (GetParam() == Engine::Postgres && postgresServer().isEmpty() && postgresOptedOut())
            GTEST_SKIP() << skip;
        FAIL() << skip << " (set TONGSHUI_TEST_SQLITE_ONLY=1 to skip PostgreSQL on purpose)";
    }
    setAppDb(db_.get());
    setProgramDir(dir_.path());
}

void DbTest::TearDown()
{
    setAppDb(nullptr);
    db_.reset();
}

} // namespace ts::test
