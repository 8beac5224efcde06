/*
 * Checks that a contains-search on customer name and address, as `ContainsSearch` builds it,
 * returns the same ids as a plain `like` on that column. The test inserts customers whose text
 * covers ASCII case, the `like` wildcards `%` and `_`, an empty address, one-character values and
 * a null name. It compares every two-character term against the reference, then edits, renames and
 * deletes rows and compares again. It also checks that a deleted customer leaves no rows behind in
 * `客户短词`.
 */
#include "customers/customer_search_index.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <random>

namespace ts {
namespace {

class ShortTermSearchTest : public test::DbTest {
protected:
    // The ids a two-character search finds, and the ids the plain like
    // finds, for every two-character part of every name and address.
    void expectSameAsLike()
    {
        // A null name reads back as an empty string and adds no terms.
        const Rows all = db().select(QStringLiteral("select 客户姓名, 联系地址 from 客户资料"));
        // Seed terms cover ASCII case in both directions, a term that no row contains, and the two
        // `like` wildcards.
        QSet<QString> terms{QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("无人"), QStringLiteral("%_")};
        for (int r = 0; r < all.size(); ++r) {
            for (int c = 0; c < 2; ++c) {
                const QString text = all.value(r, c).toString();
                // `i + 1 < text.size()` takes every adjacent pair; one-character and empty values
                // contribute none.
                for (int i = 0; i + 1 < text.size(); ++i)
                    terms << text.mid(i, 2);
            }
        }
        for (const QString& column : {QStringLiteral("客户姓名"), QStringLiteral("联系地址")}) {
            for (const QString& term : terms) {
                // A fresh search per term keeps each query to that term's condition and binds.
                ContainsSearch s(db().engine());
                s.add(column, QStringLiteral("t"), term);
                const QStringList found = db().select(QStringLiteral("select id from 客户资料 where 1=1") + s.conditions()
                                                          + QStringLiteral(" order by id"),
                                                      s.binds())
                                              .texts(0);
                ContainsSearch plain(db().engine());
                plain.add(QStringLiteral("客户单位"), QStringLiteral("t"), term);  // a column without the table
                // Renaming the column in the condition turns it into the reference `like` on the
                // column under test, with the same binds.
                const QString like = plain.conditions().replace(QStringLiteral("客户单位"), column);
                const QStringList expected =
                    db().select(QStringLiteral("select id from 客户资料 where 1=1") + like + QStringLiteral(" order by id"),
                                plain.binds())
                        .texts(0);
                // Both queries sort by id, so the lists can be compared directly; a failure names
                // the column and the term.
                EXPECT_EQ(found, expected) << column.toStdString() << " " << term.toStdString();
            }
        }
    }
};

// The table answers exactly as like does, through inserts, edits of the
// name and the address, deletions, ASCII case and the like's own wildcards.
TEST_P(ShortTermSearchTest, TwoCharacterSearchesFindWhatLikeFinds)
{
    // 王%_ and 100%园 put the wildcards into the stored text, Abel and ab路 cover ASCII case, and 赵
    // and x are too short to hold any pair.
    const char* rows[][2] = {{"张三", "花园路1号"}, {"李四", "花园街2号"}, {"张三丰", "学院路"}, {"Abel", "ab路"},
                             {"王%_", "100%园"},  {"欧阳娜娜", ""},     {"赵", "x"}};
    QList<qint64> ids;
    for (const auto& [name, address] : rows)
        ids << test::addCustomer(db(), {{"客户姓名", QString::fromUtf8(name)}, {"联系地址", QString::fromUtf8(address)}});
    // The null-name row must not show up for any term.
    db().run(QStringLiteral("insert into 客户资料 (客户姓名) values (null)"));
    expectSameAsLike();

    // A rename, an edit of an unrelated column and a deletion each have to keep the index in step
    // with the table.
    db().run(QStringLiteral("update 客户资料 set 客户姓名='孙悟空', 联系地址='花果山' where id=:id"), {{"id", ids[0]}});
    db().run(QStringLiteral("update 客户资料 set 联系电话='1' where id=:id"), {{"id", ids[1]}});
    db().run(QStringLiteral("delete from 客户资料 where id=:id"), {{"id", ids[2]}});
    expectSameAsLike();
    // The deleted customer keeps no rows in `客户短词`.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from 客户短词 where 客户id=:id"), {{"id", ids[2]}}).toInt(), 0);
}

TS_BOTH_ENGINES(ShortTermSearchTest);

} // namespace
} // namespace ts
