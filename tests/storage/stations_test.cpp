// Several stations on one database, as real processes.

#include "storage/db.h"
#include "support/stations.h"

using namespace ts;

namespace {

// What the stations printed: every attempt done or refused, none kept out
// by another station past its retries and none failed.
test::Attempts tally(const QList<QStringList>& outputs)
{
    // Folds attempts reported busy into other and empties busy, so an attempt kept out by another
    // station past its retries fails each test's other.isEmpty() check the same way a failed
    // attempt does.
    test::Attempts t;
    t.add(outputs);
    t.other = t.busy + t.other;
    t.busy.clear();
    return t;
}

} // namespace

// Rows are counted on the fixture's own connection, after run() has returned the stations' output.
class StationsTest : public test::StationsFixture {
protected:
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
};

TEST_P(StationsTest, SameNamesAndAddressesFromFourStationsGiveOneRowEach)
{
    // With n = 40, each of the four stations tries the same 40 product names and 40 addresses.
    // That is 320 attempts. Exactly one attempt per name lands (2 × 40 = 80 done), and the other
    // three are refused (2 × 3 × 40 = 240), each with one of the two duplicate messages.
    const int n = 40;
    QList<QStringList> stations;
    for (int s = 0; s < 4; ++s) {
        stations << QStringList{"add-products", "纯净水", QString::number(n)};
        stations << QStringList{"add-customers", "人民路", QString::number(n)};
    }
    const test::Attempts t = tally(run(stations));
    EXPECT_TRUE(t.other.isEmpty()) << t.other.join('\n').toStdString();
    EXPECT_EQ(t.ok, 2 * n);
    EXPECT_EQ(t.refused.size(), 2 * 3 * n);
    for (const QString& m : t.refusals())
        EXPECT_TRUE(m == "此产品名称已经存在！！" || m == "该客户地址已经存在！！") << m.toStdString();
    // Equal total and distinct counts mean no name or address was written twice by stations racing
    // past each other's check.
    EXPECT_EQ(count("select count(*) from 产品列表 where 产品名称 like '纯净水%'"), n);
    EXPECT_EQ(count("select count(distinct 产品名称) from 产品列表 where 产品名称 like '纯净水%'"), n);
    EXPECT_EQ(count("select count(*) from 客户资料 where 联系地址 like '人民路%'"), n);
    EXPECT_EQ(count("select count(distinct 联系地址) from 客户资料 where 联系地址 like '人民路%'"), n);
}

TEST_P(StationsTest, EveryCheckThenWriteRuleHoldsWithFourStations)
{
    struct Case {
        const char* kind;
        const char* table;   // where the rows land
        const char* column;  // the name column
        const char* refusal; // what the losers are told; null: every attempt lands
        int n;
    };
    const Case cases[] = {
        {"product-type", "商品类型", "类型", "已有重复的类型！！", 20},
        {"customer-type", "客户类型", "客户类型", "已有重复的客户类型！！", 20},
        {"region", "区域", "区域", "已有重复的区域设置！！", 20},
        {"sub-area", "小区域", "小区域", "已有重复的小区域设置！！", 20},
        {"worker", "员工列表", "姓名", "已有重复的配送员姓名！！", 20},
        {"salesperson", "业务员表", "姓名", "已有重复的业务员姓名！！", 20},
        {"income-category", "收入类别", "收入类别", "该类别已经存在！！", 20},
        {"operator", "登陆", "用户", "此用户名已经存在！！", 6},
        {"special-price", "特价表", "产品名称", nullptr, 20},
        {"ticket-balance", "客户水票总表", "产品名称", nullptr, 20},
    };
    // One rule at a time, four stations on it at once.
    for (const Case& c : cases) {
        QList<QStringList> stations;
        for (int s = 0; s < 4; ++s)
            stations << QStringList{"add", c.kind, QStringLiteral("名%1_").arg(c.kind), QString::number(c.n)};
        const test::Attempts t = tally(run(stations));
        EXPECT_TRUE(t.other.isEmpty()) << c.kind << ": " << t.other.join('\n').toStdString();
        // The backslash keeps the underscore after the kind literal in LIKE, where a bare _ would
        // match any character.
        const QString like = QStringLiteral("名%1\\_%%").arg(c.kind);
        const Binds b{{"p", like}};
        const QString where = QStringLiteral(" from %1 where %2 like :p escape '\\'").arg(c.table, c.column);
        EXPECT_EQ(db().scalar("select count(*)" + where, b).toInt(), c.n) << c.kind;
        EXPECT_EQ(db().scalar(QStringLiteral("select count(distinct %1)").arg(c.column) + where, b).toInt(), c.n) << c.kind;
        // For a rule that refuses, n = 20 gives 20 done and 60 refusals, all with the case's own
        // message.
        if (c.refusal) {
            EXPECT_EQ(t.ok, c.n) << c.kind;
            EXPECT_EQ(t.refusals(), QStringList(3 * c.n, QString::fromUtf8(c.refusal))) << c.kind;
        } else {
            EXPECT_EQ(t.ok, 4 * c.n) << c.kind;
        }
    }
    // Every station's ticket reached the one balance row of its kind.
    EXPECT_EQ(db().scalar("select sum(还剩数量) from 客户水票总表 where 客户编号=1").toInt(), 4 * 20);
}

TEST_P(StationsTest, RenamingOneCustomerFromFourStationsLandsEveryRename)
{
    const qint64 id = db().insert("insert into 客户资料 (客户姓名, 联系地址, 联系电话, 客户地区) "
                                  "values ('张三', '一号', '1', '城东')",
                                  {}, "id");
    db().exec("insert into 产品销售开票 (客户编号, 客户姓名) values (:id, '张三')", {{"id", id}});
    db().exec("insert into 欠桶 (客户编号, 客户姓名) values (:id, '张三')", {{"id", id}});
    // Renames have no duplicate check, so all 4 × 25 = 100 attempts must succeed and none may be
    // refused.
    const int n = 25;
    QList<QStringList> stations;
    for (int s = 0; s < 4; ++s)
        stations << QStringList{"rename-customer", QString::number(id), QStringLiteral("站%1名").arg(s), QString::number(n)};
    const test::Attempts t = tally(run(stations));
    EXPECT_TRUE(t.other.isEmpty()) << t.other.join('\n').toStdString();
    EXPECT_TRUE(t.refused.isEmpty()) << t.refusals().join('\n').toStdString();
    EXPECT_EQ(t.ok, 4 * n);
    // Whoever renamed last, the copies carry the same name as the customer.
    const QString name = db().scalar("select 客户姓名 from 客户资料 where id=:id", {{"id", id}}).toString();
    // With n = 25, each station's last rename produces a name ending in 名24, so the stored name
    // ends that way whichever station ran last.
    EXPECT_TRUE(name.endsWith("名" + QString::number(n - 1))) << name.toStdString();
    EXPECT_EQ(db().scalar("select 客户姓名 from 产品销售开票 where 客户编号=:id", {{"id", id}}).toString(), name);
    EXPECT_EQ(db().scalar("select 客户姓名 from 欠桶 where 客户编号=:id", {{"id", id}}).toString(), name);
}

TEST_P(StationsTest, AWriteHeldTooLongIsToldAsAnotherStationSaving)
{
    // The holder process keeps the write lock until it is killed. Waiting up to 30 seconds for its
    // holding line makes sure the lock is taken before the add runs.
    auto holder = start({"hold", "60"});
    ASSERT_TRUE(holder->waitForReadyRead(30000));
    ASSERT_TRUE(holder->readLine().startsWith("holding"));
    const QList<QStringList> out = run({{"add-products", "矿泉水", "1"}});
    // The holder is killed only after run() returns, so the lock stays held through every retry of
    // the add.
    holder->kill();
    holder->waitForFinished();
    ASSERT_EQ(out.first().size(), 1);
    // The single output line is the busy report with the operator's message, and no product was
    // written.
    EXPECT_EQ(out.first().first(), "busy " + busyMessage());
    EXPECT_EQ(count("select count(*) from 产品列表 where 产品名称 like '矿泉水%'"), 0);
}

TS_BOTH_ENGINES(StationsTest);
