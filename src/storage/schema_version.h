#pragma once

#include "storage/schema.h"

#include <QString>
#include <QStringList>

namespace ts {

class Db;

// The program's own changes to the schema, apart from the statements of
// 命令表: defaults, indexes and columns that a later build of this program
// needs in a database an earlier build wrote. Each part brings its steps
// (SchemaPart::steps). The version lives in the table 程序结构版本; a
// database without it is version 0.
int programSchemaVersion(Db& db);
int newestProgramSchemaVersion();

struct SchemaVersionResult {
    int from = 0;
    int to = 0;
    // Changes that could not be made (a unique index over rows that are
    // not unique); the rest of the step went ahead.
    QStringList skipped;
};

// Runs every part's steps newer than the database, in version order, in one
// transaction, and writes nothing when it is there already.
SchemaVersionResult upgradeProgramSchema(Db& db);

// For a database just created with the newest schema.
void recordProgramSchemaVersion(Db& db);

// What the steps are made of. Each is safe to run on a database that has
// the change already.

// Creates the index unless one of its name exists.
void createIndex(Db& db, const IndexDef& index);
// Creates a unique index that backs an absolute rule. Rows an earlier build
// let in twice keep it from being made: it goes to `skipped` and the rule
// still holds for new rows through the serialised checks.
void createUniqueIndex(Db& db, const IndexDef& index, QStringList* skipped);
// Adds the column unless the table has it.
void addColumn(Db& db, const QString& table, const ColumnDef& column);
// Yes/no columns that nothing was written to read as "no": the rows that
// hold none get false, and false becomes the columns' default.
void defaultYesNoToFalse(Db& db, const QString& table, const QStringList& columns);

} // namespace ts
