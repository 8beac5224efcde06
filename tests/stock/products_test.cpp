/*
 * Checks ProductCatalog against a real database under each engine the test macro covers, through
 * add, read, update, remove and typeNames. Each test builds products from the water() template,
 * writes them through the catalog, then inspects the tables with direct SQL or reads them back
 * through the catalog. The fixture's addProduct marks the test failed on a refused add, but it
 * still returns whatever add left in the id, which is 0 if nothing was written. Amounts are
 * compared as Money values rather than as text, because storage keeps them in whole units of one
 * ten-thousandth.
 */
#include "stock/products.h"
#include "storage/money.h"
#include "support/test_db.h"

#include <QSqlQuery>

using namespace ts;
using ts::test::DbTest;

namespace {

// Template of a fully valid product. Every field is text, as a form would send it, so each test
// can break exactly one field. The default name is also the one that later duplicate-name cases
// collide with.
ProductInput water(const QString& name = QStringLiteral("纯净水"))
{
    ProductInput p;
    p.name = name;
    p.unit = QStringLiteral("桶");
    p.price = QStringLiteral("12.5");
    p.commission = QStringLiteral("0.8");
    p.purchasePrice = QStringLiteral("6");
    p.ticketPrice = QStringLiteral("10");
    p.type = QStringLiteral("水");
    p.code = QStringLiteral("CJS");
    return p;
}

} // namespace

class ProductCatalogTest : public DbTest {
protected:
    qint64 addProduct(const ProductInput& p)
    {
        qint64 id = 0;
        const Outcome r = ProductCatalog(db()).add(p, &id);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return id;
    }
    // Reads the single value of a count(*) or sum query as an integer.
    qint64 count(const QString& sql, const Binds& b = {}) { return db().scalar(sql, b).toLongLong(); }
};

TEST_P(ProductCatalogTest, AddWritesEveryColumnExactlyAndReadGivesTheInputBack)
{
    const qint64 id = addProduct(water());
    ASSERT_GT(id, 0);
    // Columns are selected by name in a fixed order so that the value(n) indexes below match them.
    QSqlQuery q = db().exec("select 产品编号, 产品类型, 产品名称, 产品单位, 单价, 进货价, 水票优惠单价, 业务员提成 "
                            "from 产品列表 where id=:id",
                            {{"id", id}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "CJS");
    EXPECT_EQ(q.value(1).toString(), "水");
    EXPECT_EQ(q.value(2).toString(), "纯净水");
    EXPECT_EQ(q.value(3).toString(), "桶");
    // 12.5 is stored as 125000 units and 0.8 as 8000, so one yuan is ten thousand units. That
    // matches the four-decimal limit the validator enforces.
    EXPECT_EQ(Money::fromVariant(q.value(4)), Money::fromUnits(125000));
    EXPECT_EQ(Money::fromVariant(q.value(5)), Money::yuan(6));
    EXPECT_EQ(Money::fromVariant(q.value(6)), Money::yuan(10));
    EXPECT_EQ(Money::fromVariant(q.value(7)), Money::fromUnits(8000));
    // Ends the open result set before the catalog runs its own query on the same database.
    q.finish();

    const auto back = ProductCatalog(db()).read(id);
    ASSERT_TRUE(back.has_value());
    // The read-back must equal the input field for field, so stored amounts come back as the same
    // text, such as 12.5.
    EXPECT_EQ(*back, water());
}

TEST_P(ProductCatalogTest, EmptyOptionalAmountsStayEmpty)
{
    ProductInput p = water();
    // Cleared amounts must be stored as SQL null, not as zero, and must read back as empty
    // strings.
    p.price.clear();
    p.purchasePrice.clear();
    p.ticketPrice.clear();
    const qint64 id = addProduct(p);
    EXPECT_EQ(count("select count(*) from 产品列表 where id=:id and 单价 is null and 进货价 is null "
                    "and 水票优惠单价 is null",
                    {{"id", id}}),
              1);
    EXPECT_EQ(*ProductCatalog(db()).read(id), p);
}

TEST_P(ProductCatalogTest, ConfirmChecksInOrderAndWritesNothingWhenRefused)
{
    addProduct(water());
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    // Each case breaks one input of an otherwise valid product; the first
    // cases break several, to show which check comes first.
    const Case cases[] = {
        {"code+commission", "", "请填写产品自编码，方便订水时快速查询！！"},
        {"commission+type", "", "请填写业务员提成！！"},
        {"type", "", "请填写产品类型！！"},
        {"name", "  ", "请填写产品名称！！"},
        {"name", "纯净水", "此产品名称已经存在！！"},
        {"name", " 纯净水 ", "此产品名称已经存在！！"},
        {"price", "12元", "销售单价必须填写数字！！"},
        {"commission", "1.2.3", "送水员提成必须填写数字！！"},
        {"purchase", "abc", "进货单价必须填写数字！！"},
        {"ticket", "x", "水票优惠单价必须填写数字！！"},
        {"price", "1e2", "销售单价必须填写数字！！"},
        {"price", "-50", "销售单价不能是负数！！"},
        {"price", "12.34567", "销售单价最多只能有4位小数！！"},
        {"purchase", "999999999999999", "进货单价不能大于90000000000000！！"},
    };
    // Each case starts from a fresh valid product named 矿泉水, so only the inputs the case breaks
    // can fail.
    for (const Case& c : cases) {
        ProductInput p = water(QStringLiteral("矿泉水"));
        const QString field = QString::fromUtf8(c.field);
        const QString value = QString::fromUtf8(c.value);
        // contains() lets a case such as code+commission blank two inputs at once. Name and the
        // amounts use exact matches, so they are only touched by their own case. Between them, the
        // cases show: whitespace-only names count as empty, names are compared after trimming, 1e2
        // and 12元 are not numbers, negatives are refused, and the limit is four decimals.
        if (field.contains("code"))
            p.code = value;
        if (field.contains("commission"))
            p.commission = value;
        if (field.contains("type"))
            p.type = value;
        if (field == "name")
            p.name = value;
        if (field == "price")
            p.price = value;
        if (field == "purchase")
            p.purchasePrice = value;
        if (field == "ticket")
            p.ticketPrice = value;
        const Outcome r = ProductCatalog(db()).add(p);
        EXPECT_FALSE(r.ok) << c.field;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.field;
    }
    // Only the product added first remains, so none of the refused adds wrote a row.
    EXPECT_EQ(count("select count(*) from 产品列表"), 1);
}

TEST_P(ProductCatalogTest, NameIsTrimmedAndRenamingOntoAnotherProductIsRefused)
{
    // The name's surrounding spaces are trimmed on add, as the read below shows.
    const qint64 a = addProduct(water(QStringLiteral(" 纯净水 ")));
    const qint64 b = addProduct(water(QStringLiteral("矿泉水")));
    EXPECT_EQ(ProductCatalog(db()).read(a)->name, "纯净水");

    // Renaming b to a's name is refused, and b keeps its old name.
    const Outcome clash = ProductCatalog(db()).update(b, water(QStringLiteral("纯净水")));
    EXPECT_FALSE(clash.ok);
    EXPECT_EQ(clash.message, "此产品名称已经存在！！");
    EXPECT_EQ(ProductCatalog(db()).read(b)->name, "矿泉水");

    // Keeping its own name is no clash.
    ProductInput same = water(QStringLiteral("矿泉水"));
    same.price = QStringLiteral("15");
    // Updating b under its own name passes the uniqueness check, so that check leaves out the row
    // being updated.
    EXPECT_TRUE(ProductCatalog(db()).update(b, same).ok);
    EXPECT_EQ(ProductCatalog(db()).read(b)->price, "15");
}

TEST_P(ProductCatalogTest, RenamingChangesOnlyTheProductList)
{
    const qint64 id = addProduct(water());
    // Stock and sales rows that carry the old name stay as they are, because update changes 产品列表
    // alone.
    db().exec("insert into 库存总表 (库房名称, 产品名称, 数量) values ('一号库', '纯净水', 20)");
    db().exec("insert into 产品销售开票 (产品名称, 数量) values ('纯净水', 2)");
    ASSERT_TRUE(ProductCatalog(db()).update(id, water(QStringLiteral("山泉水"))).ok);
    EXPECT_EQ(ProductCatalog(db()).read(id)->name, "山泉水");
    EXPECT_EQ(count("select count(*) from 库存总表 where 产品名称='纯净水'"), 1);
    EXPECT_EQ(count("select count(*) from 产品销售开票 where 产品名称='纯净水'"), 1);
}

TEST_P(ProductCatalogTest, RemoveTakesExactlyThatProductsStockRowsAndKeepsHistory)
{
    const qint64 id = addProduct(water());
    addProduct(water(QStringLiteral("矿泉水")));
    // Two products share the stock tables, to show the delete matches on the product name only.
    // The sales, receipt and ticket tables hold rows for the removed product that must survive.
    for (const char* sql : {
             "insert into 库存总表 (库房名称, 产品名称, 数量) values ('一号库', '纯净水', 20)",
             "insert into 库存总表 (库房名称, 产品名称, 数量) values ('二号库', '纯净水', 5)",
             "insert into 库存总表 (库房名称, 产品名称, 数量) values ('一号库', '矿泉水', 7)",
             "insert into 空桶库存表 (库房名称, 产品名称, 数量) values ('一号库', '纯净水', 3)",
             "insert into 空桶库存表 (库房名称, 产品名称, 数量) values ('一号库', '矿泉水', 4)",
             "insert into 产品销售开票 (产品名称, 数量) values ('纯净水', 2)",
             "insert into 入库明细表 (产品名称, 数量) values ('纯净水', 20)",
             "insert into 客户水票总表 (产品名称, 还剩数量) values ('纯净水', 9)",
         })
        db().exec(QString::fromUtf8(sql));

    ASSERT_TRUE(ProductCatalog(db()).remove(id).ok);
    EXPECT_FALSE(ProductCatalog(db()).read(id).has_value());
    EXPECT_EQ(count("select count(*) from 库存总表 where 产品名称='纯净水'"), 0);
    EXPECT_EQ(count("select count(*) from 空桶库存表 where 产品名称='纯净水'"), 0);
    // sum checks that the other product's quantities are unchanged, not just that its rows still
    // exist.
    EXPECT_EQ(count("select sum(数量) from 库存总表 where 产品名称='矿泉水'"), 7);
    EXPECT_EQ(count("select sum(数量) from 空桶库存表 where 产品名称='矿泉水'"), 4);
    EXPECT_EQ(count("select count(*) from 产品列表 where 产品名称='矿泉水'"), 1);
    EXPECT_EQ(count("select count(*) from 产品销售开票"), 1);
    EXPECT_EQ(count("select count(*) from 入库明细表"), 1);
    EXPECT_EQ(count("select count(*) from 客户水票总表"), 1);
}

TEST_P(ProductCatalogTest, RemoveIsAllOrNothing)
{
    const qint64 id = addProduct(water());
    db().exec("insert into 库存总表 (库房名称, 产品名称, 数量) values ('一号库', '纯净水', 20)");
    // The empty-bucket table cannot be written: the second delete fails after
    // the first one ran.
    db().exec("alter table 空桶库存表 rename to 空桶库存表_x");
    // remove throws DbError here instead of returning a failed Outcome. The stock row still being
    // present afterwards shows that the first delete was rolled back too. The table is renamed
    // back first, so the counts query the real tables.
    EXPECT_THROW(ProductCatalog(db()).remove(id), DbError);
    db().exec("alter table 空桶库存表_x rename to 空桶库存表");
    EXPECT_EQ(count("select count(*) from 库存总表 where 产品名称='纯净水'"), 1);
    EXPECT_TRUE(ProductCatalog(db()).read(id).has_value());
}

TEST_P(ProductCatalogTest, TypeNamesComeFromTheTypeTable)
{
    // A new database starts with the reserved types.
    EXPECT_EQ(ProductCatalog(db()).typeNames(), QStringList({"水", "饮水机"}));
    // The user-added type comes after the two reserved ones. So typeNames is not sorted by
    // character code, since 配件 would then come before 饮水机.
    db().exec("insert into 商品类型 (类型) values ('配件')");
    EXPECT_EQ(ProductCatalog(db()).typeNames(), QStringList({"水", "饮水机", "配件"}));
}

// Runs every test of the fixture once per database engine.
TS_BOTH_ENGINES(ProductCatalogTest);
