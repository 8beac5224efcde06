#include "session/session_schema.h"
#include "storage/dates.h"
#include "storage/money.h"
#include "storage/schema.h"
#include "support/test_db.h"

#include <QFile>
#include <QSqlQuery>

#include <limits>

using namespace ts;
using ts::test::DbTest;

namespace {
QString s(const char* t) { return QString::fromUtf8(t); }
} // namespace

class SchemaTest : public DbTest {};

TEST_P(SchemaTest, EveryTableAndColumnExists)
{
    for (const TableDef& t : schemaTables()) {
        QStringList expected;
        for (const ColumnDef& c : t.columns)
            expected << c.name.toLower();
        QStringList actual = db().columnNames(t.name);
        for (QString& c : actual)
            c = c.toLower();
        EXPECT_EQ(actual, expected) << t.name.toStdString();
    }
    // Nothing else but the tables a part names as its own other objects
    // (the short-term search table and its positions).
    QStringList known;
    for (const TableDef& t : schemaTables())
        known << t.name;
    for (const SchemaPart& p : schemaParts())
        known << p.otherObjects;
    for (const QString& t : db().tableNames())
        EXPECT_TRUE(known.contains(t)) << t.toStdString();
}

TEST_P(SchemaTest, SettingsTablesHoldOneRowAndAdminCanBeFound)
{
    for (const char* table : {"提成方式", "串口编号", "来电路数", "录音设备", "颜色显示", "未订水提醒天数", "预约设置",
                              "饮水机清洗提醒", "版本号"})
        EXPECT_EQ(db().scalar(s("select count(*) from %1").arg(s(table))).toInt(), 1) << table;
    EXPECT_EQ(db().scalar(s("select count(*) from 短信帐户")).toInt(), 0);
    EXPECT_EQ(db().scalar(s("select 编号 from 串口编号")).toInt(), 0);
    EXPECT_EQ(db().scalar(s("select 录音设备 from 录音设备")).toString(), QString());
    EXPECT_EQ(db().scalar(s("select right8 from 登陆 where 用户=:u"), {{"u", "admin"}}).toString(), fullRights());
}

TEST_P(SchemaTest, ValuesComeBackTheSameOnBothEngines)
{
    const qint64 id = db().insert(
        s("insert into 产品销售开票 (单据编号, 购物日期, 产品名称, 数量, 销售单价, 应付货款, 发货完毕, 时间) "
          "values (:no, :day, :p, :n, :price, :due, :done, :t)"),
        {{"no", "202612110001"}, {"day", dbDate(QDate(2026, 12, 11))}, {"p", s("18.9L桶装水")}, {"n", 3},
         {"price", Money::fromUnits(125000).toVariant()}, {"due", Money::fromUnits(375000).toVariant()},
         {"done", false}, {"t", "2026-12-11 08:30:00"}});
    EXPECT_GT(id, 0);
    QSqlQuery q = db().exec(s("select * from 产品销售开票 where id=:id"), {{"id", id}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(dateText(q.value(s("购物日期"))), "2026-12-11");
    EXPECT_EQ(Money::fromVariant(q.value(s("销售单价"))), Money::fromUnits(125000));
    EXPECT_FALSE(q.value(s("发货完毕")).toBool());
    EXPECT_EQ(q.value(s("产品名称")).toString(), s("18.9L桶装水"));
    q.finish();

    // Text dates compare as the program writes them, on a DATETIME column.
    EXPECT_EQ(db().scalar(s("select count(*) from 产品销售开票 where 购物日期=:d"), {{"d", "2026-12-11"}}).toInt(), 1);
    EXPECT_EQ(db().scalar(s("select count(*) from 产品销售开票 where 购物日期 between :a and :b"),
                          {{"a", "2026-12-11"}, {"b", "2026-12-12"}})
                  .toInt(),
              1);
    EXPECT_EQ(db().scalar(s("select count(*) from 产品销售开票 where 发货完毕=:f"), {{"f", false}}).toInt(), 1);
    db().exec(s("update 产品销售开票 set 实付货款=数量*销售单价"));
    EXPECT_EQ(Money::fromVariant(db().scalar(s("select 实付货款 from 产品销售开票"))), Money::fromUnits(375000));

    // A table declared with Id (客户资料) or ID names its key id in a read row
    // on both engines, as PostgreSQL's folding does, so its map finds "id".
    const qint64 customer = db().insert(s("insert into 客户资料 (客户姓名) values (:n)"), {{"n", s("张三")}});
    const Rows r = db().select(s("select * from 客户资料 where id=:id"), {{"id", customer}});
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r.fields().contains("id"));
    EXPECT_FALSE(r.fields().contains("Id"));
    EXPECT_EQ(r.map(0).value("id").toLongLong(), customer);
    EXPECT_EQ(r.map(0).value(s("客户姓名")).toString(), s("张三"));
}

TEST_P(SchemaTest, MoneySumsAreExact)
{
    {
        Transaction tx(db());
        for (int i = 0; i < 20000; ++i)
            db().exec(s("insert into 费用登记表 (资金名称, 金额) values ('x', :m)"), {{"m", Money::fromUnits(100).toVariant()}});
        tx.commit();
    }
    EXPECT_EQ(Money::fromVariant(db().scalar(s("select sum(金额) as cc from 费用登记表"))), Money::yuan(200));
}

TEST_P(SchemaTest, LargeStoredAmountsReadAsThemselvesNeverAsZero)
{
    // Beyond what the program writes itself, as another program may have.
    db().exec(s("insert into 费用登记表 (资金名称, 金额) values ('a', 123456789012.5), ('b', 920000000000000), "
                "('c', -999999999999999.9999)"));
    const Rows r = db().select(s("select 资金名称, 金额 from 费用登记表 order by 资金名称"));
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.value(0, s("金额")).value<Money>(), Money::fromUnits(1234567890125000));
    EXPECT_EQ(r.value(1, s("金额")).value<Money>(), Money::fromUnits(9200000000000000000));
    EXPECT_EQ(r.value(2, s("金额")).value<Money>(), Money::fromUnits(-std::numeric_limits<std::int64_t>::max()));
    // Summing them refuses rather than wraps.
    EXPECT_THROW(r.value(1, s("金额")).value<Money>() + Money::yuan(1), MoneyOverflow);
}

TEST_P(SchemaTest, TransactionLeavesNothingWhenItStopsHalfWay)
{
    const int before = db().scalar(s("select count(*) from 登陆")).toInt();
    try {
        Transaction tx(db());
        db().exec(s("insert into 登陆 (用户, 密码) values ('a', 'b')"));
        db().exec(s("insert into no_such_table values (1)"));
        tx.commit();
        FAIL() << "the second statement must fail";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(db().scalar(s("select count(*) from 登陆")).toInt(), before);
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(SchemaTest, DeletedIdsAreNotGivenOutAgain)
{
    const qint64 a = db().insert(s("insert into 客户资料 (客户姓名) values ('甲')"), {}, "id");
    db().exec(s("delete from 客户资料 where id=:id"), {{"id", a}});
    const qint64 b = db().insert(s("insert into 客户资料 (客户姓名) values ('乙')"), {}, "id");
    EXPECT_GT(b, a);
}

TEST_P(SchemaTest, CreateRefusesATargetWithTables)
{
    QString error;
    EXPECT_EQ(Db::create(db().target(), &error), nullptr);
    EXPECT_TRUE(error.contains(s("已经有数据表"))) << error.toStdString();
}

TS_BOTH_ENGINES(SchemaTest);

// Dates go to and come from the database as text of one shape; the years a
// four-digit field cannot hold are written as the general formatter would.
TEST(DbDates, WrittenAsTheDatabaseStoresThem)
{
    const QDateTime cases[] = {
        {QDate(2026, 12, 11), QTime(8, 30, 5)}, {QDate(2026, 1, 1), QTime(0, 0)},
        {QDate(1, 2, 3), QTime(23, 59, 59)},    {QDate(999, 12, 31), QTime(10, 0)},
        {QDate(9999, 12, 31), QTime(1, 2, 3)},  {QDate(10000, 1, 1), QTime(0, 0, 1)},
        {QDate(-5, 6, 7), QTime(4, 5, 6)},      {},
    };
    for (const QDateTime& t : cases) {
        SCOPED_TRACE(t.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(dbDate(t.date()), t.date().toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(dbDateTime(t), t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
    EXPECT_EQ(dbDateTime(QDateTime(QDate(2026, 12, 11), QTime(8, 30, 5))), s("2026-12-11 08:30:05"));
    EXPECT_EQ(dateText(QDateTime(QDate(2026, 12, 11), QTime(0, 0))), s("2026-12-11"));
    EXPECT_EQ(dbDate(QDate()), QString());
}

TEST(DbOpen, RefusesFilesThatAreNotOurDatabase)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.db");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some notes\n");
    f.close();
    const QString missing = dir.filePath("missing.db");

    for (const QString& file : {text, missing}) {
        QString error;
        EXPECT_EQ(Db::open(*DbTarget::parse(file, &error), &error), nullptr) << file.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(missing)) << "opening must not create a file";
    QFile again(text);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("just some notes\n"));
}

TEST(DbOpen, ADirectoryIsCalledADirectory)
{
    QTemporaryDir dir;
    QString error;
    const auto target = DbTarget::parse(dir.path(), &error);
    ASSERT_TRUE(target);
    EXPECT_FALSE(Db::open(*target, &error));
    EXPECT_TRUE(error.contains("目录")) << error.toStdString();
    error.clear();
    EXPECT_FALSE(Db::create(*target, &error));
    EXPECT_TRUE(error.contains("目录")) << error.toStdString();
}

TEST(DbTargetParse, Cases)
{
    struct Case {
        const char* text;
        bool ok;
        Engine engine;
        const char* host;
        int port;
        const char* db;
    };
    const Case cases[] = {
        {"tongshui.db", true, Engine::Sqlite, "", 0, ""},
        {"postgresql://postgres@127.0.0.1:5433/station", true, Engine::Postgres, "127.0.0.1", 5433, "station"},
        {"postgresql://u:pw@server/station", true, Engine::Postgres, "server", 5432, "station"},
        {"postgresql://u@server/", false, Engine::Postgres, "", 0, ""},
        {"postgresql://u@/station", false, Engine::Postgres, "", 0, ""},
        {"postgresql://u@server/bad;name", false, Engine::Postgres, "", 0, ""},
        {"", false, Engine::Sqlite, "", 0, ""},
        {"postgresql://u:secret99@server:99999999/station", false, Engine::Postgres, "", 0, ""},
    };
    for (const Case& c : cases) {
        QString error;
        const auto t = DbTarget::parse(QString::fromUtf8(c.text), &error);
        ASSERT_EQ(t.has_value(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty()) << c.text;
            EXPECT_FALSE(error.contains("secret99")) << error.toStdString();
            continue;
        }
        EXPECT_EQ(t->engine, c.engine) << c.text;
        if (c.engine == Engine::Postgres) {
            EXPECT_EQ(t->host, c.host);
            EXPECT_EQ(t->port, c.port);
            EXPECT_EQ(t->dbname, c.db);
            EXPECT_FALSE(t->display().contains("pw"));
        }
    }
}
