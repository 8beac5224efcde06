/*
 * Turns the lines that ts_station processes print into counted results, and starts and collects
 * those processes. parseAttempt classifies one line by its first word, and Attempts::add sorts
 * lines into an ok count with numbers, refusals, busy and other. StationsFixture launches stations
 * against the test's database and gathers their standard output. run() starts every station before
 * waiting on any, so they work on the database at the same time.
 */
#include "support/stations.h"

#include "support/builders.h"

namespace ts::test {

Attempt parseAttempt(const QString& line)
{
    Attempt a;
    a.line = line;
    // Only the first space splits: "refused no stock\t12 cash 3.50" gives word "refused", message
    // "no stock", customer 12, method "cash" and total money("3.50").
    const QString word = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    a.message = rest.section(QLatin1Char('\t'), 0, 0);
    if (word == QLatin1String("ok")) {
        a.kind = Attempt::Kind::Ok;
        a.number = rest;
        a.message.clear();
    } else if (word == QLatin1String("refused") && !rest.isEmpty()) {
        a.kind = Attempt::Kind::Refused;
        if (rest.contains(QLatin1Char('\t'))) {
            const QStringList what = rest.section(QLatin1Char('\t'), 1).split(QLatin1Char(' '));
            a.customer = what.value(0).toLongLong();
            a.method = what.value(1);
            a.total = money(what.value(2));
        }
    } else if (word == QLatin1String("busy") && !rest.isEmpty()) {
        a.kind = Attempt::Kind::Busy;
    } else if (line == QLatin1String("holding")) {
        a.kind = Attempt::Kind::Holding;
        a.message.clear();
    } else {
        a.kind = Attempt::Kind::Error;
    }
    return a;
}

void Attempts::add(const QStringList& lines)
{
    for (const QString& l : lines) {
        const Attempt a = parseAttempt(l);
        switch (a.kind) {
        case Attempt::Kind::Ok:
            ++ok;
            if (!a.number.isEmpty())
                numbers << a.number;
            break;
        case Attempt::Kind::Refused:
            refused << a;
            break;
        case Attempt::Kind::Busy:
            (a.message == busyMessage() ? busy : other) << l;
            break;
        case Attempt::Kind::Holding:
            break;
        case Attempt::Kind::Error:
            other << l;
            break;
        }
    }
}

void Attempts::add(const QList<QStringList>& outputs)
{
    for (const QStringList& lines : outputs)
        add(lines);
}

QStringList Attempts::refusals() const
{
    QStringList messages;
    for (const Attempt& a : refused)
        messages << a.message;
    return messages;
}


QString StationsFixture::target() const
{
    // A SQLite station gets the bare file path, a PostgreSQL one the target's display form.
    return db_->engine() == Engine::Sqlite ? db_->target().file : db_->target().display();
}

std::unique_ptr<QProcess> StationsFixture::start(const QStringList& args)
{
    auto p = std::make_unique<QProcess>();
    // Station errors go straight to the test's stderr, so linesOf reads only stdout.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QStringLiteral(TS_STATION_PATH), QStringList{target()} + args);
    EXPECT_TRUE(p->waitForStarted());
    return p;
}

QStringList StationsFixture::linesOf(QProcess& p)
{
    EXPECT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    // SkipEmptyParts drops the empty piece after the final newline.
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QList<QStringList> StationsFixture::run(const QList<QStringList>& stations)
{
    std::vector<std::unique_ptr<QProcess>> running;
    for (const QStringList& args : stations)
        running.push_back(start(args));
    QList<QStringList> out;
    for (auto& p : running)
        out << linesOf(*p);
    return out;
}

} // namespace ts::test
