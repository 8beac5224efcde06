#include "storage/schema.h"

#include "storage/schema_version.h"
#include "storage/upgrade.h"

#include <QStringList>

namespace ts {

namespace {

// Storage's own tables: the upgrade statements of 命令表 with the version
// they reached, and the program's schema version.
SchemaPart storagePart()
{
    using namespace schema;
    SchemaPart p;
    p.folder = QStringLiteral("storage");
    p.tables = {
        table("命令表", {
            integer("版本号"),
            memo("sql语句"),
        }),
        table("版本号", {
            text("版本号"),
        }),
        // The program's own schema changes, apart from 命令表's statements.
        table("程序结构版本", {
            integer("版本"),
        }),
    };
    // A yes/no column's default is changed in SQLite's own catalog: it has
    // no statement for it. An auto-numbered column starts again from 1 when
    // its row of sqlite_sequence goes.
    p.otherObjects = {QStringLiteral("sqlite_master"), QStringLiteral("sqlite_sequence")};
    // The schema just written already is the newest: the upgrade statements
    // and the program's steps count as done, so the first start runs none.
    p.seed = [](Db& db) {
        recordKnownUpgrades(db);
        recordProgramSchemaVersion(db);
    };
    return p;
}

QString createTableSql(const Db& db, const TableDef& t)
{
    QStringList cols;
    for (const ColumnDef& c : t.columns)
        cols << c.name + QLatin1Char(' ') + db.typeName(c.kind, c.width);
    return QStringLiteral("create table %1 (%2)").arg(t.name, cols.join(QStringLiteral(", ")));
}

} // namespace

const QList<SchemaPart>& schemaParts()
{
    static const QList<SchemaPart> parts = [] {
        QList<SchemaPart> all{storagePart()};
        all << programSchemaParts();
        return all;
    }();
    return parts;
}

const QList<TableDef>& schemaTables()
{
    static const QList<TableDef> tables = [] {
        QList<TableDef> all;
        for (const SchemaPart& p : schemaParts())
            all << p.tables;
        return all;
    }();
    return tables;
}

const QList<IndexDef>& schemaIndexes()
{
    static const QList<IndexDef> indexes = [] {
        QList<IndexDef> all;
        for (const SchemaPart& p : schemaParts())
            all << p.indexes;
        return all;
    }();
    return indexes;
}

void createSchema(Db& db)
{
    Transaction tx(db);
    for (const TableDef& t : schemaTables())
        db.exec(createTableSql(db, t));
    for (const IndexDef& i : schemaIndexes())
        createIndex(db, i);
    for (const SchemaPart& p : schemaParts())
        if (p.createObjects)
            p.createObjects(db);
    for (const SchemaPart& p : schemaParts())
        if (p.seed)
            p.seed(db);
    tx.commit();
}

} // namespace ts
