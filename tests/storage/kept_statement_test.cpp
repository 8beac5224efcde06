#include "storage/db.h"
#include "support/test_db.h"

using namespace ts;
using ts::test::DbTest;

class KeptStatementTest : public DbTest {};

// A statement kept prepared answers each run with its own values and the
// data as it is then, and goes on answering after its table has changed
// under it, which PostgreSQL refuses to run a kept plan for.
TEST_P(KeptStatementTest, AKeptStatementAnswersAgainAndSurvivesItsTableChanging)
{
    const Query named{"select * from 商品类型 where 类型=:t", {{"t", "留"}}};
    EXPECT_EQ(db().selectKept(named).size(), 0);
    db().run("insert into 商品类型 (类型) values ('留')");
    db().run("insert into 商品类型 (类型) values ('另')");
    EXPECT_EQ(db().selectKept(named).size(), 1);
    EXPECT_EQ(db().selectKept({named.sql, {{"t", "另"}}}).size(), 1);

    const int columns = db().selectKept(named).fields().size();
    db().exec("alter table 商品类型 add column 备注甲 varchar(20)");
    const Rows after = db().selectKept(named);
    EXPECT_EQ(after.size(), 1);
    EXPECT_EQ(after.fields().size(), columns + 1);
    EXPECT_EQ(db().selectKept(named).fields().size(), columns + 1);

    // Another connection writes at once after a kept statement has run: on
    // SQLite one left open would hold the file's read lock against it.
    QString error;
    auto other = Db::open(db().target(), &error);
    ASSERT_TRUE(other) << error.toStdString();
    other->run("update 商品类型 set 备注甲='新' where 类型='留'");
    EXPECT_EQ(db().scalar("select 备注甲 from 商品类型 where 类型='留'"), QVariant("新"));
}

TS_BOTH_ENGINES(KeptStatementTest);
