/*
 * Tracks the program's own schema version, kept as one row of 程序结构版本, and brings a database up to
 * the newest version that the parts' steps name. upgradeProgramSchema compares the stored version
 * (0 when the table is absent) with the highest step version. Only if it is behind does it open a
 * write, serialise on the version table, re-read the version, run every newer step in version
 * order and store the new version. The other helpers are what steps are made of, and each leaves
 * the database unchanged when its change is already there. recordProgramSchemaVersion serves
 * createSchema's seed, inside that transaction.
 */
#include "storage/schema_version.h"

#include "storage/db.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace ts {

namespace {

const QString kVersionTable = QStringLiteral("程序结构版本");

bool hasVersionTable(Db& db)
{
    return db.tableNames().contains(kVersionTable);
}

QString indexSql(const IndexDef& i)
{
    // With "if not exists", an index whose name is already taken is left as it is, even if its
    // columns differ. A where clause is appended for a partial index.
    QString sql = QStringLiteral("create %1index if not exists %2 on %3 (%4)")
                      .arg(i.unique ? QStringLiteral("unique ") : QString(), i.name, i.table, i.columns);
    if (!i.where.isEmpty())
        sql += QStringLiteral(" where ") + i.where;
    return sql;
}

// Every part's steps in version order; within a version, in part order.
QList<const SchemaStep*> allSteps()
{
    // The pointers point into the static list behind schemaParts(), so they stay valid for the
    // life of the program.
    QList<const SchemaStep*> steps;
    for (const SchemaPart& p : schemaParts())
        for (const SchemaStep& s : p.steps)
            steps << &s;
    // A stable sort keeps part order within one version. For example, with part X holding steps 1
    // and 3 and part Y holding 2 and 3, the order is X1, Y2, X3, Y3.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const SchemaStep* a, const SchemaStep* b) { return a->version < b->version; });
    return steps;
}

void storeVersion(Db& db, int version)
{
    // Delete then insert leaves exactly one row, whatever earlier runs left behind.
    db.run(QStringLiteral("delete from 程序结构版本"));
    db.run(QStringLiteral("insert into 程序结构版本 (版本) values (:v)"), {{QStringLiteral("v"), version}});
}

} // namespace

void createIndex(Db& db, const IndexDef& index)
{
    db.run(indexSql(index));
}

void createUniqueIndex(Db& db, const IndexDef& index, QStringList* skipped)
{
    // The create runs under its own Transaction and is committed only if it succeeds. On failure,
    // the index name and the error text go to skipped and the function returns normally, so the
    // caller's step continues.
    Transaction step(db);
    QString error;
    if (db.tryExec(indexSql(index), &error))
        step.commit();
    else
        *skipped << QStringLiteral("%1：%2").arg(index.name, error);
}

void addColumn(Db& db, const QString& table, const ColumnDef& column)
{
    // The column list is checked first because the ALTER here has no if-not-exists form.
    if (!db.columnNames(table).contains(column.name))
        db.run(QStringLiteral("alter table %1 add column %2 %3").arg(table, column.name, db.typeName(column.kind, column.width)));
}

void defaultYesNoToFalse(Db& db, const QString& table, const QStringList& columns)
{
    // The part's own table and columns, named by its step: the write is the
    // part's, made through this one helper.
    for (const QString& c : columns)
        db.run(QStringLiteral("update %1 set %2=:no where %2 is null").arg(table, c), {{QStringLiteral("no"), false}});
    if (db.engine() == Engine::Postgres) {
        for (const QString& c : columns)
            db.run(QStringLiteral("alter table %1 alter column %2 set default false").arg(table, c));
        return;
    }
    // SQLite has no ALTER COLUMN; a default is part of the table's text in
    // its schema, which may be changed in place since the stored rows do not
    // depend on it.
    const QString sql = db.scalar(QStringLiteral("select sql from sqlite_master where type='table' and name=:t"),
                                  {{QStringLiteral("t"), table}})
                            .toString();
    QString changed = sql;
    for (const QString& c : columns) {
        // The pattern matches the escaped column name after a space, comma or parenthesis,
        // followed only by whitespace and then a comma or ")". For example, "(a integer, 开
        // boolean)" becomes "(a integer, 开 boolean default false)". A column that already has a
        // default does not match.
        const QRegularExpression re(
            QStringLiteral("(?<=[ ,(])%1 boolean(?=\\s*[,)])").arg(QRegularExpression::escape(c)));
        changed.replace(re, c + QStringLiteral(" boolean default false"));
    }
    // On a second run nothing matches, so the function ends here without touching the catalog.
    if (changed == sql)
        return;
    const int schemaVersion = db.scalar(QStringLiteral("pragma schema_version")).toInt();
    db.run(QStringLiteral("pragma writable_schema=on"));
    db.run(QStringLiteral("update sqlite_master set sql=:sql where type='table' and name=:t"),
           {{QStringLiteral("sql"), changed}, {QStringLiteral("t"), table}});
    // Raising schema_version makes other connections reload the table text they have cached.
    db.run(QStringLiteral("pragma schema_version=%1").arg(schemaVersion + 1));
    db.run(QStringLiteral("pragma writable_schema=off"));
}

int newestProgramSchemaVersion()
{
    int newest = 0;
    for (const SchemaPart& p : schemaParts())
        for (const SchemaStep& s : p.steps)
            newest = std::max(newest, s.version);
    return newest;
}

int programSchemaVersion(Db& db)
{
    if (!hasVersionTable(db))
        return 0;
    // On an empty table, max() is null and reads as 0.
    return db.scalar(QStringLiteral("select max(版本) from 程序结构版本")).toInt();
}

SchemaVersionResult upgradeProgramSchema(Db& db)
{
    SchemaVersionResult r;
    r.from = r.to = programSchemaVersion(db);
    if (r.from >= newestProgramSchemaVersion())
        return r;  // nothing to do: no write, no lock another station waits for
    db.write([&] {
        // The list is cleared at the start of the block, so each run of it reports only its own
        // skips.
        r.skipped.clear();
        // Two stations starting at once: the second finds the work done.
        db.serialise(kVersionTable);
        if (!hasVersionTable(db))
            db.run(QStringLiteral("create table 程序结构版本 (版本 integer)"));
        // The version is read again under the lock, because a station that started at the same
        // time may already have run the steps.
        r.from = programSchemaVersion(db);
        for (const SchemaStep* s : allSteps())
            if (s->version > r.from)
                s->run(db, &r.skipped);
        // The target is the newest version of all steps, not the last step run.
        r.to = newestProgramSchemaVersion();
        storeVersion(db, r.to);
    });
    for (const QString& s : r.skipped)
        std::fprintf(stderr, "tongshui: schema version %d: skipped %s\n", r.to, s.toLocal8Bit().constData());
    return r;
}

void recordProgramSchemaVersion(Db& db)
{
    // This requires an open transaction, so the version row lands together with the schema it
    // describes.
    db.requireTransaction("recordProgramSchemaVersion");
    storeVersion(db, newestProgramSchemaVersion());
}

} // namespace ts
