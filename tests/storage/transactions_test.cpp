/*
 * Exercises Db::write on both engines. It covers nested operations joining the outermost one,
 * savepoint rollback of a refused or failing inner operation, whole reruns on contention up to
 * Db::kWriteAttempts, work queued with afterCommit, and writes tried while an EventDelivery is
 * alive. Further tests cover walking a fetched Rows while other statements run, LIKE patterns
 * built from typed text, and Money's rounding and overflow. WriteTest's helpers count and insert
 * rows of 商品类型 through db(), and the tests compare counts with the value read before writing.
 */
#include "storage/db.h"
#include "storage/money.h"
#include "support/test_db.h"

using namespace ts;
using ts::test::DbTest;

class WriteTest : public DbTest {
protected:
    int types() { return db().scalar("select count(*) from 商品类型").toInt(); }
    void addType(const QString& t) { db().run("insert into 商品类型 (类型) values (:t)", {{"t", t}}); }
};

TEST_P(WriteTest, AnOperationInsideAnotherJoinsItAndTheOutermostDecides)
{
    const int before = types();
    db().write([&] {
        addType("甲");
        // The inner operation fails: only its own writes go.
        EXPECT_THROW(db().write([&] {
            addType("乙");
            // The failing inner operation rolls back only to its own start: 乙 goes, 甲 stays, and
            // the outer operation carries on after the DbError is caught.
            db().run("insert into no_such_table values (1)");
        }),
                     DbError);
        // A refused inner operation leaves nothing either.
        const Outcome refused = db().write([&] {
            // Returning Outcome::refused undoes the inner writes without throwing, and ok reports
            // false.
            addType("丙");
            return Outcome::refused("不行");
        });
        EXPECT_FALSE(refused.ok);
        db().write([&] { addType("丁"); });
    });
    // 甲 and 丁 remain while 乙 and 丙 are gone, so the count rises by exactly 2.
    EXPECT_EQ(types(), before + 2);
    EXPECT_EQ(db().select("select 类型 from 商品类型 where 类型 in ('甲','乙','丙','丁') order by 类型").texts("类型"),
              (QStringList{"丁", "甲"}));

    // Whatever the outermost operation wrote goes when it fails late.
    EXPECT_THROW(db().write([&] {
        // 戊 joins the outer operation, so the throw after it returns removes 戊 too.
        db().write([&] { addType("戊"); });
        throw DbError("停", "");
    }),
                 DbError);
    EXPECT_EQ(types(), before + 2);
    // No transaction is left open after the outermost operation fails.
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(WriteTest, ContentionRunsTheWholeOperationAgainThenTellsTheOperator)
{
    int runs = 0;
    db().write([&] {
        // Errors thrown with true as the last argument count as contention. The whole lambda runs
        // again from the start, so 第1次 and 第2次 are rolled back and only 第3次 is stored.
        addType(QStringLiteral("第%1次").arg(++runs));
        if (runs < 3)
            throw DbError("deadlock detected", "", "40P01", true);
    });
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(db().scalar("select count(*) from 商品类型 where 类型 like '第%'").toInt(), 1);

    runs = 0;
    // An operation that always meets contention is tried Db::kWriteAttempts times. It then
    // surfaces as DbBusy carrying busyMessage(), and none of its rows are kept.
    try {
        db().write([&] {
            ++runs;
            addType("总是失败");
            throw DbError("database is locked", "", "5", true);
        });
        FAIL() << "no DbBusy";
    } catch (const DbBusy& e) {
        EXPECT_EQ(e.message(), busyMessage());
    }
    EXPECT_EQ(runs, Db::kWriteAttempts);
    EXPECT_EQ(db().scalar("select count(*) from 商品类型 where 类型='总是失败'").toInt(), 0);

    // Any other failure is not tried again.
    runs = 0;
    // An error without that flag, such as this syntax error, propagates after a single run.
    EXPECT_THROW(db().write([&] {
        ++runs;
        throw DbError("syntax error", "");
    }),
                 DbError);
    EXPECT_EQ(runs, 1);
}

TEST_P(WriteTest, SharedWritesRefuseToRunOutsideAnOperation)
{
    // Both calls require an open write operation and throw DbError without one.
    EXPECT_THROW(db().requireTransaction("test"), DbError);
    EXPECT_THROW(db().serialise("rule"), DbError);
    db().write([&] {
        db().requireTransaction("test");
        db().serialise("rule", 7);
    });
}

TEST_P(WriteTest, RowsAreReadToTheEndWhileOtherStatementsRunInTheLoop)
{
    // Units are ten-thousandths: i = 3 stores 3003 units, shown below as 0.3003.
    for (int i = 1; i <= 5; ++i)
        db().run("insert into 产品列表 (产品名称, 单价, 进货价) values (:n, :p, null)",
                 {{"n", QStringLiteral("品%1").arg(i)}, {"p", Money::fromUnits(i * 1001).toVariant()}});
    const Rows rows = db().select("select id, 产品名称, 单价, 进货价 from 产品列表 order by id");
    int seen = 0;
    // The update and select inside the loop must not cut the result short; all five rows are still
    // visited.
    for (int r = 0; r < rows.size(); ++r) {
        // Looking up ID finds the column selected as id on both engines.
        db().run("update 产品列表 set 产品单位='桶' where id=:id", {{"id", rows.value(r, "ID")}});
        db().select("select count(*) from 客户资料");
        ++seen;
    }
    EXPECT_EQ(seen, 5);
    // Values come back alike from both engines.
    EXPECT_EQ(rows.value(2, "单价").value<Money>(), Money::fromUnits(3003));
    EXPECT_EQ(rows.text(2, "单价"), "0.3003");
    EXPECT_TRUE(rows.value(2, "进货价").isNull());
    EXPECT_EQ(db().scalar("select count(*) from 产品列表 where 产品单位='桶'").toInt(), 5);
    // A column name that is not in the result throws std::out_of_range.
    EXPECT_THROW(rows.value(0, "没有这一列"), std::out_of_range);
}

TEST_P(WriteTest, TypedWildcardsMatchThemselves)
{
    for (const char* v : {"a%b", "axb", "a_b", "a\\b", "ab"})
        db().run("insert into 区域 (区域) values (:v)", {{"v", QString::fromUtf8(v)}});
    struct Case {
        const char* typed;
        QStringList found;
    };
    const Case cases[] = {
        {"%", {"a%b"}}, {"_", {"a_b"}}, {"\\", {"a\\b"}}, {"a", {"a%b", "a\\b", "a_b", "ab", "axb"}}, {"x", {"axb"}},
    };
    for (const Case& c : cases) {
        // containsPattern escapes the typed text, and kLikeEscape appends the matching escape
        // clause. So typed % finds only a%b rather than every row, while a plain a finds all five.
        const Rows r = db().select(QStringLiteral("select 区域 from 区域 where 区域 like :p%1 order by 区域").arg(kLikeEscape),
                                   {{"p", containsPattern(QString::fromUtf8(c.typed))}});
        QStringList got = r.texts("区域");
        got.sort();
        EXPECT_EQ(got, c.found) << c.typed;
    }
    // startsWithPattern escapes the same way: a_ matches a_b but not axb.
    EXPECT_EQ(db().select(QStringLiteral("select 区域 from 区域 where 区域 like :p%1").arg(kLikeEscape),
                          {{"p", startsWithPattern("a_")}})
                  .texts("区域"),
              QStringList{"a_b"});
}

TEST_P(WriteTest, AfterCommitWorkRunsOnceWhenTheOutermostCommitsAndNeverOnRollback)
{
    QStringList ran;
    // note builds a callback that records its label in ran when it is called. The label is a
    // string literal, so keeping its pointer is enough.
    const auto note = [&](const char* what) { return [&ran, what] { ran << QString::fromUtf8(what); }; };

    db().write([&] {
        db().afterCommit(note("outer"));
        // A joined operation's queued work passes to the outermost operation and runs at its
        // commit.
        db().write([&] { db().afterCommit(note("joined")); });
        // A savepoint that rolls back takes its own announcements with it.
        const Outcome refused = db().write([&] {
            db().afterCommit(note("refused"));
            return Outcome::refused("不行");
        });
        EXPECT_FALSE(refused.ok);
        EXPECT_THROW(db().write([&] {
            db().afterCommit(note("failed"));
            throw DbError("停", "");
        }),
                     DbError);
        // Nothing is told before the commit: a listener would read the
        // database and not yet see the change.
        EXPECT_TRUE(ran.isEmpty());
    });
    // Only outer and joined ran, in the order they were queued; refused and failed were dropped
    // with their savepoints.
    EXPECT_EQ(ran, (QStringList{"outer", "joined"}));

    ran.clear();
    // A refused outermost write converts to false. Its queued work is dropped, and so is the
    // queued work of the failed one below.
    EXPECT_FALSE(db().write([&] {
        db().afterCommit(note("refused outermost"));
        return Outcome::refused("不行");
    }));
    EXPECT_THROW(db().write([&] {
        db().afterCommit(note("failed outermost"));
        throw DbError("停", "");
    }),
                 DbError);
    // The next operation does not inherit what a rolled-back one queued.
    db().write([&] { db().afterCommit(note("next")); });
    EXPECT_EQ(ran, QStringList{"next"});
}

TEST_P(WriteTest, AnEventDeliveredInsideAnOperationCannotSlipAWriteIntoIt)
{
    const int before = types();
    db().write([&] {
        addType("甲");
        {
            // What a progress box or a nested event loop would deliver while
            // the operation is open: a timer or another window's click.
            const EventDelivery delivering;
            // While an EventDelivery is alive, a write inside the open operation throws
            // ForeignOperation instead of joining it, so 乙 is never written.
            EXPECT_THROW(db().write([&] { addType("乙"); }), ForeignOperation);
        }
        // The operation's own callees still join it.
        db().write([&] { addType("丙"); });
    });
    EXPECT_EQ(db().select("select 类型 from 商品类型 where 类型 in ('甲','乙','丙') order by 类型").texts("类型"),
              (QStringList{"丙", "甲"}));
    EXPECT_EQ(types(), before + 2);

    // An operation started from inside an event is a whole one of its own.
    {
        // With no operation open, a write during delivery starts its own operation, and its nested
        // write joins it. This adds 丁 and 戊, for +4 in all.
        const EventDelivery delivering;
        db().write([&] {
            addType("丁");
            db().write([&] { addType("戊"); });
        });
    }
    EXPECT_EQ(types(), before + 4);
}

TS_BOTH_ENGINES(WriteTest);

TEST(MoneyArithmetic, QuantitiesAndRatesRoundHalfAwayFromZeroAndRefuseOverflow)
{
    struct Case {
        const char* amount;
        const char* rate;  // null: multiply by the quantity
        qint64 quantity;
        const char* result;  // null: does not fit
    };
    // Results are rounded to four decimals. 0.0001 × 0.5 = 0.00005 rounds to 0.0001 (and to
    // -0.0001 when negative), and 0.0001 × 0.4999 rounds to 0. 900000000 × 100000 = 90000000000000
    // still fits, while twice that, or 1.5 times it, gives an empty optional.
    const Case cases[] = {
        {"12.5", nullptr, 3, "37.5"},
        {"-0.0001", nullptr, 7, "-0.0007"},
        {"10", "0.85", 0, "8.5"},
        {"0.0001", "0.5", 0, "0.0001"},     // half a ten-thousandth rounds up
        {"-0.0001", "0.5", 0, "-0.0001"},   // and away from zero below it
        {"0.0001", "0.4999", 0, "0"},
        {"33.3333", "3", 0, "99.9999"},
        {"90000000000000", nullptr, 2, nullptr},
        {"90000000000000", "1.5", 0, nullptr},
        {"900000000", "100000", 0, "90000000000000"},
    };
    for (const Case& c : cases) {
        Money a, rate;
        ASSERT_TRUE(Money::parse(QString::fromUtf8(c.amount), &a));
        std::optional<Money> r;
        if (c.rate) {
            ASSERT_TRUE(Money::parse(QString::fromUtf8(c.rate), &rate));
            r = a.timesRate(rate);
        } else {
            r = a.times(c.quantity);
        }
        if (!c.result) {
            EXPECT_FALSE(r.has_value()) << c.amount;
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.amount;
        // toDisplayString drops trailing zeros, as in 37.5 and 0.
        EXPECT_EQ(r->toDisplayString(), QString::fromUtf8(c.result)) << c.amount << " " << (c.rate ? c.rate : "");
    }
}
