/*
 * Checks customers::move and customers::insert on the 客户资料 table. move adds an AccountMove's
 * counts and money to a customer's totals. It refuses a prepayment the balance cannot cover and a
 * customer that is not there, and it throws when called outside db().write. row() reads a customer
 * back as a map, so whole rows can be compared before and after.
 */
#include "customers/customer_accounts.h"
#include "support/builders.h"
#include "support/test_db.h"

namespace ts {
namespace {

using test::addCustomer;
using test::DbTest;
using test::money;

class CustomerAccountsTest : public DbTest {
protected:
    QVariantMap row(qint64 id)
    {
        return db().select(QStringLiteral("select * from 客户资料 where id=:id"), {{"id", id}}).map(0);
    }

    // A customer with 4 units, 40 in order money, 2 orders and 40 points, and the given prepaid
    // balance.
    qint64 customerWith(const QString& balance)
    {
        return addCustomer(db(), {{"订水总数量", 4},
                                  {"订水总金额", money("40").toVariant()},
                                  {"订水总次数", 2},
                                  {"预付款剩余", money(balance).toVariant()},
                                  {"积分", money("40").toVariant()}});
    }
};

TEST_P(CustomerAccountsTest, APaymentTheBalanceDoesNotCoverChangesNothing)
{
    const qint64 id = customerWith("20.3");
    const QVariantMap before = row(id);
    AccountMove order;
    order.units = 2;
    order.total = money("20.31");
    order.orders = 1;
    order.prepayment = money("-20.31");
    order.points = money("20.31");
    order.lastOrder = QStringLiteral("2026-12-11");
    // A balance of 20.3 less 20.31 would go below zero, so the write returns false and the row is
    // left unchanged.
    EXPECT_FALSE(db().write([&] { return customers::move(db(), id, order); }));
    EXPECT_EQ(row(id), before);

    // Exactly the balance is covered, to the fen, though SQLite keeps it as a
    // binary fraction.
    order.total = money("20.3");
    order.prepayment = money("-20.3");
    order.points = money("20.3");
    // Units 4 + 2 = 6, money 40 + 20.3 = 60.3, orders 2 + 1 = 3, balance 20.3 - 20.3 = 0 and
    // points 40 + 20.3 = 60.3.
    ASSERT_TRUE(db().write([&] { return customers::move(db(), id, order); }));
    const QVariantMap after = row(id);
    EXPECT_EQ(after.value("订水总数量").toInt(), 6);
    EXPECT_EQ(Money::fromVariant(after.value("订水总金额")), money("60.3"));
    EXPECT_EQ(after.value("订水总次数").toInt(), 3);
    EXPECT_EQ(Money::fromVariant(after.value("预付款剩余")), Money());
    EXPECT_EQ(Money::fromVariant(after.value("积分")), money("60.3"));
    EXPECT_EQ(after.value("最后订水时间").toString(), "2026-12-11");
}

TEST_P(CustomerAccountsTest, TheInverseMoveTakesBackWhatAMoveAdded)
{
    const qint64 id = customerWith("50");
    const QVariantMap before = row(id);
    AccountMove order;
    order.units = 3;
    order.total = money("36.45");
    order.orders = 1;
    order.prepayment = money("-36.45");
    order.points = money("36.45");
    AccountMove back;
    back.units = -order.units;
    back.total = -order.total;
    back.orders = -order.orders;
    back.prepayment = -order.prepayment;
    back.points = -order.points;
    // Both moves run in one transaction. back negates each field of order and lastOrder is set in
    // neither, so the row must match its state before.
    db().write([&] {
        ASSERT_TRUE(customers::move(db(), id, order));
        ASSERT_TRUE(customers::move(db(), id, back));
    });
    EXPECT_EQ(row(id), before);
    // A customer gone is no customer to move.
    EXPECT_FALSE(db().write([&] { return customers::move(db(), id + 1, back); }));
}

TEST_P(CustomerAccountsTest, AnOwnerWritesOnlyInsideItsCallersTransaction)
{
    const qint64 id = customerWith("0");
    // Outside db().write, both calls throw DbError.
    EXPECT_THROW(customers::move(db(), id, {}), DbError);
    EXPECT_THROW(customers::insert(db(), {}), DbError);

    // One column list: a text not given is null, an empty one empty.
    CustomerRow c;
    c.name = QStringLiteral("王五");
    c.phone = QStringLiteral("");
    c.units = 2;
    const qint64 added = db().write([&] { return customers::insert(db(), c); });
    const QVariantMap r = row(added);
    EXPECT_EQ(r.value("客户姓名").toString(), "王五");
    // The empty phone is stored as empty text, not null, while the unset id-card and commission
    // columns stay null.
    EXPECT_FALSE(r.value("联系电话").isNull());
    EXPECT_TRUE(r.value("身份证号").isNull());
    EXPECT_TRUE(r.value("提成").isNull());
    EXPECT_EQ(r.value("订水总数量").toInt(), 2);
    EXPECT_EQ(Money::fromVariant(r.value("预付款剩余")), Money());
}

TS_BOTH_ENGINES(CustomerAccountsTest);

} // namespace
} // namespace ts
