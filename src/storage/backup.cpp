#include "storage/backup.h"

#include "storage/schema_version.h"
#include "storage/upgrade.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <thread>

#include <unistd.h>

namespace ts::maintenance {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// How long a restore waits for other stations to let go of the file.
constexpr int kLockWaitMs = 15'000;

// --- SQLite --------------------------------------------------------------

struct RawSqlite {
    sqlite3* h = nullptr;
    RawSqlite() = default;
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;
    ~RawSqlite()
    {
        if (h)
            sqlite3_close_v2(h);
    }
    QString error() const { return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString(); }
};

bool openRaw(RawSqlite& db, const QString& file, int flags, QString* error)
{
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db.h, flags, nullptr) != SQLITE_OK) {
        *error = db.error();
        return false;
    }
    sqlite3_busy_timeout(db.h, kLockWaitMs);
    return true;
}

bool execRaw(RawSqlite& db, const char* sql, QString* error)
{
    char* message = nullptr;
    if (sqlite3_exec(db.h, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = message ? QString::fromUtf8(message) : db.error();
    sqlite3_free(message);
    return false;
}

// The first column of every row of a statement; false with the engine's
// text when it fails.
bool column(RawSqlite& db, const QString& sql, QStringList* out, QString* error)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db.h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        *error = db.error();
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        *out << (v ? QString::fromUtf8(v) : QString());
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        *error = db.error();
        return false;
    }
    return true;
}

// The tables every database of this program has had from the start.
const char* const kOurTables[] = {"版本号", "登陆", "客户资料", "产品销售开票"};

// How much of a file's pages a check reads: every page and every index
// entry, every page's structure, or none (the file was just copied from a
// snapshot whose pages were checked).
enum class Depth { Full, Quick, Tables };

// Runs an integrity pragma and says what is wrong; empty when all is well.
QString integrityProblem(RawSqlite& db, Depth depth)
{
    if (depth == Depth::Tables)
        return {};
    QStringList integrity;
    QString error;
    if (!column(db, depth == Depth::Full ? str("pragma integrity_check") : str("pragma quick_check"), &integrity, &error))
        return error;
    if (integrity != QStringList{str("ok")})
        return integrity.mid(0, 3).join(str("；"));
    return {};
}

FileCheck checkSqlite(const QString& file, Depth depth)
{
    FileCheck c;
    QString error;
    if (!QFileInfo(file).isFile()) {
        c.problem = str("找不到文件：") + file;
        return c;
    }
    RawSqlite db;
    if (!openRaw(db, file, SQLITE_OPEN_READONLY, &error)) {
        c.problem = str("无法打开该文件：") + error;
        return c;
    }
    QStringList tables;
    if (!column(db, str("select name from sqlite_master where type='table'"), &tables, &error)) {
        c.problem = str("该文件不是数据库文件，或已经损坏：") + error;
        return c;
    }
    for (const char* t : kOurTables)
        if (!tables.contains(str(t))) {
            c.problem = str("该文件不是本系统的数据库（缺少表 %1）").arg(str(t));
            return c;
        }
    const QString damage = integrityProblem(db, depth);
    if (!damage.isEmpty()) {
        c.problem = str("该数据库文件已经损坏：") + damage;
        return c;
    }
    if (tables.contains(str("程序结构版本"))) {
        QStringList v;
        if (!column(db, str("select max(版本) from 程序结构版本"), &v, &error)) {
            c.problem = str("无法读出该数据库的结构版本：") + error;
            return c;
        }
        c.schemaVersion = v.value(0).toInt();
    }
    c.ok = true;
    return c;
}

// Copies `from` into `to` through SQLite's backup API. The source is read
// under one read transaction, so that the copy is of one moment however
// long it takes and however much other stations write meanwhile.
Outcome copySqlite(const QString& from, const QString& to, bool toIsNew, const Progress& progress)
{
    QString error;
    RawSqlite src, dst;
    if (!openRaw(src, from, SQLITE_OPEN_READONLY, &error))
        return Outcome::refused(str("无法打开数据库：") + error);
    if (!openRaw(dst, to, SQLITE_OPEN_READWRITE | (toIsNew ? SQLITE_OPEN_CREATE : 0), &error))
        return Outcome::refused(str("无法写入：") + error);
    // A new copy is made durable once, at the end, not page by page: until
    // it is checked and named it is nobody's backup.
    if (toIsNew && !execRaw(dst, "pragma journal_mode=off; pragma synchronous=off", &error))
        return Outcome::refused(error);
    if (!execRaw(src, "begin; select count(*) from sqlite_master", &error))
        return Outcome::refused(error);
    sqlite3_backup* b = sqlite3_backup_init(dst.h, "main", src.h, "main");
    if (!b)
        return Outcome::refused(dst.error());
    // A restore writes the whole file in one step: its lock on the open
    // database is taken once and the pages change at once. A backup goes in
    // steps to show progress; the held read keeps it one moment.
    const int pages = toIsNew ? 2048 : -1;
    int rc = SQLITE_OK;
    int waitedMs = 0;
    bool cancelled = false;
    while (true) {
        rc = sqlite3_backup_step(b, pages);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (waitedMs >= kLockWaitMs)
                break;
            QThread::msleep(50);
            waitedMs += 50;
        } else if (rc != SQLITE_OK) {
            break;
        }
        const int total = sqlite3_backup_pagecount(b);
        if (progress && !progress(total - sqlite3_backup_remaining(b), total)) {
            cancelled = true;
            break;
        }
    }
    sqlite3_backup_finish(b);
    const QString finishError = rc == SQLITE_DONE ? QString() : dst.error();
    execRaw(src, "commit", &error);
    if (cancelled)
        return Outcome::refused(str("已取消"));
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return Outcome::refused(str("其他工作站正在使用数据库，请稍后再试"));
    if (rc != SQLITE_DONE)
        return Outcome::refused(finishError.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : finishError);
    if (toIsNew) {
        sqlite3_close_v2(dst.h);
        dst.h = nullptr;
        QFile written(to);
        if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0)
            return Outcome::refused(str("无法写入：") + to);
    }
    return Outcome::done();
}

// A backup of a database in rollback-journal mode: under one read
// transaction no writer can change the file (a commit must wait for every
// reader to let go), so its bytes are copied as they are while a second
// thread checks the structure of the very same pages. Both read the page
// cache at once, and the file copy is several times faster than the backup
// API's page-by-page copy. A database in WAL mode keeps committed pages
// outside its file: it goes through the backup API instead. `checked` says
// whether the snapshot's pages were checked here.
Outcome snapshotSqlite(const QString& from, const QString& to, const Progress& progress, bool* checked)
{
    *checked = false;
    QString error;
    RawSqlite src;
    if (!openRaw(src, from, SQLITE_OPEN_READONLY, &error))
        return Outcome::refused(str("无法打开数据库：") + error);
    QStringList mode;
    if (!column(src, str("pragma journal_mode"), &mode, &error))
        return Outcome::refused(error);
    if (mode.value(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        return copySqlite(from, to, true, progress);
    // The check reads every page once: mapped, without a copy of each.
    execRaw(src, "pragma mmap_size=2147418112", &error);
    if (!execRaw(src, "begin; select count(*) from sqlite_master", &error))
        return Outcome::refused(error);

    // The bytes are read through SQLite's own handle of the file: opening
    // and closing another descriptor of it would drop every lock this
    // process holds on it (POSIX locks belong to the process), among them
    // the read lock that keeps this copy one moment and any write lock of
    // the program's own connection.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(src.h, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return copySqlite(from, to, true, progress);
    sqlite3_int64 total = 0;
    if (file->pMethods->xFileSize(file, &total) != SQLITE_OK)
        return Outcome::refused(str("无法读取数据库文件的大小"));

    std::atomic<bool> cancelled{false};
    QString copyError;
    std::thread copier([&] {
        QFile out(to);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            copyError = out.errorString();
            return;
        }
        QByteArray chunk(4 << 20, Qt::Uninitialized);
        qint64 done = 0;
        while (done < total) {
            const int n = int(std::min<qint64>(chunk.size(), total - done));
            // Positioned reads: the check beside it reads the same handle.
            if (file->pMethods->xRead(file, chunk.data(), n, done) != SQLITE_OK) {
                copyError = str("读取数据库文件出错");
                return;
            }
            if (out.write(chunk.constData(), n) != n) {
                copyError = out.errorString();
                return;
            }
            done += n;
            if (progress && !progress(done, total)) {
                cancelled = true;
                return;
            }
        }
        if (!out.flush() || ::fsync(out.handle()) != 0)
            copyError = out.errorString();
    });
    // The check stops when the operator cancels the copy.
    sqlite3_progress_handler(
        src.h, 20000, [](void* flag) { return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0; }, &cancelled);
    const QString damage = integrityProblem(src, Depth::Quick);
    copier.join();
    sqlite3_progress_handler(src.h, 0, nullptr, nullptr);
    execRaw(src, "commit", &error);
    if (cancelled)
        return Outcome::refused(str("已取消"));
    if (!copyError.isEmpty())
        return Outcome::refused(str("无法写入：") + copyError);
    if (!damage.isEmpty())
        return Outcome::refused(str("数据库本身已经损坏，请先修复：") + damage);
    *checked = true;
    return Outcome::done();
}

// --- PostgreSQL ----------------------------------------------------------

// The client tool of the server's major version or a newer one: an older
// pg_dump refuses a newer server.
QString pgTool(const QString& name, int serverVersion, QString* problem)
{
    const int major = serverVersion / 10000;
    QString best;
    int bestMajor = 0;
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    for (const QString& dir : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int v = dir.toInt();
        const QString exe = root.filePath(dir + QStringLiteral("/bin/") + name);
        if (v < major || !QFileInfo(exe).isExecutable())
            continue;
        // The server's own version first, else the oldest newer one.
        if (best.isEmpty() || v == major || (bestMajor != major && v < bestMajor)) {
            best = exe;
            bestMajor = v;
        }
    }
    if (!best.isEmpty())
        return best;
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty()) {
        QProcess p;
        p.start(onPath, {QStringLiteral("--version")});
        p.waitForFinished(10'000);
        const auto m = QRegularExpression(QStringLiteral("(\\d+)\\.")).match(QString::fromUtf8(p.readAllStandardOutput()));
        if (m.hasMatch() && m.captured(1).toInt() >= major)
            return onPath;
    }
    *problem = str("找不到 PostgreSQL %1 或更新版本的工具 %2，请先安装 postgresql-client-%1").arg(major).arg(name);
    return {};
}

QStringList connectionArgs(const DbTarget& t)
{
    return {QStringLiteral("-h"), t.host, QStringLiteral("-p"), QString::number(t.port), QStringLiteral("-U"), t.user,
            QStringLiteral("-d"), t.dbname};
}

QProcessEnvironment pgEnvironment(const DbTarget& t)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes to the tool through its environment, never on a
    // command line that any user of the machine can read.
    if (!t.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), t.password);
    else
        env.remove(QStringLiteral("PGPASSWORD"));
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    // A restore waits for other stations' statements a while, not for ever.
    env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c lock_timeout=30s -c client_min_messages=warning"));
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    return env;
}

struct Run {
    bool ok = false;
    QByteArray out;
    QString error;
};

// Runs the processes (each one's output into the next one's input) to the
// end, asking `progress` between waits whether to go on.
Run runPipeline(const QList<std::pair<QString, QStringList>>& steps, const QProcessEnvironment& env,
                const Progress& progress)
{
    Run r;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (const auto& [program, args] : steps) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProgram(program);
        p->setArguments(args);
        if (!procs.empty())
            procs.back()->setStandardOutputProcess(p.get());
        procs.push_back(std::move(p));
    }
    for (auto& p : procs)
        p->start();
    for (auto& p : procs)
        if (!p->waitForStarted(10'000)) {
            r.error = p->program() + QStringLiteral("：") + p->errorString();
            for (auto& q : procs)
                q->kill();
            return r;
        }
    QProcess& last = *procs.back();
    while (!last.waitForFinished(200)) {
        if (last.state() == QProcess::NotRunning)
            break;
        r.out += last.readAllStandardOutput();
        // Waiting on the last process drains its pipes only: the error
        // output of the ones feeding it is taken in here, so that a full
        // pipe never stops them.
        for (std::size_t i = 0; i + 1 < procs.size(); ++i) {
            procs[i]->setReadChannel(QProcess::StandardError);
            procs[i]->waitForReadyRead(0);
        }
        if (progress && !progress(0, 0)) {
            // A psql that dies inside its transaction leaves nothing done.
            for (auto& q : procs)
                q->kill();
            for (auto& q : procs)
                q->waitForFinished(5'000);
            r.error = str("已取消");
            return r;
        }
    }
    r.out += last.readAllStandardOutput();
    r.ok = true;
    for (auto& p : procs) {
        p->waitForFinished(-1);
        const QString err = QString::fromUtf8(p->readAllStandardError()).trimmed();
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            r.ok = false;
            if (r.error.isEmpty())
                r.error = err.isEmpty() ? QFileInfo(p->program()).fileName() + str(" 运行失败") : err;
        }
    }
    return r;
}

FileCheck checkPostgres(const QString& file, int serverVersion)
{
    FileCheck c;
    if (!QFileInfo(file).isFile()) {
        c.problem = str("找不到文件：") + file;
        return c;
    }
    QString problem;
    const QString restoreTool = pgTool(QStringLiteral("pg_restore"), serverVersion, &problem);
    if (restoreTool.isEmpty()) {
        c.problem = problem;
        return c;
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const Run list = runPipeline({{restoreTool, {QStringLiteral("-l"), file}}}, env, {});
    if (!list.ok) {
        c.problem = str("该文件不是 PostgreSQL 的备份文件，或已经损坏：") + list.error;
        return c;
    }
    const QString toc = QString::fromUtf8(list.out);
    for (const char* t : kOurTables)
        if (!toc.contains(str(" TABLE DATA public %1 ").arg(str(t)))) {
            c.problem = str("该文件不是本系统的数据库备份（缺少表 %1）").arg(str(t));
            return c;
        }
    // Read through to its end: a file cut short fails here, not half-way
    // through a restore.
    const Run whole = runPipeline({{restoreTool, {QStringLiteral("-f"), QStringLiteral("/dev/null"), file}}}, env, {});
    if (!whole.ok) {
        c.problem = str("该备份文件不完整或已经损坏：") + whole.error;
        return c;
    }
    // The stored versions, read back out of the archive as COPY text.
    const Run data = runPipeline(
        {{restoreTool, {QStringLiteral("-a"), QStringLiteral("-t"), str("程序结构版本"), QStringLiteral("-f"), QStringLiteral("-"), file}}},
        env, {});
    if (!data.ok) {
        c.problem = str("无法读出该备份的结构版本：") + data.error;
        return c;
    }
    bool inCopy = false;
    for (const QString& line : QString::fromUtf8(data.out).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("COPY "))) {
            inCopy = true;
        } else if (line == QStringLiteral("\\.")) {
            inCopy = false;
        } else if (inCopy) {
            c.schemaVersion = std::max(c.schemaVersion, line.trimmed().toInt());
        }
    }
    c.ok = true;
    return c;
}

QString uniqueTemporary(const QString& target)
{
    const QFileInfo fi(target);
    return fi.dir().filePath(QStringLiteral(".") + fi.fileName() + QStringLiteral(".") +
                             QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part"));
}

// Gives a checked copy its name; a name taken meanwhile gives the next free
// one, never an overwrite (rename refuses an existing target).
QString giveName(const QString& temporary, const QString& chosen, Engine engine)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = backupFileName(chosen, engine);
        if (QFile::rename(temporary, name))
            return name;
    }
    return {};
}

QString dated(const QString& folder, const QString& ext)
{
    return QDir(folder).filePath(str("tongshui-恢复前-") +
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + ext);
}

FileCheck checkVersion(FileCheck c)
{
    if (c.ok && c.schemaVersion > newestProgramSchemaVersion()) {
        c.ok = false;
        c.problem = str("该备份来自更新版本的程序（结构版本 %1，本程序只认识到 %2），请先更新程序")
                        .arg(c.schemaVersion)
                        .arg(newestProgramSchemaVersion());
    }
    return c;
}

} // namespace

Source sourceOf(Db& db)
{
    Source s;
    s.target = db.target();
    if (db.engine() == Engine::Postgres)
        s.serverVersion = db.scalar(QStringLiteral("show server_version_num")).toInt();
    return s;
}

QString backupFileName(const QString& chosen, Engine engine)
{
    const QString ext = engine == Engine::Sqlite ? QStringLiteral(".db") : QStringLiteral(".dump");
    QString base = chosen;
    if (base.endsWith(ext, Qt::CaseInsensitive))
        base.chop(ext.size());
    QString name = base + ext;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext);
    return name;
}

FileCheck checkBackup(const QString& file, Engine engine, int serverVersion)
{
    return checkVersion(engine == Engine::Sqlite ? checkSqlite(file, Depth::Full) : checkPostgres(file, serverVersion));
}

Written backup(const Source& source, const QString& chosen, const Progress& progress)
{
    Written w;
    const Engine engine = source.target.engine;
    const QString temporary = uniqueTemporary(backupFileName(chosen, engine));
    Outcome copied;
    bool pagesChecked = false;
    if (engine == Engine::Sqlite) {
        copied = snapshotSqlite(source.target.file, temporary, progress, &pagesChecked);
    } else {
        QString problem;
        const QString dump = pgTool(QStringLiteral("pg_dump"), source.serverVersion, &problem);
        if (dump.isEmpty()) {
            copied = Outcome::refused(problem);
        } else {
            // pg_dump reads in one snapshot: other stations go on writing.
            const Run r = runPipeline({{dump, connectionArgs(source.target) << QStringLiteral("-Fc") << QStringLiteral("-f")
                                                                           << temporary}},
                                      pgEnvironment(source.target), progress);
            copied = r.ok ? Outcome::done() : Outcome::refused(r.error);
        }
    }
    if (copied) {
        // Ours and whole, not the version: a database that a newer build
        // brought up to date is still worth a backup. A copy of a checked
        // snapshot is read for our tables only; one made through the backup
        // API gets the quick check (the full one would only test the
        // database's own indexes again, at many times the cost of the copy).
        const FileCheck c = engine == Engine::Sqlite
                                ? checkSqlite(temporary, pagesChecked ? Depth::Tables : Depth::Quick)
                                : checkPostgres(temporary, source.serverVersion);
        if (!c.ok)
            copied = Outcome::refused(str("备份文件检查未通过：") + c.problem);
    }
    if (copied) {
        w.file = giveName(temporary, chosen, engine);
        if (w.file.isEmpty())
            copied = Outcome::refused(str("无法给备份文件命名：") + chosen);
    }
    if (!copied) {
        QFile::remove(temporary);
        w.outcome = Outcome::refused(backupFailed() + QLatin1Char('\n') + copied.message);
        return w;
    }
    w.outcome = Outcome::done(backupDone());
    return w;
}

Written restore(const Source& source, const QString& file, const Progress& progress)
{
    Written w;
    const Engine engine = source.target.engine;
    const FileCheck c = checkBackup(file, engine, source.serverVersion);
    if (!c.ok) {
        w.outcome = Outcome::refused(restoreFailed() + QLatin1Char('\n') + c.problem);
        return w;
    }
    // What is there now is kept first; without that copy nothing is replaced.
    const QString folder = engine == Engine::Sqlite ? QFileInfo(source.target.file).absolutePath()
                                                    : QFileInfo(file).absolutePath();
    const Written kept = backup(source, dated(folder, engine == Engine::Sqlite ? QStringLiteral(".db") : QStringLiteral(".dump")),
                                progress);
    if (!kept.outcome) {
        w.outcome = Outcome::refused(restoreFailed() + QLatin1Char('\n') + str("无法先保存当前数据：") + kept.outcome.message);
        return w;
    }
    w.file = kept.file;
    Outcome put;
    if (engine == Engine::Sqlite) {
        put = copySqlite(file, source.target.file, false, progress);
    } else {
        QString problem;
        const QString restoreTool = pgTool(QStringLiteral("pg_restore"), source.serverVersion, &problem);
        const QString psql = restoreTool.isEmpty() ? QString() : pgTool(QStringLiteral("psql"), source.serverVersion, &problem);
        if (psql.isEmpty()) {
            put = Outcome::refused(problem);
        } else {
            // The schema is emptied and filled in one transaction of psql: a
            // failure or a cancel anywhere leaves the database as it was, and
            // no table of the current contents survives beside the restored
            // ones.
            const Run r = runPipeline(
                {{restoreTool, {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("-f"),
                                QStringLiteral("-"), file}},
                 {psql, connectionArgs(source.target)
                            << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-v")
                            << QStringLiteral("ON_ERROR_STOP=1") << QStringLiteral("--single-transaction")
                            << QStringLiteral("-c") << QStringLiteral("drop schema public cascade")
                            << QStringLiteral("-c") << QStringLiteral("create schema public") << QStringLiteral("-f")
                            << QStringLiteral("-")}},
                pgEnvironment(source.target), progress);
            put = r.ok ? Outcome::done() : Outcome::refused(r.error);
        }
    }
    if (!put) {
        w.outcome = Outcome::refused(restoreFailed() + QLatin1Char('\n') + put.message);
        return w;
    }
    w.outcome = Outcome::done(restoreDone());
    return w;
}

QStringList upgrade(Db& db)
{
    registerKnownUpgrades(db);
    QStringList failures = runSchemaUpgrade(db).failures;
    failures << upgradeProgramSchema(db).skipped;
    return failures;
}

QString backupDone()
{
    return str("数据文件备份成功！");
}

QString backupFailed()
{
    return str("数据文件备份失败！");
}

QString restoreDone()
{
    return str("数据文件恢复成功");
}

QString restoreFailed()
{
    return str("数据文件恢复失败！");
}

} // namespace ts::maintenance
