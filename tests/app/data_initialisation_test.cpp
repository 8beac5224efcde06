// The data initialisation: each group empties its own tables and no other,
// customers keep their rows when only their orders go, customer numbers
// start again from 1, and a failure half-way leaves everything as it was.

#include "app/data_initialisation.h"
#include "books/order_events.h"
#include "customers/customer_search_index.h"
#include "storage/db.h"
#include "storage/money.h"
#include "storage/schema.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSignalSpy>

namespace ts {
namespace {

using test::addCustomer;
using test::money;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

QStringList names(std::initializer_list<const char*> tables)
{
    QStringList out;
    for (const char* t : tables)
        out << u(t);
    return out;
}

// What each check box clears.
const QStringList& customerTables()
{
    static const QStringList t = names({"区域", "小区域", "客户资料"});
    return t;
}
const QStringList& productTables()
{
    static const QStringList t = names({"产品列表", "优惠单价"});
    return t;
}
const QStringList& orderTables()
{
    static const QStringList t = names({"产品销售开票", "销售临时表", "水卡销售明细", "预付款流水帐"});
    return t;
}
const QStringList& businessTables()
{
    static const QStringList t = names(
        {"客户水票总表", "入库临时表", "库存总表", "出库临时表", "入库明细表", "出库明细表", "水票销售明细", "出租桶",
         "回收桶", "水票登记表", "水票打印临时表", "水票回收表", "出租桶明细", "水票数量修改记录", "饮水机销售",
         "饮水机租借表", "饮水机归还明细表", "水票库存表", "欠桶", "欠桶转借表", "空桶库存表", "费用登记表",
         "饮水机租借明细表", "欠桶明细表", "还桶", "签单还票明细表", "签单还款明细表", "来电历史记录表", "空桶入库明细表",
         "空桶出库明细表", "结帐明细表", "结帐总表", "特价表", "饮水机清洗记录表", "水票跟踪"});
    return t;
}

class DataInitialisationTest : public test::DbTest {
protected:
    // Every table of the program but storage's own holds a row, and there
    // are two customers with an order history, prepayment and points.
    void SetUp() override
    {
        DbTest::SetUp();
        if (!db_)
            return;
        const QStringList storage = names({"命令表", "版本号", "程序结构版本"});
        for (const TableDef& t : schemaTables()) {
            if (!storage.contains(t.name) && t.name != u("客户资料"))
                db().run(QStringLiteral("insert into %1 default values").arg(t.name));
        }
        for (const char* name : {"张三丰", "李四光"})
            firstIds_ << addCustomer(db(), {{u("客户姓名"), u(name)},
                                            {u("订水总数量"), 12},
                                            {u("订水总金额"), money(u("120.5")).toVariant()},
                                            {u("订水总次数"), 4},
                                            {u("预付款剩余"), money(u("30")).toVariant()},
                                            {u("积分"), money(u("88")).toVariant()},
                                            {u("最后订水时间"), u("2026-12-10")},
                                            {u("客户地区"), u("海淀区")}});
        before_ = counts();
    }

    QMap<QString, int> counts()
    {
        QMap<QString, int> n;
        for (const TableDef& t : schemaTables())
            n.insert(t.name, db().scalar(QStringLiteral("select count(*) from %1").arg(t.name)).toInt());
        return n;
    }

    Outcome run(const DataInitialisation::Groups& g)
    {
        return DataInitialisation(db()).run(DataInitialisation::accessCode(), g);
    }

    // The customers' accounts as one text per customer, to compare whole.
    QStringList accounts()
    {
        const Rows r = db().select(u("select id,客户姓名,订水总数量,订水总金额,订水总次数,预付款剩余,积分,最后订水时间 "
                                     "from 客户资料 order by id"));
        QStringList out;
        for (int i = 0; i < r.size(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.fields().size(); ++c)
                cells << (r.fields().at(c) == u("最后订水时间") ? dateOnly(r.value(i, c)) : r.value(i, c).toString());
            out << cells.join(u("|"));
        }
        return out;
    }

    static QString dateOnly(const QVariant& v)
    {
        return v.isNull() ? u("null") : v.toString().left(10);
    }

    // Customers found by a part of their name, as the customer list finds them.
    QList<qint64> byName(const QString& part)
    {
        ContainsSearch s(db().engine());
        s.add(u("客户姓名"), QStringLiteral("name"), part);
        const Rows r = db().select(u("select id from 客户资料 where 1=1") + s.conditions(), s.binds());
        QList<qint64> ids;
        for (int i = 0; i < r.size(); ++i)
            ids << r.value(i, 0).toLongLong();
        return ids;
    }

    QList<qint64> firstIds_;
    QMap<QString, int> before_;
};

TEST_P(DataInitialisationTest, EachGroupEmptiesItsOwnTablesAndNoOther)
{
    struct Case {
        const char* group;
        DataInitialisation::Groups groups;
        QStringList cleared;
    };
    const Case cases[] = {
        {"客户数据", {true, false, false, false}, customerTables()},
        {"商品数据", {false, true, false, false}, productTables()},
        {"订水数据", {false, false, true, false}, orderTables()},
        {"业务数据", {false, false, false, true}, businessTables()},
        {"all four", {true, true, true, true}, customerTables() + productTables() + orderTables() + businessTables()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        Transaction undo(db());  // every case starts from the same rows
        ASSERT_TRUE(run(c.groups).ok);
        const QMap<QString, int> after = counts();
        for (auto it = before_.begin(); it != before_.end(); ++it)
            EXPECT_EQ(after.value(it.key()), c.cleared.contains(it.key()) ? 0 : it.value()) << it.key().toStdString();
    }
}

TEST_P(DataInitialisationTest, CustomerNumbersStartAgainFromOneAndTheOldNamesAreNotFound)
{
    ASSERT_GT(firstIds_.last(), 1);
    // A customer taken and deleted: the counter stood above every row.
    db().run(u("delete from 客户资料 where id=:id"), {{u("id"), addCustomer(db())}});
    ASSERT_EQ(byName(u("张三丰")), QList<qint64>{firstIds_.first()});
    ASSERT_EQ(byName(u("李四")), QList<qint64>{firstIds_.last()});

    ASSERT_TRUE(run({true, false, false, false}).ok);
    EXPECT_EQ(addCustomer(db(), {{u("客户姓名"), u("王五")}}), 1);
    EXPECT_EQ(addCustomer(db()), 2);
    // The search tables went with the customers: the new number 1 is not
    // found by an old customer's name, long or two characters.
    EXPECT_TRUE(byName(u("张三丰")).isEmpty());
    EXPECT_TRUE(byName(u("李四")).isEmpty());
    EXPECT_EQ(byName(u("王五")), QList<qint64>{1});
    // The orders keep the numbers of customers that are gone.
    EXPECT_EQ(db().scalar(u("select count(*) from 产品销售开票")).toInt(), before_.value(u("产品销售开票")));
}

TEST_P(DataInitialisationTest, OrderDataKeepsTheCustomersWithTheirAccountsAtZero)
{
    QSignalSpy announced(&OrderEvents::instance(), &OrderEvents::ordersChanged);
    ASSERT_TRUE(run({false, false, true, false}).ok);
    EXPECT_EQ(accounts(), (QStringList{QStringLiteral("%1|张三丰|0|0|0|0|0|null").arg(firstIds_.first()),
                                       QStringLiteral("%1|李四光|0|0|0|0|0|null").arg(firstIds_.last())}));
    EXPECT_EQ(db().scalar(u("select 客户地区 from 客户资料 where id=:id"), {{u("id"), firstIds_.first()}}).toString(),
              u("海淀区"));
    EXPECT_EQ(announced.count(), 1);
    // Customers still found by name: only their orders went.
    EXPECT_EQ(byName(u("张三丰")), QList<qint64>{firstIds_.first()});
}

TEST_P(DataInitialisationTest, AFailureHalfWayLeavesEverythingAsItWas)
{
    // The call history is among the last tables cleared; the engine refuses
    // to delete its rows.
    if (db().engine() == Engine::Sqlite) {
        db().exec(u("create trigger refuse_delete before delete on 来电历史记录表 begin select raise(abort, 'refused'); end"));
    } else {
        db().exec(u("create function refuse_delete() returns trigger language plpgsql as $$ begin "
                    "raise exception 'refused'; end $$"));
        db().exec(u("create trigger refuse_delete before delete on 来电历史记录表 for each statement "
                    "execute function refuse_delete()"));
    }
    const QStringList accountsBefore = accounts();
    QSignalSpy announced(&OrderEvents::instance(), &OrderEvents::ordersChanged);

    EXPECT_THROW(run({true, true, true, true}), DbError);

    EXPECT_EQ(counts(), before_);
    EXPECT_EQ(accounts(), accountsBefore);
    EXPECT_EQ(byName(u("张三丰")), QList<qint64>{firstIds_.first()});
    EXPECT_EQ(announced.count(), 0);
    // The counter went back with the rest: no second customer 1.
    EXPECT_EQ(addCustomer(db()), firstIds_.last() + 1);
}

TEST_P(DataInitialisationTest, OnlyTheAccessCodeItselfOpensIt)
{
    for (const char* typed : {"", "540217", " 540216", "540216 ", "５４０２１６"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(DataInitialisation::checkCode(u(typed)).message, u("初始化密码错误！！"));
        EXPECT_EQ(DataInitialisation::checkCodeForEntry(u(typed)).message, u("请先正确填写初始化密码！！"));
        EXPECT_EQ(DataInitialisation(db()).run(u(typed), {true, true, true, true}).message, u("初始化密码错误！！"));
    }
    EXPECT_EQ(counts(), before_);
    EXPECT_TRUE(DataInitialisation::checkCode(u("540216")).ok);
    EXPECT_TRUE(DataInitialisation::checkCodeForEntry(u("540216")).ok);
    // Nothing ticked: done, and nothing cleared.
    EXPECT_TRUE(run({}).ok);
    EXPECT_EQ(counts(), before_);
}

TS_BOTH_ENGINES(DataInitialisationTest);

} // namespace
} // namespace ts
