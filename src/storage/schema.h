#pragma once

#include "storage/db.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace ts {

struct ColumnDef {
    QString name;
    ColKind kind;
    int width = 0;  // characters, for ColKind::Text only
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
};

struct IndexDef {
    QString name;
    QString table;
    QString columns;  // "联系电话" or "客户编号, 产品名称"
    bool unique = false;
    QString where;    // a partial index holds only the rows of this condition
};

// A change a later build of the program needs in a database an earlier build
// wrote. `version` is the program's schema version (table 程序结构版本) the
// step belongs to; versions are counted across all parts, so a new step of
// any part takes the next number, and steps of one version run in the order
// of the parts. A step names its indexes and columns as they were at its
// version and never changes afterwards: a database upgraded today must end
// exactly as one upgraded the day the step was written, and a later change
// of a definition comes with a later step of its own.
struct SchemaStep {
    int version;
    // `skipped` collects what could not be made (a unique index over rows
    // that are not unique); the rest of the step goes ahead.
    std::function<void(Db& db, QStringList* skipped)> run;
};

// What one subsystem brings to the schema. The part's folder alone writes
// its tables; other folders call that folder's functions.
struct SchemaPart {
    QString folder;  // under src/
    // Each table with its columns in the order inserts write them.
    QList<TableDef> tables;
    // Every index of the tables as a new database has it.
    QList<IndexDef> indexes;
    // Objects beyond the tables that the part's code writes by name (an
    // index table kept in step by triggers).
    QStringList otherObjects;
    // For a new database, after every part's tables and indexes exist:
    // objects that are neither (triggers, index tables, extensions).
    std::function<void(Db&)> createObjects;
    // The rows a new database starts with.
    std::function<void(Db&)> seed;
    QList<SchemaStep> steps;
};

// The parts of the program's subsystems. Storage only declares it; the
// program's composition root defines it, once, listing every part. A build
// without that definition does not link, so no part can be left out
// silently the way a self-registering object in a static library can.
const QList<SchemaPart>& programSchemaParts();

// Storage's own part (the upgrade statements and the versions) followed by
// the program's parts.
const QList<SchemaPart>& schemaParts();

// Every table of every part, in part order.
const QList<TableDef>& schemaTables();
// Every index of every part, in part order.
const QList<IndexDef>& schemaIndexes();

// Writes every part's tables, indexes, other objects and first rows, and
// records the newest versions, in one transaction. The database must be
// empty.
void createSchema(Db& db);

// Short names for the column kinds, so that a part lists each table as one
// column per line. Names arrive as UTF-8 literals because the sources are
// UTF-8.
namespace schema {
inline ColumnDef counter(const char* name) { return {QString::fromUtf8(name), ColKind::Counter, 0}; }
inline ColumnDef integer(const char* name) { return {QString::fromUtf8(name), ColKind::Integer, 0}; }
inline ColumnDef currency(const char* name) { return {QString::fromUtf8(name), ColKind::Currency, 0}; }
inline ColumnDef dateTime(const char* name) { return {QString::fromUtf8(name), ColKind::DateTime, 0}; }
inline ColumnDef yesNo(const char* name) { return {QString::fromUtf8(name), ColKind::YesNo, 0}; }
inline ColumnDef text(const char* name, int width = 50) { return {QString::fromUtf8(name), ColKind::Text, width}; }
inline ColumnDef memo(const char* name) { return {QString::fromUtf8(name), ColKind::Memo, 0}; }

inline TableDef table(const char* name, QList<ColumnDef> columns)
{
    return {QString::fromUtf8(name), std::move(columns)};
}

inline IndexDef index(const char* name, const char* table, const char* columns)
{
    return {QString::fromUtf8(name), QString::fromUtf8(table), QString::fromUtf8(columns), false, {}};
}

inline IndexDef uniqueIndex(const char* name, const char* table, const char* columns)
{
    return {QString::fromUtf8(name), QString::fromUtf8(table), QString::fromUtf8(columns), true, {}};
}
} // namespace schema

} // namespace ts
