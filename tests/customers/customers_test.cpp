/*
 * Tests the customer layer below the forms against a database, once per engine. CustomerList
 * builds searches, region counts and ticket balances, and deletes. CustomerRecords validates typed
 * input, creates customers with an optional ticket sale in one unit that fails as a whole, renames
 * across other tables, keeps points unless they may be and were changed, and manages special
 * prices. Also covered are CustomerPicker's delivery by mode and CustomerTypes and Regions with
 * their duplicate and empty-input rules. Rows are written raw where the test needs states the
 * validated paths would not produce.
 */
#include "customers/customer_list.h"
#include "customers/customer_picker.h"
#include "customers/customer_records.h"
#include "customers/customer_setup.h"
#include "support/test_db.h"

#include <QDate>
#include <QSqlQuery>

#include <functional>

namespace ts {
namespace {

using test::DbTest;

class CustomersTest : public DbTest {
protected:
    // A customer written straight into the table, as other parts of the
    // program (order entry, import) leave them.
    qint64 addRaw(const QString& name, const QVariant& phone, const QString& address, const QString& region = {},
                  const QString& type = {}, const QVariant& lastOrder = {}, const QVariant& commission = {},
                  const QString& company = {}, const QVariant& code = {})
    {
        return db().insert(QStringLiteral("insert into 客户资料 (客户姓名,联系电话,联系地址,客户地区,客户类型,最后订水时间,提成,"
                                          "客户单位,手工编码) values (:n,:p,:a,:r,:t,:d,:c,:u,:code)"),
                           {{"n", name}, {"p", phone}, {"a", address}, {"r", region}, {"t", type}, {"d", lastOrder},
                            {"c", commission}, {"u", company}, {"code", code}});
    }

    // A valid baseline: each refusal case below blanks or breaks one field of it, so only that
    // field fails.
    CustomerInput input(const QString& name, const QString& address)
    {
        CustomerInput in;
        in.type = QStringLiteral("家庭");
        in.name = name;
        in.address = address;
        in.phone = QStringLiteral("13800138000");
        in.region = QStringLiteral("海淀区");
        return in;
    }

    // Reads the first column of the first row as a number, for count and single-value checks.
    qlonglong count(const QString& sql, const Binds& b = {}) { return db().scalar(sql, b).toLongLong(); }

    // Collects the first column of each row, in the order the query returns them.
    QStringList names(QSqlQuery q)
    {
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

// ---- search ----

struct SearchCase {
    const char* label;
    CustomerFilter filter;
    QStringList expected;
};

TEST_P(CustomersTest, SearchFiltersCombineAndMatchSubstrings)
{
    addRaw("王芳", "13911112222", "花园路1号", "海淀区", "家庭", "2026-12-01", 0, "澄源科技", "A01");
    addRaw("李强", "01062223333", "花园路2号", "朝阳区", "单位", "2026-11-20", 1.5, "", "B02");
    // The third customer has null phone, last order, commission and code, to test how each filter
    // treats nulls.
    addRaw("王大伟", QVariant(), "学院路8号", "海淀区", "单位", QVariant(), QVariant(), "北方公司", QVariant());
    CustomerList list(db());
    // Runs before any search, so the code filter sees every row with some code.
    list.fillEmptyCodes();

    // Builds a filter from a lambda that sets only the fields a case needs.
    auto f = [](auto setup) {
        CustomerFilter c;
        setup(c);
        return c;
    };
    const QList<SearchCase> cases{
        {"empty boxes list everyone, null telephone included", {}, {"王芳", "李强", "王大伟"}},
        {"telephone is a substring match", f([](auto& c) { c.phone = "2223"; }), {"李强"}},
        {"name substring", f([](auto& c) { c.name = "王"; }), {"王芳", "王大伟"}},
        {"code substring", f([](auto& c) { c.code = "0"; }), {"王芳", "李强"}},
        {"region exact", f([](auto& c) { c.region = "海淀"; }), {}},
        {"region and type", f([](auto& c) { c.region = "海淀区"; c.type = "单位"; }), {"王大伟"}},
        {"address substring", f([](auto& c) { c.address = "花园"; }), {"王芳", "李强"}},
        {"company substring", f([](auto& c) { c.company = "公司"; }), {"王大伟"}},
        {"no commission takes null and zero", f([](auto& c) { c.withoutCommission = true; }), {"王芳", "王大伟"}},
        {"period of last order, both ends inclusive",
         f([](auto& c) { c.periodOn = true; c.from = QDate(2026, 11, 20); c.to = QDate(2026, 11, 30); }), {"李强"}},
        {"sorted by last order, never ordered first",
         f([](auto& c) { c.byLastOrder = true; }), {"王大伟", "李强", "王芳"}},
        {"a quote in a box is only text", f([](auto& c) { c.name = "王' or '1'='1"; }), {}},
    };
    for (const SearchCase& sc : cases) {
        SCOPED_TRACE(sc.label);
        const Query q = list.search(sc.filter);
        QStringList got = names(db().exec(q.sql, q.binds));
        // PostgreSQL puts nulls last in an ascending sort; the never-ordered
        // customer's place is the engine's business, the rest is ours.
        if (sc.filter.byLastOrder && GetParam() == Engine::Postgres)
            got.move(got.size() - 1, 0);
        EXPECT_EQ(got, sc.expected);
    }
    EXPECT_EQ(CustomerList::countText(3), QStringLiteral("查询结果：共有3条记录符合查询条件"));
}

TEST_P(CustomersTest, OpeningSearchIgnoresCompanyAndCommission)
{
    CustomerFilter f;
    f.company = "x";
    f.withoutCommission = true;
    f.code = "A";
    // The opening search drops the company and commission filters and keeps the code.
    const CustomerFilter o = f.onOpening();
    EXPECT_TRUE(o.company.isEmpty());
    EXPECT_FALSE(o.withoutCommission);
    EXPECT_EQ(o.code, QStringLiteral("A"));
}

TEST_P(CustomersTest, RegionSummaryAndRemainingTickets)
{
    const qint64 a = addRaw("甲", "1", "地址1", "海淀区");
    addRaw("乙", "2", "地址2", "海淀区");
    addRaw("丙", "3", "地址3", "朝阳区");
    db().exec("insert into 客户水票总表 (客户编号,产品名称,还剩数量) values (:a,'纯净水',5)", {{"a", a}});
    CustomerList list(db());
    // Counts per region come back in column cc: 海淀区 has two customers, 朝阳区 one.
    const Rows s = list.regionSummary();
    QMap<QString, int> got;
    for (int r = 0; r < s.size(); ++r)
        got[s.text(r, "客户地区")] = s.value(r, "cc").toInt();
    EXPECT_EQ(got, (QMap<QString, int>{{"朝阳区", 1}, {"海淀区", 2}}));
    const Rows t = list.remainingTickets(a);
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t.text(0, "产品名称"), QStringLiteral("纯净水"));
    EXPECT_EQ(t.value(0, "还剩数量").toInt(), 5);
}

TEST_P(CustomersTest, DeleteRemovesOnlyTheCustomerRow)
{
    const qint64 a = addRaw("甲", "1", "地址1");
    db().exec("insert into 产品销售开票 (客户编号,客户姓名) values (:a,'甲')", {{"a", a}});
    // Delete removes the customer row only; the sales row naming that customer stays.
    CustomerList(db()).remove(a);
    EXPECT_EQ(count("select count(*) from 客户资料"), 0);
    EXPECT_EQ(count("select count(*) from 产品销售开票 where 客户编号=:a", {{"a", a}}), 1);
}

// ---- saving ----

TEST_P(CustomersTest, RefusalsCarryTheirMessagesAndWriteNothing)
{
    CustomerRecords records(db());
    struct Case {
        const char* field;
        QString message;
    };
    const QList<Case> cases{{"name", "请填写客户姓名！！"},
                            {"address", "请填写客户地址！！"},
                            {"region", "请选择区域！！"},
                            {"phone", "请填写电话号码！！"}};
    for (const Case& c : cases) {
        CustomerInput in = input("王芳", "花园路1号");
        const QString f = QString::fromLatin1(c.field);
        (f == "name" ? in.name : f == "address" ? in.address : f == "region" ? in.region : in.phone) = "  ";
        // An empty ticket sale and operator admin, so only the customer fields are checked.
        const Outcome o = records.create(in, {}, "admin");
        EXPECT_FALSE(o.ok) << c.field;
        EXPECT_EQ(o.message, c.message);
    }
    TicketSaleInput sale;
    sale.tracking = true;
    // Tracking left ticked after the sale box was unticked still counts, and
    // comes before the optional group is looked at.
    CustomerInput badDays = input("王芳", "花园路1号");
    badDays.cleaningDays = "x";
    EXPECT_EQ(records.create(badDays, sale, "admin").message,
              QStringLiteral("您选择了水票跟踪，但没有进行水票跟踪登记，操作被取消！！"));
    sale.sell = true;
    EXPECT_EQ(records.create(input("王芳", "花园路1号"), sale, "admin").message,
              QStringLiteral("您选择了水票跟踪，但没有进行水票跟踪登记，操作被取消！！"));
    sale.tracking = false;
    // With a sale and no tracking, the quantity is checked first, then the paid amount.
    EXPECT_EQ(records.create(input("王芳", "花园路1号"), sale, "admin").message, QStringLiteral("请填写购买数量！！"));
    sale.quantity = "10";
    EXPECT_EQ(records.create(input("王芳", "花园路1号"), sale, "admin").message, QStringLiteral("请填写实付金额！！"));
    // None of the refused creates wrote a row.
    EXPECT_EQ(count("select count(*) from 客户资料"), 0);
}

// Every number the customer form takes goes through the one reader of typed
// input: no exponent, no sign where none belongs, nothing beyond its bound.
TEST_P(CustomersTest, TypedNumbersAreBoundedAndWriteNothingWhenRefused)
{
    CustomerRecords records(db());
    struct Case {
        const char* expected;
        std::function<void(CustomerInput&, TicketSaleInput&)> type;
    };
    // 1e2 is refused as no plain number. 2147483648, beyond a 32-bit int, still gets the 99999
    // bound message. A negative commission gets the not-a-number message, not a sign message.
    const std::vector<Case> cases{
        {"饮水机清洗频率必须是整数！！", [](CustomerInput& in, TicketSaleInput&) { in.cleaningDays = "1e2"; }},
        {"饮水机清洗频率不能小于0！！", [](CustomerInput& in, TicketSaleInput&) { in.cleaningDays = "-3"; }},
        {"饮水机清洗频率不能大于99999！！", [](CustomerInput& in, TicketSaleInput&) { in.cleaningDays = "2147483648"; }},
        {"送水提成必须是数字！！", [](CustomerInput& in, TicketSaleInput&) { in.commission = "1e2"; }},
        {"送水提成必须是数字！！", [](CustomerInput& in, TicketSaleInput&) { in.commission = "-1"; }},
        {"购买数量不能大于99999！！", [](CustomerInput&, TicketSaleInput& s) { s.quantity = "2000000000"; }},
        {"购买数量必须是大于0的整数！！", [](CustomerInput&, TicketSaleInput& s) { s.quantity = "0"; }},
        {"金额必须是数字！！", [](CustomerInput&, TicketSaleInput& s) { s.paid = "-5"; }},
        {"金额最多只能有4位小数！！", [](CustomerInput&, TicketSaleInput& s) { s.unitPrice = "12.34567"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CustomerInput in = input("王芳", "花园路1号");
        TicketSaleInput sale;
        // A valid sale baseline, so each case fails only on the field it changes.
        sale.sell = true;
        sale.quantity = "10";
        sale.paid = "100";
        c.type(in, sale);
        EXPECT_EQ(records.create(in, sale, "admin").message, QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(count("select count(*) from 客户资料"), 0);

    const qint64 id = addRaw("王芳", "1", "地址");
    // A negative, exponent or empty special price all get the same refusal.
    for (const char* price : {"-1", "1e2", ""})
        EXPECT_EQ(records.setSpecialPrice(id, "王芳", "纯净水", QString::fromUtf8(price)).message, QStringLiteral("请填写特价！！"));
    EXPECT_EQ(count("select count(*) from 特价表"), 0);
}

TEST_P(CustomersTest, AddressMustBeNewExactly)
{
    CustomerRecords records(db());
    qint64 first = 0;
    ASSERT_TRUE(records.create(input("王芳", "花园路1号"), {}, "admin", &first).ok);
    // A new customer starts with zero orders, totals, prepayment and points.
    EXPECT_EQ(count("select count(*) from 客户资料 where id=:id and 订水总次数=0 and 订水总数量=0 and 订水总金额=0 "
                    "and 预付款剩余=0 and 积分=0",
                    {{"id", first}}),
              1);
    const Outcome again = records.create(input("李强", "花园路1号"), {}, "admin");
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message, QStringLiteral("该客户地址已经存在！！"));
    qint64 second = 0;
    // A trailing space makes a different address, so the second customer is accepted and gets a
    // larger id.
    EXPECT_TRUE(records.create(input("李强", "花园路1号 "), {}, "admin", &second).ok);
    EXPECT_GT(second, first);
    EXPECT_EQ(count("select count(*) from 客户资料"), 2);
}

TEST_P(CustomersTest, NewCustomersNumberIsItsOwnEvenAfterDeletions)
{
    CustomerRecords records(db());
    qint64 a = 0, b = 0;
    ASSERT_TRUE(records.create(input("甲", "地址1"), {}, "admin", &a).ok);
    ASSERT_TRUE(records.create(input("乙", "地址2"), {}, "admin", &b).ok);
    CustomerList(db()).remove(b);
    qint64 c = 0;
    ASSERT_TRUE(records.create(input("丙", "地址3"), {}, "admin", &c).ok);
    EXPECT_EQ(db().scalar("select 客户姓名 from 客户资料 where id=:id", {{"id", c}}).toString(), QStringLiteral("丙"));
    // After the newest customer is deleted, the next one must get a new id, not the deleted one's.
    EXPECT_NE(c, b);
}

TEST_P(CustomersTest, TicketSaleAtCreationWritesItsTables)
{
    db().exec("insert into 水票库存表 (商品名称,数量) values ('纯净水',100)");
    CustomerRecords records(db());
    TicketSaleInput sale;
    sale.sell = true;
    sale.product = "纯净水";
    sale.unitPrice = "8.5";
    sale.quantity = "10";
    sale.due = "85";
    sale.paid = "80.01";
    sale.note = "开户送";
    sale.tracking = true;
    // Prefix NO with numbers 7 to 9 gives NO7, NO8 and NO9, tracked against this sale.
    ASSERT_TRUE(CustomerRecords::ticketNumbers("NO", "7", "9", &sale.numbers).ok);
    qint64 id = 0;
    ASSERT_TRUE(records.create(input("王芳", "花园路1号"), sale, "admin", &id).ok);

    QSqlQuery s = db().exec("select 客户编号,商品名称,购买数量,应付货款,实付货款,客户名称,时间编号,单价,备注,联系地址 "
                            "from 水票销售明细");
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(0).toLongLong(), id);
    EXPECT_EQ(s.value(2).toInt(), 10);
    EXPECT_EQ(Money::fromVariant(s.value(3)), Money::yuan(85));
    // 80.01 reads as 800100 units, so one yuan is 10000 units. The 8.5 price below is 85000.
    EXPECT_EQ(Money::fromVariant(s.value(4)), Money::fromUnits(800100));
    EXPECT_EQ(s.value(5).toString(), QStringLiteral("王芳"));
    // This key links the sale to its ledger row and its tracked ticket numbers.
    const QString key = s.value(6).toString();
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(Money::fromVariant(s.value(7)), Money::fromUnits(85000));
    EXPECT_EQ(s.value(8).toString(), QStringLiteral("开户送"));
    EXPECT_EQ(s.value(9).toString(), QStringLiteral("花园路1号"));

    EXPECT_EQ(count("select 还剩数量 from 客户水票总表 where 客户编号=:id and 产品名称='纯净水'", {{"id", id}}), 10);
    // Stock of 100 less 10 sold leaves 90.
    EXPECT_EQ(count("select 数量 from 水票库存表 where 商品名称='纯净水'"), 90);
    QSqlQuery l = db().exec("select 资金名称,金额,经手人,资金类型,录入类型,单据编号 from 费用登记表");
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toString(), QStringLiteral("水票销售"));
    EXPECT_EQ(Money::fromVariant(l.value(1)), Money::fromUnits(800100));
    EXPECT_EQ(l.value(2).toString(), QStringLiteral("admin"));
    EXPECT_EQ(l.value(3).toString(), QStringLiteral("收入"));
    EXPECT_EQ(l.value(4).toString(), QStringLiteral("业务生成"));
    EXPECT_EQ(l.value(5).toString(), key);
    EXPECT_EQ(names(db().exec("select 水票号码 from 水票跟踪 where 购买人编号=:id and 销售编号=:k order by 水票号码",
                              {{"id", id}, {"k", key}})),
              (QStringList{"NO7", "NO8", "NO9"}));
}

TEST_P(CustomersTest, FailedTicketSaleLeavesNoCustomerBehind)
{
    // A table the sale needs is gone: the statement fails after the
    // customer's row was written, and the row must go with the rest.
    db().exec("drop table 水票跟踪");
    TicketSaleInput sale;
    sale.sell = true;
    sale.product = "纯净水";
    sale.quantity = "2";
    sale.paid = "16";
    sale.tracking = true;
    sale.numbers = {"1"};
    // The error reaches the caller, and the customer row and the sale rows written before it are
    // all rolled back.
    EXPECT_THROW(CustomerRecords(db()).create(input("王芳", "花园路1号"), sale, "admin"), DbError);
    EXPECT_EQ(count("select count(*) from 客户资料"), 0);
    EXPECT_EQ(count("select count(*) from 水票销售明细"), 0);
    EXPECT_EQ(count("select count(*) from 费用登记表"), 0);
}

TEST_P(CustomersTest, TicketNumberRanges)
{
    QStringList out;
    EXPECT_TRUE(CustomerRecords::ticketNumbers("A", "5", "3", &out).ok);
    // A from number above the to number is accepted and gives no numbers.
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(CustomerRecords::ticketNumbers("A", "", "3", &out).message, QStringLiteral("请填写起始号码和结束号码"));
    // An empty prefix yields bare numbers, counting past the width of the from number: 9, 10, 11.
    ASSERT_TRUE(CustomerRecords::ticketNumbers("", "9", "11", &out).ok);
    EXPECT_EQ(out, (QStringList{"9", "10", "11"}));
    ASSERT_TRUE(CustomerRecords::ticketNumbers("", "1", "1000", &out).ok);
    // 1000 numbers is the most allowed at once.
    EXPECT_EQ(out.size(), 1000);
    EXPECT_EQ(CustomerRecords::ticketNumbers("", "1", "1000000", &out).message,
              QStringLiteral("一次最多添加1000个水票号码，请分几次添加！！"));
    // A refused range also leaves the output list empty.
    EXPECT_TRUE(out.isEmpty());
}

TEST_P(CustomersTest, RenameReachesExactlyTheListedTables)
{
    CustomerRecords records(db());
    qint64 id = 0;
    ASSERT_TRUE(records.create(input("王芳", "花园路1号"), {}, "admin", &id).ok);
    // A second customer with the same name, whose rows the rename must leave alone.
    const qint64 other = addRaw("王芳", "2", "别处");
    const auto& tables = CustomerRecords::renamedTables();
    // The rename covers exactly 13 table and column pairs. A row for each customer goes into every
    // one.
    ASSERT_EQ(tables.size(), 13);
    for (const auto& [table, column] : tables)
        for (qint64 who : {id, other})
            db().exec(QStringLiteral("insert into %1 (客户编号,%2) values (:id,'王芳')").arg(table, column), {{"id", who}});
    // 客户水票总表 is not in the list and must keep the old name.
    db().exec("insert into 客户水票总表 (客户编号,客户名称) values (:id,'王芳')", {{"id", id}});
    // 特价表 is checked only where this engine's schema has a 客户名称 column.
    const bool priceHasName = db().columnNames("特价表").contains("客户名称");
    if (priceHasName)
        db().exec("insert into 特价表 (客户编号,客户名称) values (:id,'王芳')", {{"id", id}});

    CustomerInput in = input("王芳芳", "花园路1号");
    ASSERT_TRUE(records.update(id, "王芳", in).ok);
    for (const auto& [table, column] : tables) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(db().scalar(QStringLiteral("select %2 from %1 where 客户编号=:id").arg(table, column), {{"id", id}})
                      .toString(),
                  QStringLiteral("王芳芳"));
        EXPECT_EQ(db().scalar(QStringLiteral("select %2 from %1 where 客户编号=:id").arg(table, column), {{"id", other}})
                      .toString(),
                  QStringLiteral("王芳"));
    }
    EXPECT_EQ(db().scalar("select 客户名称 from 客户水票总表").toString(), QStringLiteral("王芳"));
    if (priceHasName) {
        EXPECT_EQ(db().scalar("select 客户名称 from 特价表").toString(), QStringLiteral("王芳"));
    }
    EXPECT_EQ(records.load(id)->name, QStringLiteral("王芳芳"));
}

TEST_P(CustomersTest, EditKeepsPointsUnlessTheyWereGiven)
{
    CustomerRecords records(db());
    qint64 id = 0;
    ASSERT_TRUE(records.create(input("王芳", "花园路1号"), {}, "admin", &id).ok);
    // Points earned by an order while the form was open.
    db().exec("update 客户资料 set 积分=积分+7 where id=:id", {{"id", id}});
    CustomerInput in = input("王芳", "花园路1号");
    in.cleaningDays = "30";
    in.commission = "0.5";
    ASSERT_TRUE(records.update(id, "王芳", in).ok);
    std::optional<CustomerInput> got = records.load(id);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->points, QStringLiteral("7"));
    EXPECT_EQ(got->cleaningDays, QStringLiteral("30"));
    EXPECT_EQ(got->commission, QStringLiteral("0.5"));

    // Points change only by an operator with the right who changed them.
    struct PointsCase {
        bool may;
        const char* typed;
        const char* atOpening;
        const char* stored;
    };
    // Points typed as no number are refused, not quietly left as they were.
    for (const PointsCase& c : {PointsCase{false, "100", "7", "7"}, PointsCase{true, "7", "7", "7"},
                                PointsCase{true, "x", "7", "7"}, PointsCase{true, "-3", "7", "-3"},
                                PointsCase{true, "100", "7", "100"}}) {
        SCOPED_TRACE(c.typed);
        in.mayChangePoints = c.may;
        in.points = c.typed;
        in.pointsAtOpening = c.atOpening;
        const Outcome o = records.update(id, "王芳", in);
        // Every case succeeds except x.
        EXPECT_EQ(o.ok, QByteArray(c.typed) != "x") << o.message.toStdString();
        EXPECT_EQ(records.load(id)->points, QString::fromUtf8(c.stored));
    }
}

TEST_P(CustomersTest, SpecialPricesReplaceTheProductsRow)
{
    CustomerRecords records(db());
    const qint64 id = addRaw("王芳", "1", "地址");
    EXPECT_EQ(records.setSpecialPrice(id, "王芳", "", "5").message, QStringLiteral("请选择产品！！"));
    // A second price for the same product replaces the first, so 纯净水 ends at 7, not 7.5.
    ASSERT_TRUE(records.setSpecialPrice(id, "王芳", "纯净水", "7.5").ok);
    ASSERT_TRUE(records.setSpecialPrice(id, "王芳", "纯净水", "7").ok);
    ASSERT_TRUE(records.setSpecialPrice(id, "王芳", "矿泉水", "9").ok);
    const Rows q = records.specialPrices(id);
    QMap<QString, Money> got;
    qint64 firstRow = 0;
    for (int r = 0; r < q.size(); ++r) {
        // Column 0 holds the row id, which removeSpecialPrice takes; column 2 holds the price.
        if (!firstRow)
            firstRow = q.value(r, 0).toLongLong();
        got[q.text(r, "产品名称")] = Money::fromVariant(q.value(r, 2));
    }
    EXPECT_EQ(got, (QMap<QString, Money>{{"纯净水", Money::yuan(7)}, {"矿泉水", Money::yuan(9)}}));
    records.removeSpecialPrice(firstRow);
    // Removing one row by id leaves the other product's price.
    EXPECT_EQ(count("select count(*) from 特价表"), 1);
}

// ---- picker ----

TEST_P(CustomersTest, PickerHandsTheCustomerToItsMode)
{
    const qint64 id = addRaw("王芳", "13911112222", "花园路1号", "海淀区", "家庭", "2026-12-01");
    struct Receiver {
        int calls = 0;
        PickedCustomer got;
    } receiver;
    CustomerPicker picker;
    picker.receive("积分兑换", [&](const PickedCustomer& c) {
        ++receiver.calls;
        receiver.got = c;
    });
    // An empty mode, a mode with no receiver and an unknown id all return false and call nobody.
    EXPECT_FALSE(picker.pick(db(), "", id, PickedCustomer::How::DoubleClick));
    EXPECT_FALSE(picker.pick(db(), "水卡销售", id, PickedCustomer::How::DoubleClick));
    EXPECT_FALSE(picker.pick(db(), "积分兑换", id + 100, PickedCustomer::How::DoubleClick));
    EXPECT_EQ(receiver.calls, 0);
    ASSERT_TRUE(picker.pick(db(), "积分兑换", id, PickedCustomer::How::Typing));
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.got.id(), id);
    EXPECT_EQ(receiver.got.text("客户姓名"), QStringLiteral("王芳"));
    EXPECT_EQ(receiver.got.text("联系电话"), QStringLiteral("13911112222"));
    EXPECT_EQ(receiver.got.text("最后订水时间").left(10), QStringLiteral("2026-12-01"));
    EXPECT_EQ(receiver.got.how, PickedCustomer::How::Typing);
    // 销售1 picks on typing; 积分兑换 does not.
    EXPECT_TRUE(CustomerPicker::picksOnTyping("销售1"));
    EXPECT_FALSE(CustomerPicker::picksOnTyping("积分兑换"));

    db().exec("insert into 产品销售开票 (客户编号,产品名称,收款方式,签单数) values (:id,'纯净水','签单',3)", {{"id", id}});
    db().exec("insert into 产品销售开票 (客户编号,产品名称,收款方式,签单数) values (:id,'纯净水','现金',5)", {{"id", id}});
    // Only the row paid by 签单 counts: 3, not the 8 summed over both rows. A product with no such
    // row gives an empty notice.
    EXPECT_EQ(CustomerPicker::iouNotice(db(), id, "纯净水"), QStringLiteral("该用户该产品签单数为：3"));
    EXPECT_EQ(CustomerPicker::iouNotice(db(), id, "矿泉水"), QString());
}

// ---- types and regions ----

TEST_P(CustomersTest, TypesRefuseEmptyAndDuplicatesAndSetCustomersCommission)
{
    CustomerTypes types(db());
    EXPECT_EQ(types.add("", "1").message, QStringLiteral("请输入添加的客户类型"));
    // An exponent, a negative and five decimal places each get their own refusal.
    for (const auto& [rate, message] : {std::pair{"1e2", "提成必须是数字！！"}, std::pair{"-0.5", "提成不能是负数！！"},
                                        std::pair{"0.12345", "提成最多只能有4位小数！！"}})
        EXPECT_EQ(types.add("家庭", rate).message, QString::fromUtf8(message)) << rate;
    ASSERT_TRUE(types.add("家庭", "0.5").ok);
    EXPECT_EQ(types.add("家庭", "1").message, QStringLiteral("已有重复的客户类型！！"));
    // A trailing space makes a distinct type, and an empty rate is accepted.
    ASSERT_TRUE(types.add("家庭 ", "").ok);
    const qint64 a = addRaw("甲", "1", "地址1", "", "家庭");
    const qint64 b = addRaw("乙", "2", "地址2", "", "单位", QVariant(), 2);
    const Outcome o = types.applyToCustomers();
    EXPECT_EQ(o.message, QStringLiteral("全部修改完毕"));
    // 家庭's 0.5 becomes 5000 units. 乙's type 单位 has no row, so its 2 is left unchanged.
    EXPECT_EQ(Money::fromVariant(db().scalar("select 提成 from 客户资料 where id=:id", {{"id", a}})), Money::fromUnits(5000));
    EXPECT_EQ(Money::fromVariant(db().scalar("select 提成 from 客户资料 where id=:id", {{"id", b}})), Money::yuan(2));
    types.remove("家庭");
    // Only the exact name goes: 家庭 with its trailing space stays.
    EXPECT_EQ(count("select count(*) from 客户类型"), 1);
}

TEST_P(CustomersTest, RegionsAndSubAreas)
{
    Regions regions(db());
    // A region of only a space counts as empty.
    EXPECT_EQ(regions.addRegion(" ").message, QStringLiteral("请输入添加的区域信息"));
    ASSERT_TRUE(regions.addRegion("海淀区").ok);
    EXPECT_EQ(regions.addRegion("海淀区").message, QStringLiteral("已有重复的区域设置！！"));
    EXPECT_EQ(regions.addSubArea("海淀区", "").message, QStringLiteral("请输入添加的小区域信息"));
    EXPECT_EQ(regions.addSubArea("", "中关村").message, QStringLiteral("请选择大区域信息"));
    ASSERT_TRUE(regions.addSubArea("海淀区", "中关村").ok);
    EXPECT_EQ(regions.addSubArea("海淀区", "中关村").message, QStringLiteral("已有重复的小区域设置！！"));
    // A sub-area may go under a region that was never added, and the same name may go under two
    // regions.
    ASSERT_TRUE(regions.addSubArea("朝阳区", "中关村").ok);
    regions.removeRegion("海淀区");
    EXPECT_EQ(count("select count(*) from 区域"), 0);
    // Removing a region leaves both sub-area rows in 小区域.
    EXPECT_EQ(count("select count(*) from 小区域"), 2);
    regions.removeSubArea("朝阳区", "中关村");
    // Removing 朝阳区's 中关村 leaves 海淀区's one.
    EXPECT_EQ(CustomerList(db()).subAreas("海淀区"), QStringList{"中关村"});
}

TS_BOTH_ENGINES(CustomersTest);

} // namespace
} // namespace ts
