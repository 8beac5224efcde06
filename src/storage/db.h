#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <stdexcept>

namespace ts {

enum class Engine { Sqlite, Postgres };

// Kinds of column of the schema; each engine has its own type for each.
enum class ColKind { Counter, Integer, Currency, DateTime, YesNo, Text, Memo };

// Where a database lives: a SQLite file, or postgresql://user[:password]@host[:port]/dbname.
struct DbTarget {
    Engine engine = Engine::Sqlite;
    QString file;          // SQLite
    QString host;          // PostgreSQL
    int port = 5432;
    QString user;
    QString password;
    QString dbname;

    // Anything that does not start with "postgresql://" (or "postgres://") is a file name.
    static std::optional<DbTarget> parse(const QString& text, QString* error);
    QString display() const;  // without the password
};

// A statement the engine refused. what() carries the engine's own text.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql);
    QString message() const { return message_; }
    QString sql() const { return sql_; }

private:
    QString message_;
    QString sql_;
};

// Named values for a statement: {{"phone", "138..."}, {"day", "2026-12-11"}}.
// Names are ASCII and carry no colon. ts::Money values are bound exactly.
using Binds = QVariantMap;

// The program's one connection. SQL is written once for both engines; the
// differences (column types, ids of new rows, how values come back) stay here.
class Db {
public:
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens an existing database. A SQLite file that does not exist is not
    // created; a file that is not a database of this program is refused.
    static std::unique_ptr<Db> open(const DbTarget& target, QString* error);
    // Creates a new database with the full schema. Refuses a target that
    // already holds tables. For PostgreSQL the database itself is created
    // when it does not exist yet.
    static std::unique_ptr<Db> create(const DbTarget& target, QString* error);

    Engine engine() const { return target_.engine; }
    const DbTarget& target() const { return target_; }
    QSqlDatabase handle() const;

    // Runs one statement; throws DbError when the engine refuses it. A select
    // comes back positioned before its first row.
    QSqlQuery exec(const QString& sql, const Binds& binds = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const Binds& binds = {});
    // Runs an insert and returns the id the engine gave the new row
    // (idColumn names the auto-numbered column, "id" or "编号" or "zdid").
    qint64 insert(const QString& sql, const Binds& binds, const QString& idColumn = QStringLiteral("id"));
    // Like exec() but reports failure instead of throwing (for statements
    // whose failure is expected and told to the operator).
    bool tryExec(const QString& sql, QString* error, const Binds& binds = {});

    QStringList tableNames() const;
    QStringList columnNames(const QString& table) const;

    // Engine column type for a kind of column of the schema.
    QString typeName(ColKind kind, int width) const;

    bool inTransaction() const { return inTransaction_; }

private:
    friend class Transaction;
    Db(const DbTarget& target, const QString& connectionName);
    bool openConnection(QString* error);
    void begin();
    void commit();
    void rollback();

    DbTarget target_;
    QString connectionName_;
    bool inTransaction_ = false;
};

// One operation's writes: all of them or none. Rolls back unless commit() was
// called, so an exception or an early return leaves nothing half-written.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Db& db_;
    bool done_ = false;
};

} // namespace ts
