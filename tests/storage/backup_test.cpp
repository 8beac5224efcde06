// Backups taken while another station confirms orders, and restores of good
// and bad files, on both engines.

#include "storage/backup.h"
#include "storage/db.h"
#include "storage/schema_version.h"
#include "support/builders.h"
#include "support/stations.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

namespace ts {
namespace {

const QDate kDay(2026, 12, 11);
constexpr int kStartStock = 100000;

// What the database holds, as far as the checks below compare it.
struct Picture {
    qint64 lines = 0;
    qint64 documents = 0;
    std::map<QString, qint64> stock;
    qint64 ordersCounted = 0;  // the customers' 订水总次数 together

    bool operator==(const Picture&) const = default;
};

Picture pictureOf(Db& db)
{
    Picture p;
    p.lines = db.scalar(QStringLiteral("select count(*) from 产品销售开票")).toLongLong();
    p.documents = db.scalar(QStringLiteral("select count(distinct 单据编号) from 产品销售开票")).toLongLong();
    const Rows s = db.select(QStringLiteral("select 产品名称,数量 from 库存总表"));
    for (int i = 0; i < s.size(); ++i)
        p.stock[s.text(i, QStringLiteral("产品名称"))] = s.value(i, QStringLiteral("数量")).toLongLong();
    p.ordersCounted = db.scalar(QStringLiteral("select coalesce(sum(订水总次数),0) from 客户资料")).toLongLong();
    return p;
}

// Only whole orders: every unit the lines took is gone from the stock, and
// every order is counted on its customer.
void expectWholeOrders(Db& db)
{
    const Rows sold = db.select(QStringLiteral("select 产品名称,sum(数量) as n from 产品销售开票 group by 产品名称"));
    std::map<QString, qint64> taken;
    for (int i = 0; i < sold.size(); ++i)
        taken[sold.text(i, QStringLiteral("产品名称"))] = sold.value(i, QStringLiteral("n")).toLongLong();
    const Picture p = pictureOf(db);
    for (const auto& [product, units] : p.stock)
        EXPECT_EQ(units + taken[product], kStartStock) << product.toStdString();
    EXPECT_EQ(p.ordersCounted, p.documents);
}

class BackupTest : public test::StationsFixture {
protected:
    void SetUp() override
    {
        test::StationsFixture::SetUp();
        if (!db_)
            return;
        test::Depot depot{QStringLiteral("一号库"),
                          {{QStringLiteral("桶装水"), QStringLiteral("12.5"), QStringLiteral("0.5"), kStartStock},
                           {QStringLiteral("纯净水"), QStringLiteral("8"), QStringLiteral("0.3"), kStartStock}},
                          {{QStringLiteral("李四")}}};
        for (int i = 0; i < 4; ++i)
            depot.customers << QVariantMap{};
        customers_ = test::addDepot(db(), depot);
        folder_ = dir_.filePath(QStringLiteral("备份"));
        QDir().mkpath(folder_);
    }

    QStringList confirming(int n)
    {
        QStringList ids;
        for (qint64 id : customers_)
            ids << QString::number(id);
        return {QStringLiteral("confirm-orders"), QString::number(n), QStringLiteral("7"), kDay.toString(Qt::ISODate),
                QStringLiteral("customers=") + ids.join(QLatin1Char(',')), QStringLiteral("pay=现金")};
    }

    maintenance::Source source() { return maintenance::sourceOf(db()); }
    Engine engine() const { return GetParam(); }

    // A backup of the database as it stands now.
    QString backupNow(const QString& name)
    {
        const maintenance::Written w = maintenance::backup(source(), QDir(folder_).filePath(name));
        EXPECT_TRUE(w.outcome.ok) << w.outcome.message.toStdString();
        EXPECT_TRUE(QFileInfo::exists(w.file)) << w.file.toStdString();
        return w.file;
    }

    QStringList filesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }

    QList<qint64> customers_;
    QString folder_;
};

TEST_P(BackupTest, ACopyTakenWhileAStationConfirmsOrdersHoldsOnlyWholeOrdersAndRestoresAsItWas)
{
    auto station = start(confirming(200));
    // Taken while the station writes: wait until it has written some.
    for (int i = 0; i < 600 && db().scalar(QStringLiteral("select count(*) from 产品销售开票")).toInt() < 20; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QStringList copies;
    for (int i = 0; i < 3; ++i)
        copies << backupNow(QStringLiteral("station"));
    const QStringList lines = linesOf(*station);
    test::Attempts a;
    a.add(lines);
    EXPECT_GT(a.ok, 0);
    EXPECT_TRUE(a.other.isEmpty()) << a.other.join(QLatin1Char('\n')).toStdString();

    // Three files under three names, none overwritten.
    EXPECT_EQ(QFileInfo(copies.at(1)).fileName(), engine() == Engine::Sqlite ? QStringLiteral("station (2).db")
                                                                             : QStringLiteral("station (2).dump"));
    EXPECT_EQ(filesIn(folder_).size(), 3) << filesIn(folder_).join(QLatin1Char(' ')).toStdString();

    const Picture finished = pictureOf(db());
    expectWholeOrders(db());
    // The first copy, put back: the orders it caught, whole, and not the
    // ones confirmed after it.
    const maintenance::Written r = maintenance::restore(source(), copies.first());
    ASSERT_TRUE(r.outcome.ok) << r.outcome.message.toStdString();
    EXPECT_EQ(r.outcome.message, QStringLiteral("数据文件恢复成功"));
    const Picture restored = pictureOf(db());
    expectWholeOrders(db());
    EXPECT_GT(restored.lines, 0);
    EXPECT_LT(restored.lines, finished.lines);
    if (engine() == Engine::Sqlite) {
        auto copy = Db::open(*DbTarget::parse(copies.first(), nullptr), nullptr);
        ASSERT_TRUE(copy);
        EXPECT_EQ(pictureOf(*copy), restored);
    }

    // What was there before the restore is kept and comes back whole.
    ASSERT_TRUE(QFileInfo::exists(r.file)) << r.file.toStdString();
    EXPECT_TRUE(QFileInfo(r.file).fileName().startsWith(QStringLiteral("tongshui-恢复前-")));
    const maintenance::Written back = maintenance::restore(source(), r.file);
    ASSERT_TRUE(back.outcome.ok) << back.outcome.message.toStdString();
    EXPECT_EQ(pictureOf(db()), finished);
    EXPECT_TRUE(maintenance::upgrade(db()).isEmpty());
}

// Each bad file is refused before anything happens: the database keeps its
// rows and no copy of it is made.
TEST_P(BackupTest, AFileThatIsNoGoodBackupIsRefusedAndChangesNothing)
{
    test::addOrderLine(db(), {{"单据编号", "202612110001"}, {"购物日期", "2026-12-11"}, {"产品名称", "桶装水"}, {"数量", 2}});
    const QString good = backupNow(QStringLiteral("good"));

    // A file that is no database, and (SQLite) a database of another program.
    const QString text = QDir(folder_).filePath(QStringLiteral("text.db"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PGDMP SQLite format 3 and neither");
    }
    const QString foreign = QDir(folder_).filePath(QStringLiteral("foreign.db"));
    if (engine() == Engine::Sqlite) {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            other.setDatabaseName(foreign);
            ASSERT_TRUE(other.open());
            QSqlQuery(other).exec(QStringLiteral("create table 客户 (姓名 text)"));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    }
    // A backup cut short.
    const QString truncated = QDir(folder_).filePath(QStringLiteral("truncated"));
    ASSERT_TRUE(QFile::copy(good, truncated));
    ASSERT_TRUE(QFile::resize(truncated, QFileInfo(good).size() * 2 / 3));
    // A backup of a later build of the program.
    db().write([&] {
        db().run(QStringLiteral("insert into 程序结构版本 (版本) values (:v)"),
                 {{QStringLiteral("v"), newestProgramSchemaVersion() + 1}});
    });
    const QString newer = backupNow(QStringLiteral("newer"));
    db().write([&] {
        db().run(QStringLiteral("delete from 程序结构版本 where 版本=:v"), {{QStringLiteral("v"), newestProgramSchemaVersion() + 1}});
    });

    const Picture before = pictureOf(db());
    const QString databaseDir =
        engine() == Engine::Sqlite ? QFileInfo(db().target().file).absolutePath() : QString();
    const QStringList databaseFolder = databaseDir.isEmpty() ? QStringList() : filesIn(databaseDir);
    const QStringList backupFolder = filesIn(folder_);
    struct Case {
        QString file;
        const char* says;
    };
    QList<Case> cases{
        {text, engine() == Engine::Sqlite ? "不是数据库文件" : "不是 PostgreSQL 的备份文件"},
        {truncated, "损坏"},
        {newer, "更新版本的程序"},
        {QDir(folder_).filePath(QStringLiteral("missing.db")), "找不到文件"},
    };
    if (engine() == Engine::Sqlite)
        cases.append({foreign, "不是本系统的数据库"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const maintenance::Written r = maintenance::restore(source(), c.file);
        EXPECT_FALSE(r.outcome.ok);
        EXPECT_TRUE(r.outcome.message.startsWith(QStringLiteral("数据文件恢复失败！"))) << r.outcome.message.toStdString();
        EXPECT_TRUE(r.outcome.message.contains(QString::fromUtf8(c.says))) << r.outcome.message.toStdString();
        EXPECT_EQ(pictureOf(db()), before);
        EXPECT_EQ(filesIn(folder_), backupFolder);
        if (!databaseDir.isEmpty()) {
            EXPECT_EQ(filesIn(databaseDir), databaseFolder);
        }
    }
    // The good one still goes in.
    EXPECT_TRUE(maintenance::restore(source(), good).outcome.ok);
    EXPECT_EQ(pictureOf(db()), before);
}

TEST(BackupFileNameTest, TheEnginesExtensionOnceAndNeverAnExistingName)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("水站"));
    EXPECT_EQ(maintenance::backupFileName(base, Engine::Sqlite), base + QStringLiteral(".db"));
    EXPECT_EQ(maintenance::backupFileName(base + QStringLiteral(".db"), Engine::Sqlite), base + QStringLiteral(".db"));
    EXPECT_EQ(maintenance::backupFileName(base + QStringLiteral(".DB"), Engine::Sqlite), base + QStringLiteral(".db"));
    EXPECT_EQ(maintenance::backupFileName(base, Engine::Postgres), base + QStringLiteral(".dump"));
    for (const char* taken : {"水站.db", "水站 (2).db"}) {
        QFile f(dir.filePath(QString::fromUtf8(taken)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(maintenance::backupFileName(base + QStringLiteral(".db"), Engine::Sqlite), base + QStringLiteral(" (3).db"));
}

TEST(BackupToolsTest, AServerNewerThanEveryInstalledToolIsToldWhatToInstall)
{
    QTemporaryDir dir;
    maintenance::Source source;
    source.target.engine = Engine::Postgres;
    source.target.host = QStringLiteral("127.0.0.1");
    source.target.dbname = QStringLiteral("station");
    source.serverVersion = 990001;  // a major version no machine here has tools for
    const maintenance::Written w = maintenance::backup(source, dir.filePath(QStringLiteral("station")));
    EXPECT_FALSE(w.outcome.ok);
    EXPECT_TRUE(w.outcome.message.startsWith(QStringLiteral("数据文件备份失败！"))) << w.outcome.message.toStdString();
    EXPECT_TRUE(w.outcome.message.contains(QStringLiteral("postgresql-client-99"))) << w.outcome.message.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A station killed at any moment of a restore leaves the database as it was
// or as the backup has it, never a mix, and never a damaged file. SQLite
// only: a killed station's pg_restore and psql would run on without it.
class RestoreKillTest : public BackupTest {};

TEST_P(RestoreKillTest, AStationKilledWhileItRestoresLeavesTheOldContentsOrTheNew)
{
    db().write([&] {
        for (int i = 0; i < 10000; ++i)
            test::addOrderLine(db(), {{"单据编号", QStringLiteral("20261211%1").arg(i, 4, 10, QLatin1Char('0'))},
                                      {"购物日期", "2026-12-11"},
                                      {"产品名称", "桶装水"},
                                      {"数量", 1 + i % 3},
                                      {"地址", QStringLiteral("花园路%1号").arg(i)}});
    });
    const Picture before = pictureOf(db());
    const QString full = backupNow(QStringLiteral("full"));
    db().write([&] { db().run(QStringLiteral("delete from 产品销售开票 where id % 2 = 0")); });
    const Picture after = pictureOf(db());
    const QString half = backupNow(QStringLiteral("half"));
    ASSERT_NE(before, after);

    std::mt19937 random(17);
    int old = 0, restored = 0, midway = 0;
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        auto station = start({QStringLiteral("restore"), full});
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 150));
        station->kill();
        station->waitForFinished();
        // A journal left behind: killed in the middle of writing the pages.
        if (QFileInfo(db().target().file + QStringLiteral("-journal")).size() > 0)
            ++midway;
        // The next reader rolls a hot journal back, as a station starting
        // after the killed one would.
        const Picture now = pictureOf(db());
        EXPECT_TRUE(now == before || now == after) << now.lines;
        EXPECT_EQ(db().scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
        if (now == before) {
            ++restored;
            ASSERT_TRUE(maintenance::restore(source(), half).outcome.ok);
        } else {
            ++old;
        }
    }
    std::printf("restores killed: %d left the contents as they were (%d of them half-way through the pages), "
                "%d had put the backup in\n",
                old, midway, restored);
}

INSTANTIATE_TEST_SUITE_P(Engines, RestoreKillTest, ::testing::Values(Engine::Sqlite), test::engineName);

TS_BOTH_ENGINES(BackupTest);

} // namespace
} // namespace ts
