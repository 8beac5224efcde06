// The opening balances a station types in when it starts with the program:
// stock on hand, empty buckets on hand and IOUs still owed, each read as
// typed and written through the owners of their tables.

#include "app/opening_balances.h"
#include "money/iou.h"
#include "buckets/empty_stock.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

using test::addCustomer;
using test::addOrderLine;
using test::addProduct;
using test::addWarehouse;
using test::money;

// Turns a UTF-8 literal into a QString, as the Chinese table and field names need.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class OpeningBalancesTest : public test::DbTest {
protected:
    // Each step gets a new object over the same database, so only what was written to the tables
    // carries over between steps.
    OpeningBalances balances() { return OpeningBalances(db()); }

    // The rows of a table as "a|b|c" texts, in the order given, or sorted
    // where the engines' orders differ.
    QStringList sorted(const char* sql)
    {
        QStringList r = rows(sql);
        r.sort();
        return r;
    }
    QStringList rows(const char* sql)
    {
        const Rows r = db().select(u(sql));
        QStringList out;
        for (int i = 0; i < r.size(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.fields().size(); ++c)
                cells << (r.value(i, c).isNull() ? u("null") : r.value(i, c).toString());
            out << cells.join(u("|"));
        }
        return out;
    }

    // Builds an IOU entry with every field holding valid text; callers change the customer id,
    // units or price as a case needs.
    OpeningBalances::IouEntry iou(const char* customerId, const char* units = "3", const char* price = "12.5")
    {
        OpeningBalances::IouEntry e;
        e.day = u("2025-11-30");
        e.product = u("桶装水");
        e.units = u(units);
        e.unitPrice = u(price);
        e.customerId = u(customerId);
        e.customerName = u("赵一");
        e.phone = u("13900001111");
        e.district = u("海淀区");
        e.subArea = u("中关村");
        e.address = u("花园路1号");
        return e;
    }
};

TEST_P(OpeningBalancesTest, OpeningStockTakesTheIdOfTheProductNamedLast)
{
    addWarehouse(db(), u("一号库"));
    addWarehouse(db(), u("二号库"));
    const qint64 water = addProduct(db(), {{u("产品名称"), u("桶装水")}});
    const qint64 dispenser = addProduct(db(), {{u("产品名称"), u("饮水机")}});
    EXPECT_EQ(balances().warehouses(), (QStringList{u("一号库"), u("二号库")}));
    EXPECT_EQ(balances().products(), (QStringList{u("桶装水"), u("饮水机")}));

    OpeningBalances::Key saved;
    // The product name is trimmed before the lookup, and the key of the written row comes back
    // through saved for the next change.
    ASSERT_TRUE(balances().saveStock(std::nullopt, {u("一号库"), u(" 桶装水 "), u("40")}, &saved).ok);
    EXPECT_EQ(saved.product, u("桶装水"));
    EXPECT_EQ(rows("select 库房名称,产品名称,数量,产品编号 from 库存总表"),
              QStringList{QStringLiteral("一号库|桶装水|40|%1").arg(water)});

    // Another name, then a name the list does not hold.
    ASSERT_TRUE(balances().saveStock(saved, {u("一号库"), u("饮水机"), u("5")}, &saved).ok);
    EXPECT_EQ(rows("select 库房名称,产品名称,数量,产品编号 from 库存总表"),
              QStringList{QStringLiteral("一号库|饮水机|5|%1").arg(dispenser)});
    ASSERT_TRUE(balances().saveStock(saved, {u("二号库"), u("矿泉水"), u("0")}, &saved).ok);
    // A product name that is not in the list is still written, with a null product id.
    EXPECT_EQ(rows("select 库房名称,产品名称,数量,产品编号 from 库存总表"), QStringList{u("二号库|矿泉水|0|null")});

    // One row per product and warehouse: a second is refused, new or changed.
    ASSERT_TRUE(balances().saveStock(std::nullopt, {u("一号库"), u("桶装水"), u("7")}).ok);
    const QString taken = u("该库房已经有这个产品的库存记录，请直接修改它的数量！！");
    EXPECT_EQ(balances().saveStock(std::nullopt, {u("一号库"), u("桶装水"), u("9")}).message, taken);
    EXPECT_EQ(balances().saveStock(saved, {u("一号库"), u("桶装水"), u("9")}).message, taken);
    EXPECT_EQ(sorted("select 库房名称,产品名称,数量 from 库存总表"), (QStringList{u("一号库|桶装水|7"), u("二号库|矿泉水|0")}));

    // saved now names the 二号库/矿泉水 row. Removing it leaves one row, and removing it a second time
    // reports that the row is gone.
    ASSERT_TRUE(balances().removeStock(saved).ok);
    EXPECT_EQ(balances().stock().size(), 1);
    EXPECT_EQ(balances().removeStock(saved).message, u("该记录已经不存在（可能已被其他电脑删除），请退出后重新打开！！"));

    // A leftover row without a warehouse is listed with an empty text, and
    // that names it.
    test::insertRow(db(), u("库存总表"), {{u("产品名称"), u("旧货")}, {u("数量"), 1}});
    // An empty warehouse text in the key matches the row whose warehouse is null.
    ASSERT_TRUE(balances().saveStock(OpeningBalances::Key{QString(), u("旧货")}, {u("二号库"), u("旧货"), u("2")}).ok);
    EXPECT_EQ(db().scalar(u("select 数量 from 库存总表 where 库房名称='二号库' and 产品名称='旧货'")).toInt(), 2);
}

TEST_P(OpeningBalancesTest, WhatIsTypedIsReadBeforeAnythingIsWritten)
{
    struct Case {
        OpeningBalances::StockEntry stock;
        const char* message;
    };
    // Each case breaks one rule: an empty warehouse or product, or a quantity that is missing,
    // fractional, negative or above 99999.
    const Case stockCases[] = {
        {{u(""), u("桶装水"), u("1")}, "库房名称不能为空！！"},
        {{u("一号库"), u("  "), u("1")}, "产品名称不能为空！！"},
        {{u("一号库"), u("桶装水"), u("")}, "请填写数量！！"},
        {{u("一号库"), u("桶装水"), u("1.5")}, "数量必须是整数！！"},
        {{u("一号库"), u("桶装水"), u("-1")}, "数量不能小于0！！"},
        {{u("一号库"), u("桶装水"), u("100000")}, "数量不能大于99999！！"},
    };
    for (const Case& c : stockCases)
        EXPECT_EQ(balances().saveStock(std::nullopt, c.stock).message, u(c.message)) << c.message;
    EXPECT_EQ(balances().saveEmpty(std::nullopt, {u("桶装水"), u("x")}).message, u("数量必须是整数！！"));

    struct IouCase {
        const char* field;
        const char* typed;
        const char* message;
    };
    const IouCase iouCases[] = {
        {"day", "", "请填写购物日期！！"},
        {"day", "2008-13-01", "购物日期必须是日期，例如2008-01-01！！"},
        {"day", "2008-01-01 10:00", "购物日期必须是日期，例如2008-01-01！！"},
        {"units", "0", "签单数必须是大于0的整数！！"},
        {"price", "", "请填写销售单价！！"},
        {"price", "-1", "销售单价不能是负数！！"},
        {"price", "1.23456", "销售单价最多只能有4位小数！！"},
        {"customer", "abc", "客户编号必须是整数！！"},
    };
    for (const IouCase& c : iouCases) {
        OpeningBalances::IouEntry e = iou("");
        const QString field = u(c.field);
        (field == u("day") ? e.day : field == u("units") ? e.units : field == u("price") ? e.unitPrice : e.customerId) =
            u(c.typed);
        // An id of 0 asks for a new line; later calls that pass an id change that line instead.
        EXPECT_EQ(balances().saveIou(0, e).message, u(c.message)) << c.field << " " << c.typed;
    }
    // Units and price each within bounds, their product beyond any amount.
    EXPECT_EQ(balances().saveIou(0, iou("", "99999", "1000000000000")).message, u("金额超出范围，请检查数量和单价！！"));
    // None of the refused entries wrote anything.
    EXPECT_TRUE(balances().stock().isEmpty());
    EXPECT_TRUE(balances().empties().isEmpty());
    EXPECT_TRUE(balances().ious().isEmpty());
}

TEST_P(OpeningBalancesTest, OpeningEmptyBucketsHaveNoWarehouseAndOneRowPerProduct)
{
    OpeningBalances::Key saved;
    // An empty-bucket key comes back with an empty warehouse.
    ASSERT_TRUE(balances().saveEmpty(std::nullopt, {u("桶装水"), u("25")}, &saved).ok);
    EXPECT_EQ(saved.warehouse, QString());
    EXPECT_EQ(balances().saveEmpty(std::nullopt, {u("桶装水"), u("3")}).message,
              u("已经有这个产品的空桶库存记录，请直接修改它的数量！！"));
    // Saving through the key updates the same row, to 30.
    ASSERT_TRUE(balances().saveEmpty(saved, {u("桶装水"), u("30")}, &saved).ok);
    // Buckets that came back into a warehouse since keep their own row,
    // which the window changes where it stands.
    db().write([&] { emptyStock::change(db(), u("桶装水"), u("一号库"), 4); });
    // A key with a warehouse changes that row in place, and the returned key keeps the warehouse.
    ASSERT_TRUE(balances().saveEmpty(OpeningBalances::Key{u("一号库"), u("桶装水")}, {u("矿泉水"), u("6")}, &saved).ok);
    EXPECT_EQ(saved.warehouse, u("一号库"));
    EXPECT_EQ(sorted("select 库房名称,产品名称,数量 from 空桶库存表"), (QStringList{u("null|桶装水|30"), u("一号库|矿泉水|6")}));
    ASSERT_TRUE(balances().removeEmpty({QString(), u("桶装水")}).ok);
    EXPECT_EQ(rows("select 库房名称,产品名称,数量 from 空桶库存表"), QStringList{u("一号库|矿泉水|6")});
}

TEST_P(OpeningBalancesTest, AnOpeningIouIsOwedAndRepaidLikeAnyOther)
{
    const qint64 customer = addCustomer(db(), {{u("客户姓名"), u("赵一")}});
    qint64 id = 0;
    // The line is written as an IOU whose units, quantity and shipped quantity all equal the
    // count. The amount is 3 × 12.5 = 37.5, the line is marked shipped and paid, both dates are
    // the shopping day, and it has no document number.
    ASSERT_TRUE(balances().saveIou(0, iou(QByteArray::number(customer).constData()), &id).ok);
    EXPECT_EQ(rows("select 收款方式,签单数,数量,已发数量,销售单价,应付货款,发货完毕,交款完毕,签单日期,结算日期,单据编号 "
                   "from 产品销售开票"),
              QStringList{u("签单|3|3|3|12.5|37.5|true|true|2025-11-30|2025-11-30|null")});

    // The IOU query and summary count it as the customer's.
    Ious ious(db());
    Ious::Filter f;
    f.customerId = customer;
    f.from = QDate(2025, 11, 1);
    f.to = QDate(2025, 11, 30);
    // The query over November 2025 finds 3 units and 37.5 due.
    const Ious::List list = ious.query(f);
    EXPECT_EQ(list.units, 3);
    EXPECT_EQ(list.due, money(u("37.5")));
    EXPECT_EQ(rows("select 客户编号,签单数 from 产品销售开票 where 收款方式='签单'"),
              QStringList{QStringLiteral("%1|3").arg(customer)});

    // Changed while owed: the count it stands for and the amount follow.
    ASSERT_TRUE(balances().saveIou(id, iou(QByteArray::number(customer).constData(), "4", "10")).ok);
    // Units, quantity and shipped quantity all follow the new count, and the amount becomes 4 × 10
    // = 40.
    EXPECT_EQ(rows("select 签单数,数量,已发数量,应付货款 from 产品销售开票"), QStringList{u("4|4|4|40")});

    // Repaid in money: the ledger books the amount owed; the line is no
    // longer the window's to change.
    Ious::Repayment r;
    r.ids = {id};
    r.method = Ious::Method::Money;
    r.operatorName = u("admin");
    r.at = QDateTime(QDate(2026, 12, 20), QTime(9, 0));
    ASSERT_TRUE(ious.repay(r).ok);
    // The sum booked is the changed amount of 40, not the first 37.5.
    EXPECT_EQ(Money::fromVariant(db().scalar(u("select sum(金额) from 费用登记表"))), money(u("40")));
    const QString notYours = u("只能修改或删除还没有还款或还票的历史签单！！");
    EXPECT_EQ(balances().saveIou(id, iou("")).message, notYours);
    EXPECT_EQ(balances().removeIou(id).message, notYours);

    // A line of an order on IOU is listed but corrected with its order.
    const qint64 ordered = addOrderLine(db(), {{u("收款方式"), u("签单")}, {u("签单数"), 2}, {u("交款完毕"), true}});
    EXPECT_EQ(balances().removeIou(ordered).message, notYours);
    // Both lines are listed, the repaid opening line first, and neither may be changed.
    const Rows listed = balances().ious();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.value(0, u("id")).toLongLong(), id);
    EXPECT_FALSE(listed.value(0, u("可改")).toBool());
    EXPECT_FALSE(listed.value(1, u("可改")).toBool());

    // An owed opening line goes.
    qint64 second = 0;
    ASSERT_TRUE(balances().saveIou(0, iou(""), &second).ok);
    // The new unpaid opening line is listed third and is the only one that may be changed.
    EXPECT_TRUE(balances().ious().value(2, u("可改")).toBool());
    ASSERT_TRUE(balances().removeIou(second).ok);
    EXPECT_EQ(balances().ious().size(), 2);
}

TEST_P(OpeningBalancesTest, ACustomerNumberFillsTheLineOnlyWhenItNamesOneCustomer)
{
    const qint64 id = addCustomer(db(), {{u("客户姓名"), u("钱二")},
                                         {u("客户地区"), u("朝阳区")},
                                         {u("小区域"), u("望京")},
                                         {u("联系地址"), u("望京西路2号")},
                                         {u("联系电话"), u("13911112222")}});
    // The typed text is looked up as a customer id, and the customer's fields come back only when
    // that id exists.
    const std::optional<OpeningBalances::Customer> c = balances().customer(QString::number(id));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, u("钱二"));
    EXPECT_EQ(c->district, u("朝阳区"));
    EXPECT_EQ(c->subArea, u("望京"));
    EXPECT_EQ(c->address, u("望京西路2号"));
    EXPECT_EQ(c->phone, u("13911112222"));
    // The next id, an empty text, a non-numeric text and 0 each find no customer.
    for (const QString& typed : {QString::number(id + 1), u(""), u("abc"), u("0")})
        EXPECT_FALSE(balances().customer(typed)) << typed.toStdString();
}

TS_BOTH_ENGINES(OpeningBalancesTest);

} // namespace
} // namespace ts
