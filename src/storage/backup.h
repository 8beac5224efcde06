#pragma once

#include "storage/db.h"
#include "storage/outcome.h"

#include <QString>

#include <functional>

namespace ts::maintenance {

// Called now and then during long work, possibly from a worker thread:
// `total` 0 means the amount is not known. Returning false cancels.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// What the backup and restore windows need of the open database, read on
// the thread that owns its connection, so that the work itself can run on
// another thread without touching that connection.
struct Source {
    DbTarget target;
    int serverVersion = 0;  // PostgreSQL's server_version_num; 0 for SQLite
};
Source sourceOf(Db& db);

// The file name a backup is written under: the chosen name with the
// engine's extension (".db", or ".dump" for PostgreSQL) unless it has it
// already, and when that file exists, "name (2).db", "name (3).db" and so
// on: a backup never overwrites a file.
QString backupFileName(const QString& chosen, Engine engine);

// A file offered to restore, looked at without changing anything.
struct FileCheck {
    bool ok = false;
    QString problem;    // why it cannot be restored, for the operator
    int schemaVersion = 0;
};
FileCheck checkBackup(const QString& file, Engine engine, int serverVersion = 0);

struct Written {
    Outcome outcome;
    QString file;  // what was written
};

// A consistent copy of the database while it (and other stations) keep
// working: SQLite's online backup under one read transaction, PostgreSQL's
// pg_dump (custom format) of the server's version. The copy is written
// under a temporary name, checked (integrity, that it is ours, its schema
// version) and only then given its name, so that no half-written file ever
// carries a backup's name.
Written backup(const Source& source, const QString& chosen, const Progress& progress = {});

// Puts a checked backup in place of the database's contents in one
// transaction: SQLite copies it into the open file through the backup API
// (other connections see the old contents or the new ones, never a mix),
// PostgreSQL replaces the schema and restores into it within one psql
// transaction. The current contents are first kept beside the database
// (SQLite) or beside the backup (PostgreSQL) under a dated name, in
// `Written::file`. A file that fails a check changes nothing.
Written restore(const Source& source, const QString& file, const Progress& progress = {});

// Brings a database's schema up to date after a restore of an older backup,
// as starting the program does. The statements the engine refused.
QStringList upgrade(Db& db);

QString backupDone();    // "数据文件备份成功！"
QString backupFailed();  // "数据文件备份失败！"
QString restoreDone();   // "数据文件恢复成功"
QString restoreFailed(); // "数据文件恢复失败！"

} // namespace ts::maintenance
