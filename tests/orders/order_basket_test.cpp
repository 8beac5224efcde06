/*
 * Tests the bounds that OrderBasket puts on each editable cell of a basket line, and that
 * confirmation applies the same quantity bound to a value written straight into the basket table.
 * SetUp holds the clock, makes one warehouse with 999997 buckets, a product at 10 with a
 * commission, and a customer with a prepaid balance of a million, then adds one line of water to a
 * fresh basket through OrderEntry::addProduct. state() reads the basket line, the count of order
 * lines, the stock and the customer's balance and totals, so any write by a refused call changes
 * it.
 */
#include "orders/order_basket.h"
#include "orders/order_entry.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

const QString kWarehouse = QStringLiteral("一号库");
const QString kWater = QStringLiteral("桶装水");

// One line of water in the basket of a prepaid order, for a customer with a
// million on his prepayment and a warehouse nearly a million buckets deep.
class OrderBasketTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // With no database for this engine the base fixture has not set one up, so nothing is
        // added.
        if (!db_)
            return;
        clock::setNow(QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
        login.commissionMethod = QStringLiteral("产品");
        login.stockWarning = QStringLiteral("提示");
        test::addWarehouse(db(), kWarehouse);
        test::addProduct(db(), {{QStringLiteral("产品名称"), kWater},
                                {QStringLiteral("单价"), Money::yuan(10).toVariant()},
                                {QStringLiteral("业务员提成"), Money::fromUnits(5000).toVariant()},
                                {QStringLiteral("产品类型"), QStringLiteral("水")}});
        test::addStock(db(), kWarehouse, kWater, 999997);
        customer = test::addCustomer(db(), {{QStringLiteral("预付款剩余"), Money::yuan(1000000).toVariant()},
                                            {QStringLiteral("订水总数量"), 0},
                                            {QStringLiteral("订水总金额"), Money().toVariant()}});
        key = OrderBasket::newKey();
        OrderBasket basket(db(), key);
        Money rate;
        // addProduct puts one bucket of water at its price into the basket and gives the
        // commission rate through `rate`, unused here.
        ASSERT_TRUE(OrderEntry(db(), login).addProduct(basket, kWater, customer, {}, kPrepaid, &rate));
        line = basket.lines().first().line;
    }
    void TearDown() override
    {
        // The clock was set in SetUp, so it is put back before the next test.
        clock::reset();
        test::DbTest::TearDown();
    }

    // What the basket, the orders, the stock and the customer hold now.
    QStringList state()
    {
        // Assumes the line added in SetUp is still there; a missing line would be dereferenced.
        const BasketLine l = *OrderBasket(db(), key).line(line);
        const Rows c = db().select(QStringLiteral("select 预付款剩余,订水总数量,订水总金额 from 客户资料 where id=:id"),
                                   {{QStringLiteral("id"), customer}});
        return {l.quantity,
                l.unitPrice,
                l.amount,
                l.commission,
                db().scalar(QStringLiteral("select count(*) from 产品销售开票")).toString(),
                db().scalar(QStringLiteral("select 数量 from 库存总表")).toString(),
                Money::fromVariant(c.value(0, 0)).toDisplayString(),
                c.value(0, 1).toString(),
                Money::fromVariant(c.value(0, 2)).toDisplayString()};
    }

    const QString kPrepaid = QStringLiteral("预付款");
    LoginValues login;
    qint64 customer = 0;
    QString key;
    int line = 0;
};

TEST_P(OrderBasketTest, CellsOutOfTheirBoundsAreRefusedAndNothingMoves)
{
    OrderBasket basket(db(), key);
    const PricingRules rules{kPrepaid, login.commissionMethod, {}};
    const QStringList before = state();
    // The starting line: 1 bucket, price 10, amount 10, commission 0.5.
    ASSERT_EQ(before.mid(0, 4), (QStringList{"1", "10", "10", "0.5"}));
    const struct {
        const char* cell;
        const char* text;
        const char* message;
    } cases[] = {
        {"数量", "2000000000", "桶装水的数量不能大于99999！！"},
        {"数量", "2147483648", "桶装水的数量不能大于99999！！"},
        {"数量", "100000", "桶装水的数量不能大于99999！！"},
        {"数量", "-2000000000", "桶装水的数量必须是大于0的整数！！"},
        {"数量", "1e3", "桶装水的数量必须是大于0的整数！！"},
        {"销售单价", "-50", "单价不能是负数！！"},
        {"销售单价", "1e2", "单价必须是数字！！"},
        {"销售单价", "12.34567", "单价最多只能有4位小数！！"},
        {"销售单价", "999999999999999", "单价不能大于90000000000000！！"},
        {"销售单价", "1,000", "单价必须是数字！！"},
        {"总金额", "-500", "金额不能是负数！！"},
        {"总金额", "99999999999999999999", "金额不能大于90000000000000！！"},
        {"提成", "-0.5", "提成不能是负数！！"},
        {"提成", "", "提成必须是数字！！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.text);
        const QString cell = QString::fromUtf8(c.cell);
        const QString text = QString::fromUtf8(c.text);
        const Outcome o = cell == "数量"       ? basket.setQuantity(line, text, rules)
                          : cell == "销售单价" ? basket.setUnitPrice(line, text)
                          : cell == "总金额"   ? basket.setAmount(line, text)
                                               : basket.setCommission(line, text);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, QString::fromUtf8(c.message));
        // Each refused cell leaves the basket, orders, stock and customer as they were.
        EXPECT_EQ(state(), before);
    }

    // The largest quantity and the largest price each pass alone; their
    // product does not fit any money column and is refused.
    ASSERT_TRUE(basket.setQuantity(line, QStringLiteral("99999"), rules));
    EXPECT_EQ(basket.setUnitPrice(line, QStringLiteral("90000000000000")).message,
              QStringLiteral("金额超出范围，请检查数量和单价！！"));
    EXPECT_EQ(basket.line(line)->amount, "999990");
}

TEST_P(OrderBasketTest, AQuantityBeyondTheBoundThatReachedTheBasketIsRefusedAtConfirmation)
{
    // Written by another program straight into the table: the confirmation
    // reads it through the same bound.
    db().run(QStringLiteral("update 销售临时表 set 数量='2000000000'"));
    const QStringList before = state();
    OrderDraft d;
    d.basketKey = key;
    d.customerId = customer;
    d.address = QStringLiteral("花园路1号");
    d.warehouse = kWarehouse;
    d.worker = OrderEntry::kNoWorker;
    d.paymentMethod = kPrepaid;
    const Confirmation c = OrderEntry(db(), login).confirm(d);
    EXPECT_FALSE(c.outcome.ok);
    // Refused: no order lines, the stock and the balance are as before, and the basket still holds
    // the raw value.
    EXPECT_EQ(state(), before);
}

TS_BOTH_ENGINES(OrderBasketTest);

} // namespace
} // namespace ts
