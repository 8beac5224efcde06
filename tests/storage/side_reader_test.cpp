#include "storage/db.h"
#include "storage/side_reader.h"
#include "support/test_db.h"

using namespace ts;
using ts::test::DbTest;

class SideReaderTest : public DbTest {
protected:
    int typesNamed(SideReader& side, const QString& name)
    {
        return side.read({"select count(*) from 商品类型 where 类型=:t", {{"t", name}}}).result().value(0, 0).toInt();
    }
};

// The side connection is a connection of its own: it sees what has been
// committed, never the rows of a transaction still open on the program's
// connection, and a statement it cannot run comes back as the engine's error.
TEST_P(SideReaderTest, ReadsWhatIsCommittedOnAConnectionOfItsOwnAndCarriesErrorsBack)
{
    SideReader side(db().target());
    db().write([&] {
        db().run("insert into 商品类型 (类型) values ('侧读')");
        EXPECT_EQ(typesNamed(side, "侧读"), 0);
    });
    EXPECT_EQ(typesNamed(side, "侧读"), 1);

    QFuture<Rows> bad = side.read({"select nothing from no_such_table", {}});
    EXPECT_THROW(bad.result(), DbError);
    // The reader goes on after a failed statement.
    EXPECT_EQ(typesNamed(side, "侧读"), 1);

    // Through the program's connection: beside it outside a transaction,
    // on it (and at once) inside one.
    EXPECT_EQ(db().selectAside({"select count(*) from 商品类型 where 类型='侧读'", {}}).result().value(0, 0).toInt(), 1);
    db().write([&] {
        db().run("insert into 商品类型 (类型) values ('侧读二')");
        QFuture<Rows> inside = db().selectAside({"select count(*) from 商品类型 where 类型 like '侧读%'", {}});
        EXPECT_TRUE(inside.isFinished());
        EXPECT_EQ(inside.result().value(0, 0).toInt(), 2);
        return Outcome::refused("不留");
    });
}

TS_BOTH_ENGINES(SideReaderTest);
