#pragma once

#include "storage/money.h"
#include "support/test_db.h"

#include <QList>
#include <QProcess>
#include <QStringList>

#include <memory>

namespace ts::test {

// What one attempt of a station came to, read from the line it printed:
//   ok [NUMBER]                            NUMBER: the order it wrote
//   refused MESSAGE[\tCUSTOMER METHOD TOTAL]  an order names what it was for
//   busy MESSAGE[\tSTEP]
//   error MESSAGE[\tSTEP]
//   holding                                 (a station keeping a write open)
// A line of any other form reads as an error.
struct Attempt {
    enum class Kind { Ok, Refused, Busy, Error, Holding };
    Kind kind = Kind::Error;
    QString number;
    QString message;
    qint64 customer = 0;
    QString method;
    Money total;
    QString line;  // as printed
};
Attempt parseAttempt(const QString& line);

// Every attempt of the stations of a test, by what came of it.
struct Attempts {
    int ok = 0;
    QStringList numbers;  // of the orders the stations were told were written
    QList<Attempt> refused;
    // Attempts that met the other stations in their way past every retry:
    // the operator is told so and nothing is written. Rare, and only on a
    // heavily loaded machine.
    QStringList busy;
    QStringList other;  // errors, and busy lines telling anything else

    void add(const QStringList& lines);
    void add(const QList<QStringList>& outputs);
    int count() const { return ok + int(refused.size()) + int(busy.size()); }
    QStringList refusals() const;  // their messages
};

// Tests of several stations on one database: each station is a real
// ts_station process on the test's database, printing one line per attempt.
class StationsFixture : public DbTest {
protected:
    // The test's database as a station names it on its command line.
    QString target() const;

    // Starts one station; it runs until it ends or the test kills it.
    std::unique_ptr<QProcess> start(const QStringList& args);

    // Waits for a station to end by itself and gives the lines it printed.
    static QStringList linesOf(QProcess& p);

    // Starts every station at once and collects what each printed.
    QList<QStringList> run(const QList<QStringList>& stations);
};

} // namespace ts::test
