#pragma once

#include "storage/outcome.h"
#include "storage/rows.h"

#include <QFuture>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

namespace ts {

class SideReader;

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
    DbError(const QString& message, const QString& sql, const QString& code = {}, bool contention = false);
    QString message() const { return message_; }
    QString sql() const { return sql_; }
    // The engine's own code: SQLSTATE on PostgreSQL, the result code on SQLite.
    QString code() const { return code_; }
    // Another station was in the way (deadlock, serialisation failure, a
    // busy or locked file): running the whole operation again may succeed.
    bool isContention() const { return contention_; }

private:
    QString message_;
    QString sql_;
    QString code_;
    bool contention_ = false;
};

// An operation that still met another station in its way after its retries.
// Its message is the one the operator is shown; the engine's text has gone
// to standard error.
class DbBusy : public DbError {
public:
    explicit DbBusy(const DbError& last);
};

// The text shown when another station kept an operation from saving.
QString busyMessage();

// A write started while another operation of this program was still open
// and not the caller of this one: an event delivered from inside that
// operation (a timer, a click on another window during a progress box) tried
// to slip its own writes into it. A program error, never a data error.
class ForeignOperation : public std::logic_error {
public:
    ForeignOperation();
};

// How deep the event loop is in delivering events on this thread. The
// application object enters one scope for each event it delivers, so a
// write can tell the operation that called it from one that an event
// delivered in the middle of it.
class EventDelivery {
public:
    EventDelivery() { ++depth_; }
    ~EventDelivery() { --depth_; }
    EventDelivery(const EventDelivery&) = delete;
    EventDelivery& operator=(const EventDelivery&) = delete;
    static int depth() { return depth_; }

private:
    static thread_local int depth_;
};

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

    // Runs a select and reads every row (see Rows for how values come back).
    Rows select(const QString& sql, const Binds& binds = {});
    Rows select(const Query& q) { return select(q.sql, q.binds); }
    // For a statement this connection runs again and again (the board's
    // figures after every order): on PostgreSQL prepared once and kept, so
    // that the server parses and plans it once rather than every time.
    Rows selectKept(const Query& q);
    // Runs a select on a second connection of this program, in a thread of
    // its own (see SideReader), for an answer that may come a moment later
    // than the caller goes on: the count of a long list under its first
    // page. Inside a transaction, or on a database that only this
    // connection can see, it runs here and the future is ready at once.
    QFuture<Rows> selectAside(const Query& q);
    // Whether selectAside would read on the second connection now.
    bool readsAside() const;
    // Runs a statement that returns no rows; gives the number of rows it
    // changed.
    int run(const QString& sql, const Binds& binds = {});
    // Runs one statement; throws DbError when the engine refuses it. A select
    // comes back positioned before its first row. Outside a transaction a
    // statement that met another station runs again a few times, then
    // throws DbBusy. Storage only: on PostgreSQL
    // a cursor left half-read loses its rows when the next statement runs,
    // so logic reads through select().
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

    // Inside a transaction, on a table that holds no rows any more: its
    // auto-numbered column (ColKind::Counter) gives 1 to the next new row,
    // as a table created afresh would. Undone with the transaction on both
    // engines.
    void restartCounter(const QString& table, const QString& column);

    bool inTransaction() const { return depth_ > 0; }
    // For writes that belong to their caller's operation: throws when no
    // transaction is open, since a lone write could be left half-done.
    void requireTransaction(const char* what) const;

    // Runs `op` as one transaction and returns what it returns. An Outcome
    // that says "refused" rolls back whatever op wrote before refusing.
    // Called inside an open transaction, op joins it (as a savepoint) and the
    // outermost caller commits. When another station is in the way the whole
    // operation runs again, a few times, with a short pause; then DbBusy.
    // op must therefore be safe to run again: it reads what it checks inside.
    template <class Op>
    auto write(Op&& op) -> std::invoke_result_t<Op&>;

    // Runs fn once when the outermost transaction has committed, after every
    // write of the operation is visible; a rollback of the transaction (or of
    // the savepoint that queued it) drops it. Announcements go here, so that
    // nobody hears of a change that is then undone. Outside a transaction fn
    // runs at once, as if its own write had just committed.
    void afterCommit(std::function<void()> fn);

    // Inside a transaction: waits until no other station runs an operation
    // that serialises on the same rule, and keeps the rule until commit. A
    // rule is a fixed name ("产品名称") with an optional key (a customer
    // number). SQLite needs nothing: `begin immediate` already lets one
    // writer in at a time.
    void serialise(const QString& rule, qint64 key = 0);

    // How many times write() tries, and how long it waits between tries.
    static constexpr int kWriteAttempts = 5;

private:
    friend class Transaction;
    Db(const DbTarget& target, const QString& connectionName);
    bool openConnection(QString* error);
    QSqlQuery execOnce(const QString& sql, const Binds& binds);
    Rows rowsOf(QSqlQuery& q, const QString& sql);
    void begin();
    void commit();
    void rollback();
    // Runs once() again while another station is in the way, a few times.
    template <class Once>
    auto retryingContention(Once&& once) -> std::invoke_result_t<Once&>;
    static void pauseBeforeRetry(int attempt);
    static void reportContention(const DbError& e, int attempt);

    void runAfterCommit();

    DbTarget target_;
    QString connectionName_;
    int depth_ = 0;       // open Transaction objects, outermost first
    int savepoints_ = 0;  // names the next savepoint
    int ownerDelivery_ = 0;  // EventDelivery::depth() when the outermost began
    std::vector<std::function<void()>> afterCommit_;
    std::unique_ptr<SideReader> side_;  // opened at its first read
    std::map<QString, QSqlQuery> kept_;  // selectKept's statements, by text
};

// One operation's writes: all of them or none. Rolls back unless commit() was
// called, so an exception or an early return leaves nothing half-written.
// Inside an open transaction it is a savepoint: committing releases it,
// leaving without commit undoes only its own writes, and the outermost
// transaction decides.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    bool isOutermost() const { return savepoint_.isEmpty(); }

private:
    Db& db_;
    QString savepoint_;
    std::size_t queued_ = 0;  // after-commit work queued before this began
    bool done_ = false;
};

// A result that carries its Outcome with what else the operation gives back
// (a document number, a new id): refused, it rolls back like an Outcome.
template <class R>
concept CarriesOutcome = requires(const R& r) {
    { r.outcome } -> std::convertible_to<const Outcome&>;
};

template <class Once>
auto Db::retryingContention(Once&& once) -> std::invoke_result_t<Once&>
{
    for (int attempt = 1;; ++attempt) {
        try {
            return once();
        } catch (const DbBusy&) {
            throw;
        } catch (const DbError& e) {
            // Only what runs outside a transaction can start again: a joined
            // operation would run again inside one the engine has given up.
            if (!e.isContention() || inTransaction())
                throw;
            reportContention(e, attempt);
            if (attempt >= kWriteAttempts)
                throw DbBusy(e);
            pauseBeforeRetry(attempt);
        }
    }
}

template <class Op>
auto Db::write(Op&& op) -> std::invoke_result_t<Op&>
{
    using Result = std::invoke_result_t<Op&>;
    return retryingContention([&]() -> Result {
        Transaction tx(*this);
        if constexpr (std::is_void_v<Result>) {
            op();
            tx.commit();
        } else {
            Result r = op();
            if constexpr (std::is_same_v<Result, Outcome>) {
                if (r.ok)
                    tx.commit();
            } else if constexpr (CarriesOutcome<Result>) {
                if (r.outcome.ok)
                    tx.commit();
            } else {
                tx.commit();
            }
            return r;
        }
    });
}

} // namespace ts
