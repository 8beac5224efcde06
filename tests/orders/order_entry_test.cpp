/*
 * Exercises order-number allocation and the order form's logic against a test database: each test
 * fills tables through the shared test helpers, drives OrderEntry and OrderBasket the way the form
 * would, then reads the written rows back with plain SQL. A draft is built by adding products to a
 * basket keyed by a fresh key and setting each line's quantity, and OrderEntry::confirm then
 * checks it and writes it. Tests assert on the returned Confirmation or Outcome, on the order
 * lines, stock and customer rows, and on how many change announcements were sent. Most refusal
 * tests also assert that nothing at all was written.
 */
#include "books/document_numbers.h"
#include "orders/order_basket.h"
#include "orders/order_entry.h"
#include "books/order_events.h"
#include "session/login_values.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/test_db.h"


#include <functional>

#include <gtest/gtest.h>

namespace ts {
namespace {

using test::addCustomer;
using test::insertRow;

// Wraps the helper's parser so that literal amounts in cases can stay plain narrow strings.
Money money(const char* text)
{
    return test::money(QString::fromUtf8(text));
}

// Counts the announcements of changed orders while it lives.
struct Announcements {
    // The lambda captures this, so an instance must stay where it was built; copying it would
    // leave the connection counting into the original.
    Announcements()
        : connection(QObject::connect(&OrderEvents::instance(), &OrderEvents::ordersChanged, [this] { ++n; }))
    {
    }
    // Disconnecting here keeps a later announcement from reaching a counter that no longer exists.
    ~Announcements() { QObject::disconnect(connection); }
    int count() const { return n; }
    int n = 0;
    QMetaObject::Connection connection;
};

// The held clock returns this instant, so every written timestamp and date is compared against its
// date and its 09:30:15 time.
const QDateTime kNow(QDate(2026, 12, 11), QTime(9, 30, 15));
const QString kWarehouse = QStringLiteral("一号库");
const QString kWater = QStringLiteral("桶装水");
const QString kSpring = QStringLiteral("矿泉水");

// ---- document numbers ----

class DocumentNumberTest : public test::DbTest {
protected:
    // Adds one bare sales line with only a number and a date, which is all the allocator reads
    // when it picks the next number.
    void line(const QString& number, const QString& day)
    {
        insertRow(db(), QStringLiteral("产品销售开票"), {{QStringLiteral("单据编号"), number}, {QStringLiteral("购物日期"), day}});
    }
    // documents::next refuses to run outside a writing transaction, as
    // AllocationNeedsTheWritingTransaction shows, so the helper wraps the call in db().write.
    QString next(const QDate& d)
    {
        return db().write([&] { return documents::next(db(), d); });
    }
};

// The cases share one database and run in order, so each expectation also sees the lines inserted
// by every earlier case.
TEST_P(DocumentNumberTest, EachDateKeepsItsOwnSequence)
{
    const QDate day(2026, 12, 11);
    struct Case {
        const char* what;
        std::function<void()> before;
        QDate date;
        const char* expected;
    };
    // The next number is the date's digits plus one more than the highest sequence already used
    // with that prefix. For example, after the line ending 0001 the order date gets 0002; a line
    // ending 0007 with that prefix but booked on another day pushes it to 0008; and past 9999 the
    // sequence grows to five digits rather than rolling into the next date's digits.
    const std::vector<Case> cases{
        {"first of a date", [] {}, day, "202612110001"},
        {"next of that date", [&] { line("202612110001", "2026-12-11"); }, day, "202612110002"},
        {"a booked date continues its own sequence",
         [&] { line("202612120003", "2026-12-12"); }, day.addDays(1), "202612120004"},
        // Restarting at 0001 would hand out a number the date has already.
        {"another date's number on the order date does not restart the sequence",
         [&] { line("202612100009", "2026-12-11"); }, day, "202612110002"},
        // A booking moved to another day keeps its number taken.
        {"a number of the date on a line of another date is taken",
         [&] { line("202612110007", "2026-12-13"); }, day, "202612110008"},
        {"past 9999 a fifth digit, never the next date's numbers",
         [&] { line("202612119999", "2026-12-11"); }, day, "2026121110000"},
        {"and on from there", [&] { line("2026121110000", "2026-12-11"); }, day, "2026121110001"},
    };
    // SCOPED_TRACE labels any failure with the case's description, because all the cases share
    // this one loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        EXPECT_EQ(next(c.date), QString::fromUtf8(c.expected));
    }
}

// Called directly, without db().write, the allocation throws DbError and hands out no number.
TEST_P(DocumentNumberTest, AllocationNeedsTheWritingTransaction)
{
    EXPECT_THROW(documents::next(db(), QDate(2026, 12, 11)), DbError);
}

// TEST_P tests only run once the suite is instantiated; this macro supplies that instantiation for
// the two suites in this file.
TS_BOTH_ENGINES(DocumentNumberTest);

// ---- the order form's logic ----

class OrderEntryTest : public test::DbTest {
protected:
    // Every test in this suite starts from one warehouse holding two products, two workers and one
    // customer with prior order history.
    void SetUp() override
    {
        test::DbTest::SetUp();
        // When the base setup left no database, the fixture is not filled and the remaining setup
        // is skipped.
        if (!db_)
            return;
        login.operatorName = QStringLiteral("王丽");
        login.commissionMethod = QStringLiteral("产品");
        login.stockWarning = QStringLiteral("提示");
        // Each product entry is read here as name, list price, commission per unit and stock. That
        // fits the expectations below: 3 water give 30 and a commission of 1.5, and water stock
        // starts at 10. The two workers differ only in their 配送提成 flag, and .first() keeps the id
        // of the single customer.
        customer = test::addDepot(db(), {kWarehouse,
                                         {{kWater, "10", "0.5", 10}, {kSpring, "2.5", "0.1", 100}},
                                         {{"张三", {{"电话", "13700000001"}, {"配送提成", "否"}}},
                                          {"李四", {{"电话", "13700000002"}, {"配送提成", "是"}}}},
                                         {QVariantMap{{"客户姓名", "赵一"},
                                                      {"联系电话", "13912345678"},
                                                      {"联系地址", "花园路1号"},
                                                      {"手工编码", "A01"},
                                                      {"订水总数量", 5},
                                                      {"订水总金额", money("50").toVariant()},
                                                      {"订水总次数", 2},
                                                      {"预付款剩余", money("25").toVariant()},
                                                      {"积分", money("3").toVariant()},
                                                      {"最后订水时间", "2026-12-01"}}}})
                       .first();
    }

    // A new OrderEntry is built on each call, so a change to login made inside a test takes effect
    // at the next call.
    OrderEntry entry() { return OrderEntry(db(), login); }

    // A draft for the customer of the fixture with `lines` of (product, quantity).
    OrderDraft draftFor(qint64 id, const QList<QPair<QString, int>>& lines)
    {
        OrderDraft d;
        // A fresh key per draft keeps the lines of each draft apart from those of earlier drafts
        // in the same basket table.
        d.basketKey = OrderBasket::newKey();
        d.customerId = id;
        d.name = QStringLiteral("赵一");
        d.phone = QStringLiteral("13912345678");
        d.address = QStringLiteral("花园路1号");
        d.code = QStringLiteral("A01");
        d.warehouse = kWarehouse;
        d.worker = QStringLiteral("李四");
        OrderBasket basket(db(), d.basketKey);
        Money rate;
        // addProduct reports the commission rate through the pointer, and setQuantity needs that
        // rate to price each line's commission.
        for (const auto& [product, qty] : lines) {
            EXPECT_TRUE(entry().addProduct(basket, product, id, {}, d.paymentMethod, &rate));
            const int line = basket.lines().last().line;
            EXPECT_TRUE(basket.setQuantity(line, QString::number(qty), {d.paymentMethod, login.commissionMethod, rate}));
        }
        return d;
    }

    // An empty number becomes the pattern "%", which matches every order line; ordering by id
    // gives back the lines in the order they were written.
    Rows orderLines(const QString& number = {})
    {
        return db().select(QStringLiteral("select * from 产品销售开票 where 单据编号 like :n order by id"),
                           {{QStringLiteral("n"), number.isEmpty() ? QStringLiteral("%") : number}});
    }
    // For a product with no stock row, scalar yields an invalid QVariant and toInt turns it into
    // 0.
    int stockOf(const QString& product)
    {
        return db().scalar(QStringLiteral("select 数量 from 库存总表 where 产品名称=:p"), {{QStringLiteral("p"), product}})
            .toInt();
    }
    QVariantMap customerRow(qint64 id)
    {
        return db().select(QStringLiteral("select * from 客户资料 where id=:id"), {{QStringLiteral("id"), id}}).map(0);
    }

    // Held for the fixture's whole lifetime, so the dates, timestamps and document numbers in
    // every test come from kNow.
    test::HeldClock clock_{kNow};
    LoginValues login;
    qint64 customer = 0;
};

// One confirm writes every line, updates the stock and customer rows, and announces exactly once.
TEST_P(OrderEntryTest, AConfirmedOrderWritesItsLinesStockAndCustomerTogether)
{
    Announcements announced;
    // Water appears twice on purpose: each line must see the stock the previous line left behind.
    OrderDraft d = draftFor(customer, {{kWater, 3}, {kSpring, 4}, {kWater, 2}});
    d.deliveryRemark = QStringLiteral("放门口");
    const Confirmation c = entry().confirm(d);
    ASSERT_TRUE(c.outcome) << c.outcome.message.toStdString();
    EXPECT_EQ(c.documentNumber, "202612110001");
    EXPECT_TRUE(c.outcome.notices.isEmpty());
    EXPECT_EQ(announced.count(), 1);

    const Rows r = orderLines();
    ASSERT_EQ(r.size(), 3);
    // Stock around each line: the second water line sees what the first left.
    const int before[] = {10, 100, 7};
    const int after[] = {7, 96, 5};
    // Each amount is quantity times list price: 3 × 10, 4 × 2.5 and 2 × 10. A new order is unpaid
    // in full, so 欠款 equals 应付货款.
    const char* amounts[] = {"30", "10", "20"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.text(i, "单据编号"), c.documentNumber);
        EXPECT_EQ(r.text(i, "购物日期"), "2026-12-11");
        EXPECT_EQ(r.text(i, "时间"), "2026-12-11 09:30:15");
        EXPECT_EQ(r.value(i, "应付货款").value<Money>(), money(amounts[i]));
        EXPECT_EQ(r.value(i, "欠款").value<Money>(), money(amounts[i]));
        EXPECT_EQ(r.value(i, "售前库存").toInt(), before[i]);
        EXPECT_EQ(r.value(i, "售后库存").toInt(), after[i]);
        EXPECT_EQ(r.text(i, "配送工"), "李四");
        EXPECT_EQ(r.value(i, "客户编号").toLongLong(), customer);
        EXPECT_EQ(r.text(i, "操作员"), "王丽");
        EXPECT_EQ(r.text(i, "库房名称"), kWarehouse);
        EXPECT_EQ(r.text(i, "产品类型"), "水");
        EXPECT_EQ(r.text(i, "发货备注"), "放门口");
        // The fixture customer's last order date lies ten days before kNow, and the interval
        // column records that gap.
        EXPECT_EQ(r.value(i, "订水间隔天数").toInt(), 10);
        EXPECT_EQ(r.text(i, "发货时间"), "");
        EXPECT_FALSE(r.value(i, "发货完毕").toBool());
        EXPECT_FALSE(r.value(i, "是否预约").toBool());
        EXPECT_TRUE(r.value(i, "预约时间").isNull());
        EXPECT_EQ(r.value(i, "已发数量").toInt(), 0);
    }
    // 3 units × 0.5 per unit give 1.5, because this worker's 配送提成 flag allows commission.
    EXPECT_EQ(r.value(0, "提成").value<Money>(), money("1.5"));
    EXPECT_EQ(stockOf(kWater), 5);
    EXPECT_EQ(stockOf(kSpring), 96);

    const QVariantMap k = customerRow(customer);
    // The fixture's 5 units and 50 in money grow by this order's 9 units and 60 (30 + 10 + 20).
    // The order count goes from 2 to 3, while balance and points stay the same because the payment
    // method is not prepayment.
    EXPECT_EQ(k.value("订水总数量").toInt(), 14);
    EXPECT_EQ(Money::fromVariant(k.value("订水总金额")), money("110"));
    EXPECT_EQ(k.value("订水总次数").toInt(), 3);
    EXPECT_EQ(Money::fromVariant(k.value("预付款剩余")), money("25"));
    EXPECT_EQ(Money::fromVariant(k.value("积分")), money("3"));
    EXPECT_EQ(dateText(k.value("最后订水时间")), "2026-12-11");

    // The next order of the day takes the next number.
    EXPECT_EQ(entry().confirm(draftFor(customer, {{kSpring, 1}})).documentNumber, "202612110002");
}

// Every case starts from a fresh draft; the asserts after confirm show that a refused check leaves
// the lines, stock and customer untouched.
TEST_P(OrderEntryTest, ChecksRefuseInTheirOrderAndWriteNothing)
{
    struct Case {
        const char* expected;
        std::function<void(OrderDraft&)> change;
        QList<QPair<QString, int>> lines = {{kWater, 1}};
    };
    // Cases are listed in the order the checks run. The prepayment case clears the worker as well,
    // and it still gets the prepayment message: 3 water cost 30 against a balance of 25, so that
    // check must come before the worker check.
    const std::vector<Case> cases{
        {"发送短信必须选择配送工！！",
         [](OrderDraft& d) {
             d.smsToWorker = true;
             d.worker = OrderEntry::kNoWorker;
             d.address.clear();  // a later check fails too: the earlier one speaks
         }},
        {"预付款金额不足，请采取其他方式支付！！",
         [](OrderDraft& d) {
             d.paymentMethod = QStringLiteral("预付款");
             d.worker.clear();
         },
         {{kWater, 3}}},
        {"请选择配送工！！", [](OrderDraft& d) { d.worker.clear(); }},
        {"请填写客户地址！！", [](OrderDraft& d) { d.address = QStringLiteral("  "); }},
        {"请填写库房名称！！", [](OrderDraft& d) { d.warehouse.clear(); }},
        {"请输入订水内容！！", [](OrderDraft&) {}, {}},
        {"桶装水在一号库订水数量大于库存数量", [](OrderDraft&) {}, {{kWater, 11}}},
        // Each line alone is within the stock; together they are not.
        {"桶装水在一号库订水数量大于库存数量", [](OrderDraft&) {}, {{kSpring, 1}, {kWater, 6}, {kWater, 5}}},
        {"矿泉水在二号库没有货了", [](OrderDraft& d) { d.warehouse = QStringLiteral("二号库"); }, {{kSpring, 1}}},
    };
    // Lines of refused drafts stay behind in the basket table under their own keys, but confirm
    // only reads the key of the draft passed to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        OrderDraft d = draftFor(customer, c.lines);
        c.change(d);
        // Created after draftFor so that only announcements from confirm itself are counted.
        Announcements announced;
        const Confirmation r = entry().confirm(d);
        EXPECT_FALSE(r.outcome);
        EXPECT_EQ(r.outcome.message, QString::fromUtf8(c.expected));
        EXPECT_EQ(announced.count(), 0);
        EXPECT_EQ(orderLines().size(), 0);
        EXPECT_EQ(stockOf(kWater), 10);
        EXPECT_EQ(stockOf(kSpring), 100);
        EXPECT_EQ(customerRow(customer).value("订水总次数").toInt(), 2);
    }
}

TEST_P(OrderEntryTest, QuantitiesAreWholeNumbersAboveZero)
{
    OrderDraft d = draftFor(customer, {{kWater, 1}});
    OrderBasket basket(db(), d.basketKey);
    const int line = basket.lines().first().line;
    for (const char* bad : {"0", "-2", "1.5", "两", ""}) {
        SCOPED_TRACE(bad);
        const Outcome o = basket.setQuantity(line, QString::fromUtf8(bad), {d.paymentMethod, login.commissionMethod, {}});
        EXPECT_EQ(o.message, "桶装水的数量必须是大于0的整数！！");
        EXPECT_EQ(basket.lines().first().quantity, "1");
    }
    // A bad quantity that reached the table another way is refused at confirmation.
    db().run(QStringLiteral("update 销售临时表 set 数量='0'"));
    // The basket cell holds '0' here, so the check repeated at confirmation is the only thing left
    // that can refuse it.
    EXPECT_EQ(entry().confirm(d).outcome.message, "桶装水的数量必须是大于0的整数！！");
}

// The basket is a table: what another version of the form, or a hand in the
// database, left in it is read again at confirmation like typed text.
TEST_P(OrderEntryTest, CellsBeyondTheirBoundsAreRefusedAtConfirmationWithNothingWritten)
{
    // Two lines priced at the amount limit sum to more than Money can hold, and that sum is what
    // the last case relies on.
    const QString limit = Money::limit().toDisplayString();
    struct Case {
        const char* expected;
        QString set;  // the basket's cells, for every line
        int lines = 1;
        QString payment = {};
    };
    // Each case corrupts the cells with text that the basket's own setters would never store: an
    // out-of-range count, a negative price, exponent notation, a negative commission and an
    // overflowing total.
    const std::vector<Case> cases{
        {"桶装水的数量不能大于99999！！", QStringLiteral("数量='2000000000'")},
        {"单价不能是负数！！", QStringLiteral("销售单价='-50',总金额='-50'"), 1, QStringLiteral("预付款")},
        {"金额必须是数字！！", QStringLiteral("总金额='1e2'")},
        {"提成不能是负数！！", QStringLiteral("提成='-1'")},
        {"金额超出范围，请检查数量和单价！！", QStringLiteral("销售单价='%1',总金额='%1'").arg(limit), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        QList<QPair<QString, int>> lines;
        for (int i = 0; i < c.lines; ++i)
            lines.append({kWater, 1});
        OrderDraft d = draftFor(customer, lines);
        if (!c.payment.isEmpty())
            d.paymentMethod = c.payment;
        // Only the rows under this draft's key are changed, so the lines left by earlier cases
        // keep their values.
        db().run(QStringLiteral("update 销售临时表 set ") + c.set + QStringLiteral(" where 电话号码=:k"),
                 {{QStringLiteral("k"), d.basketKey}});
        Announcements announced;
        const Confirmation r = entry().confirm(d);
        EXPECT_EQ(r.outcome.message, QString::fromUtf8(c.expected));
        EXPECT_EQ(announced.count(), 0);
        EXPECT_EQ(orderLines().size(), 0);
        EXPECT_EQ(stockOf(kWater), 10);
        const QVariantMap k = customerRow(customer);
        EXPECT_EQ(Money::fromVariant(k.value("预付款剩余")), money("25"));
        EXPECT_EQ(Money::fromVariant(k.value("订水总金额")), money("50"));
    }
}

// Quantities within their bound still add up beyond a 32-bit column: the
// sum of an order's lines, and the stock a line would leave.
TEST_P(OrderEntryTest, SumsOfCountsBeyondTheColumnsAreRefusedWithNothingWritten)
{
    // With the warning off, the stock check does not refuse first, so the overflow guards on the
    // sums are what get reached.
    login.stockWarning = QStringLiteral("不提示");
    OrderDraft many = draftFor(customer, {{kWater, 1}});
    // Rows 2 through 21500 add 21499 lines of 99999 units each. Together with the one line from
    // draftFor they total 2,149,878,502 units, which is more than a 32-bit integer holds.
    db().run(QStringLiteral("insert into 销售临时表 (电话号码,行号,产品名称,数量,销售单价,总金额,产品类型) "
                            "with recursive n(i) as (select 2 union all select i+1 from n where i<21500) "
                            "select :k,i,:p,'99999','0','0','水' from n"),
             {{QStringLiteral("k"), many.basketKey}, {QStringLiteral("p"), kWater}});
    EXPECT_EQ(entry().confirm(many).outcome.message, "订水数量合计超出范围，本次操作没有保存");

    // Without the stock warning stock may go below zero, never below what
    // its column holds.
    db().run(QStringLiteral("update 库存总表 set 数量=-2147400000 where 产品名称=:p"), {{QStringLiteral("p"), kWater}});
    // 90000 units stay within the per-line bound, but −2,147,400,000 − 90,000 = −2,147,490,000 is
    // below the 32-bit minimum. The spring line, written first, is rolled back as well, since its
    // stock stays at 100.
    const Confirmation r = entry().confirm(draftFor(customer, {{kSpring, 1}, {kWater, 90000}}));
    EXPECT_EQ(r.outcome.message, "桶装水在一号库的库存数量超出范围，本次操作没有保存");
    EXPECT_EQ(orderLines().size(), 0);
    EXPECT_EQ(stockOf(kWater), -2147400000);
    EXPECT_EQ(stockOf(kSpring), 100);
    EXPECT_EQ(customerRow(customer).value("订水总次数").toInt(), 2);
}

TEST_P(OrderEntryTest, PrepaymentIsTakenFromTheBalanceInTheDatabase)
{
    // 25.00 on the balance: exactly that passes, one fen more does not.
    OrderDraft over = draftFor(customer, {{kWater, 2}, {kSpring, 2}});
    // 2 water (20) plus spring raised to 5.01 make 25.01, which is one fen over the balance of 25.
    OrderBasket(db(), over.basketKey).setAmount(OrderBasket(db(), over.basketKey).lines().last().line, QStringLiteral("5.01"));
    over.paymentMethod = QStringLiteral("预付款");
    EXPECT_EQ(entry().confirm(over).outcome.message, "预付款金额不足，请采取其他方式支付！！");

    OrderDraft exact = draftFor(customer, {{kWater, 2}, {kSpring, 2}});
    exact.paymentMethod = QStringLiteral("预付款");
    // A second window on the same customer, loaded before the first spends.
    OrderDraft second = draftFor(customer, {{kSpring, 1}});
    second.paymentMethod = QStringLiteral("预付款");

    // 20 + 5 uses up the whole balance; points rise by the prepaid 25, from 3 to 28.
    ASSERT_TRUE(entry().confirm(exact).outcome);
    QVariantMap k = customerRow(customer);
    EXPECT_EQ(Money::fromVariant(k.value("预付款剩余")), Money());
    EXPECT_EQ(Money::fromVariant(k.value("积分")), money("28"));
    // The second draft was built while the balance was still 25, yet it is refused: confirm reads
    // the current balance from the database, not a value loaded earlier.
    EXPECT_EQ(entry().confirm(second).outcome.message, "预付款金额不足，请采取其他方式支付！！");
    k = customerRow(customer);
    EXPECT_EQ(Money::fromVariant(k.value("预付款剩余")), Money());
    EXPECT_EQ(k.value("订水总次数").toInt(), 3);
}

TEST_P(OrderEntryTest, TheBalanceLeftIsWhatItCoversToTheFen)
{
    struct Case {
        const char* what;
        const char* balance;
        QList<QPair<const char*, const char*>> orders;  // payment method, order total
        const char* balanceAfter;
    };
    const std::vector<Case> cases{
        // 25 − 2.35 − 2.35 is no binary fraction: kept as one, the balance
        // would fall short of the 20.30 it holds.
        {"what earlier prepaid orders leave covers an order of exactly that much", "25",
         {{"预付款", "2.35"}, {"预付款", "2.35"}, {"预付款", "20.3"}}, "0"},
        // A negative advance payment may leave the balance below zero.
        {"a balance below zero does not stop an order paid another way", "-5", {{"现金", "20"}}, "-5"},
    };
    // Each case sets the balance first; its orders then run in sequence against what the previous
    // order left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written through Money::toVariant so that the stored balance has the same form that
        // confirm reads back.
        db().run(QStringLiteral("update 客户资料 set 预付款剩余=:b where id=:id"),
                 {{QStringLiteral("b"), money(c.balance).toVariant()}, {QStringLiteral("id"), customer}});
        for (const auto& [method, total] : c.orders) {
            OrderDraft d = draftFor(customer, {{kSpring, 1}});
            OrderBasket basket(db(), d.basketKey);
            ASSERT_TRUE(basket.setAmount(basket.lines().last().line, QString::fromUtf8(total)));
            d.paymentMethod = QString::fromUtf8(method);
            const Confirmation r = entry().confirm(d);
            EXPECT_TRUE(r.outcome) << method << " " << total << ": " << r.outcome.message.toStdString();
        }
        EXPECT_EQ(Money::fromVariant(customerRow(customer).value("预付款剩余")), money(c.balanceAfter));
    }
}

TEST_P(OrderEntryTest, EachPaymentMethodWritesItsColumns)
{
    struct Case {
        const char* method;
        const char* worker;
        bool paid;
        QVariant slip;
        const char* commission;  // per line of 2 water units
        const char* balanceAfter;
        const char* pointsAfter;
        const char* amount;
    };
    // 张三 earns no commission on prepaid and free orders; 李四 does.
    const std::vector<Case> cases{
        {"现金", "张三", false, QVariant(), "1", "25", "3", "20"},
        {"水票", "张三", false, QVariant(), "1", "25", "3", "20"},
        {"签单", "张三", false, QVariant(), "1", "25", "3", "20"},
        {"水卡", "张三", false, QVariant(), "1", "25", "3", "20"},
        {"预付款", "张三", true, QStringLiteral("否"), "0", "5", "23", "20"},
        {"预付款", "李四", true, QStringLiteral("否"), "1", "5", "23", "20"},
        {"免费", "张三", true, QStringLiteral("否"), "0", "25", "3", "0"},
        {"免费", "暂不指定", true, QStringLiteral("否"), "1", "25", "3", "0"},
    };
    // Balance, points and stock are reset for every case, so each method is judged on one order of
    // 2 water in isolation.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.worker);
        // A stock of 100 keeps the repeated orders of 2 water from running into the stock check.
        db().run(QStringLiteral("update 客户资料 set 预付款剩余=25, 积分=3 where id=:id"), {{QStringLiteral("id"), customer}});
        db().run(QStringLiteral("update 库存总表 set 数量=100"));
        // Lines priced while "现金" was chosen: a free order still asks nothing.
        OrderDraft d = draftFor(customer, {{kWater, 2}});
        d.paymentMethod = QString::fromUtf8(c.method);
        d.worker = QString::fromUtf8(c.worker);
        const Confirmation r = entry().confirm(d);
        ASSERT_TRUE(r.outcome) << r.outcome.message.toStdString();
        const Rows l = orderLines(r.documentNumber);
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(l.value(0, "交款完毕").toBool(), c.paid);
        EXPECT_EQ(l.value(0, "回单登记"), c.slip);
        EXPECT_EQ(l.value(0, "提成").value<Money>(), money(c.commission));
        EXPECT_EQ(l.value(0, "应付货款").value<Money>(), money(c.amount));
        EXPECT_EQ(l.value(0, "欠款").value<Money>(), money(c.amount));
        EXPECT_EQ(l.value(0, "销售单价").value<Money>(), d.paymentMethod == "免费" ? Money() : money("10"));
        EXPECT_EQ(l.text(0, "收款方式"), d.paymentMethod);
        const QVariantMap k = customerRow(customer);
        EXPECT_EQ(Money::fromVariant(k.value("预付款剩余")), money(c.balanceAfter));
        EXPECT_EQ(Money::fromVariant(k.value("积分")), money(c.pointsAfter));
    }
}

TEST_P(OrderEntryTest, CollectedAtTheStationIsDeliveredWithoutWorkerOrCommission)
{
    // With the worker cleared, only customerCollects keeps the worker check from refusing the
    // order.
    OrderDraft d = draftFor(customer, {{kWater, 2}});
    d.worker.clear();
    d.customerCollects = true;
    // Collection counts as delivery at confirmation: the whole quantity is marked as shipped at
    // kNow, and no worker is recorded, so no commission is earned.
    const Confirmation r = entry().confirm(d);
    ASSERT_TRUE(r.outcome) << r.outcome.message.toStdString();
    const Rows l = orderLines();
    EXPECT_TRUE(l.value(0, "发货完毕").toBool());
    EXPECT_EQ(l.value(0, "已发数量").toInt(), 2);
    EXPECT_EQ(l.text(0, "发货时间"), "2026-12-11 09:30:15");
    EXPECT_EQ(l.text(0, "配送工"), "");
    EXPECT_EQ(l.value(0, "提成").value<Money>(), Money());
}

TEST_P(OrderEntryTest, ANewCustomersFirstOrderCreatesHim)
{
    // A customer id of 0 makes confirm create the customer; the cleared name is then stored as a
    // single space, as the assert below shows.
    OrderDraft d = draftFor(0, {{kWater, 2}, {kSpring, 3}});
    d.name.clear();
    d.phone = QStringLiteral("13600000000");
    d.address = QStringLiteral("新村5号");
    d.customerType = QStringLiteral("居民");
    const Confirmation r = entry().confirm(d);
    ASSERT_TRUE(r.outcome) << r.outcome.message.toStdString();
    ASSERT_NE(r.customerId, customer);
    const QVariantMap k = customerRow(r.customerId);
    // The totals come from this order alone: 2 + 3 units, and 20 + 7.5 = 27.5 in money.
    EXPECT_EQ(k.value("客户姓名").toString(), " ");
    EXPECT_EQ(k.value("联系电话").toString(), "13600000000");
    EXPECT_EQ(k.value("客户类型").toString(), "居民");
    EXPECT_EQ(k.value("订水总数量").toInt(), 5);
    EXPECT_EQ(Money::fromVariant(k.value("订水总金额")), money("27.5"));
    EXPECT_EQ(k.value("订水总次数").toInt(), 1);
    EXPECT_EQ(Money::fromVariant(k.value("预付款剩余")), Money());
    EXPECT_EQ(Money::fromVariant(k.value("积分")), Money());
    EXPECT_EQ(dateText(k.value("最后订水时间")), "2026-12-11");
    const Rows l = orderLines();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.value(0, "客户编号").toLongLong(), r.customerId);
    EXPECT_TRUE(l.value(0, "订水间隔天数").isNull());
}

TEST_P(OrderEntryTest, ABookingTakesItsDatesNumberAndIsToldWhenNotForToday)
{
    // The document number and 购物日期 follow the booking date, not kNow; the notice appears only when
    // that date is not the current day.
    for (const QDate& day : {QDate(2026, 12, 12), kNow.date()}) {
        OrderDraft d = draftFor(customer, {{kWater, 1}});
        d.booked = true;
        d.bookingDate = day;
        d.bookingTime = QTime(14, 0);
        const Confirmation r = entry().confirm(d);
        ASSERT_TRUE(r.outcome);
        EXPECT_EQ(r.documentNumber, day.toString("yyyyMMdd") + "0001");
        const Rows l = orderLines(r.documentNumber);
        EXPECT_EQ(l.text(0, "购物日期"), day.toString("yyyy-MM-dd"));
        EXPECT_TRUE(l.value(0, "是否预约").toBool());
        EXPECT_EQ(l.text(0, "预约时间"), day.toString("yyyy-MM-dd") + " 14:00:00");
        if (day == kNow.date()) {
            EXPECT_TRUE(r.outcome.notices.isEmpty());
        } else {
            EXPECT_EQ(r.outcome.notices,
                      QStringList{"由于预约日期不是今天，此订水记录要在2026-12-12发货记录上才能看到，或者在预约记录上可以查询到。"});
        }
    }
}

TEST_P(OrderEntryTest, WithoutTheStockWarningStockMayGoNegativeOrBeMissing)
{
    login.stockWarning = QStringLiteral("不提示");
    // Deleting spring's stock row makes its line unmatched; with the warning off, this gives a
    // notice instead of a refusal.
    db().run(QStringLiteral("delete from 库存总表 where 产品名称=:p"), {{QStringLiteral("p"), kSpring}});
    const Confirmation r = entry().confirm(draftFor(customer, {{kWater, 12}, {kSpring, 1}}));
    ASSERT_TRUE(r.outcome) << r.outcome.message.toStdString();
    EXPECT_EQ(r.outcome.notices, QStringList{"没有找到对应的产品名称和库房名称"});
    // 10 − 12 leaves −2. The unmatched spring line keeps both of its stock columns null.
    EXPECT_EQ(stockOf(kWater), -2);
    const Rows l = orderLines();
    EXPECT_EQ(l.value(0, "售后库存").toInt(), -2);
    EXPECT_TRUE(l.value(1, "售前库存").isNull());
    EXPECT_TRUE(l.value(1, "售后库存").isNull());
}

TEST_P(OrderEntryTest, TheWorkerIsToldByASmsRow)
{
    // The text after the last slash of the message comes from this account row's 短信尾 column.
    insertRow(db(), QStringLiteral("短信帐户"), {{QStringLiteral("短信尾"), QStringLiteral("清泉水站")}});
    OrderDraft d = draftFor(customer, {{kWater, 2}, {kSpring, 1}});
    d.smsToWorker = true;
    ASSERT_TRUE(entry().confirm(d).outcome);
    const Rows sms = db().select(QStringLiteral("select * from fasongneirong"));
    ASSERT_EQ(sms.size(), 1);
    // The text is name/phone/address, then [product:quantity…] for each line, then the manual code
    // and the account's tail; the phone number is the worker's own from the fixture.
    EXPECT_EQ(sms.text(0, "neirong"), "赵一/13912345678/花园路1号[桶装水:2矿泉水:1]A01/清泉水站");
    EXPECT_EQ(sms.text(0, "shouji"), "13700000002");
    EXPECT_EQ(sms.text(0, "xingming"), "李四");
    EXPECT_EQ(sms.text(0, "fssj"), "");
    EXPECT_FALSE(sms.value(0, "fasongwanbi").toBool());
    // The preview shows the same text from the basket.
    EXPECT_EQ(entry().smsText(d, OrderBasket(db(), d.basketKey).lines()), sms.text(0, "neirong"));

    // A worker not on file gets nothing, and the order still goes.
    d = draftFor(customer, {{kWater, 1}});
    d.smsToWorker = true;
    d.worker = QStringLiteral("路人");
    EXPECT_TRUE(entry().confirm(d).outcome);
    // The count stays at 1: no row is added for a worker without a record, while the confirm still
    // succeeds.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from fasongneirong")).toInt(), 1);
}

TEST_P(OrderEntryTest, TheCustomerLoadFillsTheStatusPanelAndPicksThePaymentMethod)
{
    // With a positive balance and no tickets, prepayment is the method offered; all the counters
    // start at zero.
    std::optional<CustomerView> v = entry().load(customer);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->paymentMethod, "预付款");
    EXPECT_EQ(v->owedBuckets, 0);
    EXPECT_EQ(v->dispenser, "无");
    EXPECT_EQ(v->iou, "0");
    EXPECT_EQ(v->text("联系电话"), "13912345678");

    // One row in each related table lets load report owed buckets, a borrowed dispenser, the 签单数
    // count of 4, a deposit of 30 and the last product bought.
    insertRow(db(), QStringLiteral("欠桶"), {{QStringLiteral("客户编号"), customer}, {QStringLiteral("未还数量"), 3}});
    insertRow(db(), QStringLiteral("饮水机租借表"),
              {{QStringLiteral("客户编号"), customer}, {QStringLiteral("数量"), 1}, {QStringLiteral("租金"), money("0").toVariant()}});
    insertRow(db(), QStringLiteral("产品销售开票"), {{QStringLiteral("客户编号"), customer}, {QStringLiteral("产品名称"), kSpring},
                                                    {QStringLiteral("收款方式"), QStringLiteral("签单")},
                                                    {QStringLiteral("签单数"), 4}});
    insertRow(db(), QStringLiteral("出租桶"), {{QStringLiteral("客户编号"), customer}, {QStringLiteral("收取押金"), money("30").toVariant()}});
    insertRow(db(), QStringLiteral("客户水票总表"), {{QStringLiteral("客户编号"), customer}, {QStringLiteral("产品名称"), kWater},
                                                    {QStringLiteral("还剩数量"), 7}});
    // Once tickets exist, 水票 takes precedence over the positive balance.
    v = entry().load(customer);
    EXPECT_EQ(v->paymentMethod, "水票");
    EXPECT_EQ(v->owedBuckets, 3);
    EXPECT_EQ(v->dispenser, "借用");
    EXPECT_EQ(v->iou, "4");
    EXPECT_EQ(v->deposit, money("30"));
    EXPECT_EQ(v->lastProduct, kSpring);
    EXPECT_EQ(v->tickets.size(), 1);

    // With neither balance nor tickets left, load falls back to cash, and an id with no customer
    // row gives nullopt.
    db().run(QStringLiteral("update 客户资料 set 预付款剩余=0 where id=:id"), {{QStringLiteral("id"), customer}});
    db().run(QStringLiteral("delete from 客户水票总表"));
    EXPECT_EQ(entry().load(customer)->paymentMethod, "现金");
    EXPECT_FALSE(entry().load(customer + 1000));
}

TEST_P(OrderEntryTest, SearchesFindOneNoneOrSeveral)
{
    addCustomer(db(), {{QStringLiteral("客户姓名"), QStringLiteral("赵二")}, {QStringLiteral("联系电话"), QStringLiteral("13912345000")}});
    struct Case {
        CustomerField field;
        const char* typed;
        CustomerSearch::Found found;
        const char* message;
    };
    // Telephone and code searches match on parts of the value: "345678" finds only the fixture
    // customer, while "1391234" also finds the customer added above. Each field has its own
    // message for nothing found, and the name field has its own message for several found.
    const std::vector<Case> cases{
        {CustomerField::Telephone, "345678", CustomerSearch::Found::One, ""},
        {CustomerField::Telephone, "1391234", CustomerSearch::Found::Several, "找到的客户数量不唯一！！"},
        {CustomerField::Telephone, "555", CustomerSearch::Found::Nothing,
         "没有找到该电话号码，自动识别为新客户，如果您认为是老客户，请重新选择"},
        {CustomerField::Name, "赵", CustomerSearch::Found::Several,
         "对不起，您设置的搜索条件太简单，找到的客户数量不唯一，无法进行准确的客户定位！！"},
        {CustomerField::Name, "钱", CustomerSearch::Found::Nothing,
         "没有找到该客户姓名，自动识别为新客户，如果您认为是老客户，请重新选择"},
        {CustomerField::Code, "A0", CustomerSearch::Found::One, ""},
        {CustomerField::Code, "B", CustomerSearch::Found::Nothing,
         "没有找到该手工编码，自动识别为新客户，如果您认为是老客户，请重新选择"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const CustomerSearch s = entry().search(c.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(s.found, c.found);
        EXPECT_EQ(s.message, QString::fromUtf8(c.message));
        if (c.found == CustomerSearch::Found::One) {
            EXPECT_EQ(s.customer.id, customer);
        }
    }
    // A blank chosen name is refused with the message that treats the caller as a new customer.
    EXPECT_EQ(entry().checkChosenName(QStringLiteral(" ")).message,
              "不能选择空客户姓名，自动识别为新客户，如果您认为是老客户，请重新选择");
    EXPECT_EQ(entry().byExactName(QStringLiteral("赵一"))->id, customer);
    EXPECT_FALSE(entry().byExactName(QStringLiteral("赵")));

    // The name box offers the names holding what was typed, each once.
    addCustomer(db(), {{QStringLiteral("客户姓名"), QStringLiteral("赵二 ")}, {QStringLiteral("联系电话"), QStringLiteral("1")}});
    addCustomer(db(), {{QStringLiteral("客户姓名"), QStringLiteral("孙赵明")}, {QStringLiteral("联系电话"), QStringLiteral("2")}});
    // The name stored with a trailing space is offered as 赵二 and appears once, so suggestions are
    // trimmed and deduplicated. The second argument caps the number of names offered, and blank
    // text offers none.
    EXPECT_EQ(entry().nameSuggestions(QStringLiteral("赵")), (QStringList{"赵一", "赵二", "孙赵明"}));
    EXPECT_EQ(entry().nameSuggestions(QStringLiteral("赵"), 2), (QStringList{"赵一", "赵二"}));
    EXPECT_EQ(entry().nameSuggestions(QStringLiteral("孙赵明")), QStringList{"孙赵明"});
    EXPECT_TRUE(entry().nameSuggestions(QStringLiteral("  ")).isEmpty());
    EXPECT_TRUE(entry().nameSuggestions(QStringLiteral("钱")).isEmpty());
}

TEST_P(OrderEntryTest, LinesArePricedAndTheirCommissionFollowsTheMethod)
{
    insertRow(db(), QStringLiteral("特价表"), {{QStringLiteral("客户编号"), customer}, {QStringLiteral("产品名称"), kWater},
                                              {QStringLiteral("特价"), money("8").toVariant()}});
    // Under 客户类型, the type's rate of 0.3 × 3 units gives the 0.9 expected in the cases below.
    test::addCustomerType(db(), QStringLiteral("单位"), money("0.3"));
    struct Case {
        const char* method;
        qint64 customerId;
        const char* price;
        const char* commissionOf3;  // after the quantity became 3
    };
    const std::vector<Case> cases{
        {"产品", 1, "8", "1.5"},          // special price, product's commission
        {"产品", 0, "10", "1.5"},         // a new customer pays the list price
        {"客户类型", 0, "10", "0.9"},     // the type's rate for a new customer
        {"客户地区", 1, "8", "0"},        // the customer's own rate (none)
        {"", 1, "8", ""},                 // no method: no commission
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        login.commissionMethod = QString::fromUtf8(c.method);
        // A customerId of 1 in a case is only a flag meaning "use the fixture customer", since
        // only that customer has the special price of 8.
        const qint64 id = c.customerId ? customer : 0;
        OrderBasket basket(db(), OrderBasket::newKey());
        Money rate;
        ASSERT_TRUE(entry().addProduct(basket, kWater, id, QStringLiteral("单位"), QStringLiteral("现金"), &rate));
        const BasketLine l = basket.lines().first();
        EXPECT_EQ(l.unitPrice, QString::fromUtf8(c.price));
        ASSERT_TRUE(basket.setQuantity(l.line, QStringLiteral("3"), {QStringLiteral("现金"), login.commissionMethod, rate}));
        const BasketLine edited = basket.lines().first();
        // The line amount is the unit price times 3, so 24 at the special price and 30 at the list
        // price.
        EXPECT_EQ(edited.amount, (money(c.price) * 3).toDisplayString());
        EXPECT_EQ(edited.commission, QString::fromUtf8(c.commissionOf3));
    }

    // Under "免费" a changed quantity is priced at 0; a typed price is charged as typed.
    login.commissionMethod = QStringLiteral("产品");
    OrderBasket basket(db(), OrderBasket::newKey());
    Money rate;
    // Lines added under 免费 start with an amount of 0.
    entry().addProduct(basket, kSpring, 0, {}, QStringLiteral("免费"), &rate);
    entry().addProduct(basket, kSpring, 0, {}, QStringLiteral("免费"), &rate);
    QList<BasketLine> lines = basket.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].amount, "0");
    basket.setUnitPrice(lines[1].line, QStringLiteral("2"));
    // Changing the quantity under 免费 prices the line at 0 again, discarding the 2 typed just
    // before.
    basket.setQuantity(lines[1].line, QStringLiteral("4"), {QStringLiteral("免费"), login.commissionMethod, rate});
    EXPECT_EQ(basket.lines()[1].amount, "0");
    // A price typed after the quantity is charged as typed: 2 × 4 = 8.
    basket.setUnitPrice(lines[1].line, QStringLiteral("2"));
    EXPECT_EQ(basket.lines()[1].amount, "8");
    basket.remove(lines[0].line);
    EXPECT_EQ(basket.lines().size(), 1);
    EXPECT_FALSE(entry().addProduct(basket, QStringLiteral("不存在"), 0, {}, QStringLiteral("现金"), &rate));
}

TEST_P(OrderEntryTest, ANewCustomerCanBeSavedWithoutAnOrder)
{
    login.commissionMethod = QStringLiteral("客户类型");
    test::addCustomerType(db(), QStringLiteral("单位"), money("0.3"));
    OrderDraft d;
    d.name = QStringLiteral("孙七");
    d.address = QStringLiteral("东街");
    d.customerType = QStringLiteral("单位");
    qint64 id = 0;
    // Without a phone number the save is refused and id keeps its 0.
    EXPECT_EQ(entry().saveNewCustomer(d, {}, &id).message, "请输入客户联系电话");
    EXPECT_EQ(id, 0);
    d.phone = QStringLiteral("13500000000");
    const Outcome o = entry().saveNewCustomer(d, {}, &id);
    EXPECT_EQ(o.message, "保存成功");
    const QVariantMap k = customerRow(id);
    EXPECT_EQ(k.value("客户姓名").toString(), "孙七");
    // Under 客户类型, the new customer's 提成 column is filled with the type's rate.
    EXPECT_EQ(Money::fromVariant(k.value("提成")), money("0.3"));
    EXPECT_EQ(k.value("订水总次数").toInt(), 0);
}

TEST_P(OrderEntryTest, ACallLoggedAtOpeningIsMarkedWhenItLedToAnOrder)
{
    // The returned row id is what markCallOrdered and OrderDraft::callRow later refer to.
    const qint64 call = entry().logCall(QStringLiteral("13912345678"), kNow, QStringLiteral("赵一"), QString::number(customer),
                                        QStringLiteral("花园路1号"));
    // A second call at the same second is a row of its own.
    const qint64 other = entry().logCall(QStringLiteral("13912345678"), kNow, {}, QStringLiteral("无"), {});
    // Only the marked call gets 订水 and the order number; the other keeps 直接关闭.
    entry().markCallOrdered(call, QStringLiteral("202612110001"));
    const Rows r = db().select(QStringLiteral("select 编号,处理结果,订单编号 from 来电历史记录表 order by 编号"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, "编号").toLongLong(), call);
    EXPECT_EQ(r.text(0, "处理结果"), "订水");
    EXPECT_EQ(r.text(0, "订单编号"), "202612110001");
    EXPECT_EQ(r.value(1, "编号").toLongLong(), other);
    EXPECT_EQ(r.text(1, "处理结果"), "直接关闭");
}

TEST_P(OrderEntryTest, ApplyWritesACheckedOrderUnderTheNumberItIsGivenWithItsCall)
{
    OrderDraft d = draftFor(customer, {{kWater, 2}, {kSpring, 1}});
    d.callRow = entry().logCall(QStringLiteral("13912345678"), kNow, QStringLiteral("赵一"), QString::number(customer),
                                QStringLiteral("花园路1号"));
    CheckedOrder order;
    // check fills the CheckedOrder: 3 units in total, and 20 + 2.5 = 22.5.
    ASSERT_TRUE(entry().check(d, &order));
    EXPECT_EQ(order.lines.size(), 2);
    EXPECT_EQ(order.units, 3);
    EXPECT_EQ(order.total, money("22.5"));
    // The checks only read.
    EXPECT_TRUE(orderLines().isEmpty());
    EXPECT_EQ(stockOf(kWater), 10);
    // Like document allocation, apply throws DbError when it is called outside a writing
    // transaction.
    EXPECT_THROW(entry().apply(order), DbError);

    // An order rewritten under its own number keeps it.
    const Confirmation c = db().write([&] { return entry().apply(order, QStringLiteral("202612019999")); });
    // Given an explicit number, apply writes under it instead of allocating one, and the call
    // logged on the draft is marked as ordered within the same write.
    ASSERT_TRUE(c.outcome) << c.outcome.message.toStdString();
    EXPECT_EQ(c.documentNumber, "202612019999");
    EXPECT_EQ(orderLines("202612019999").size(), 2);
    // Water drops from 10 by the 2 units ordered, and the customer's order count goes from 2 to 3.
    EXPECT_EQ(stockOf(kWater), 8);
    EXPECT_EQ(customerRow(customer).value("订水总次数").toInt(), 3);
    EXPECT_EQ(db().scalar("select 处理结果 from 来电历史记录表 where 编号=:id", {{"id", d.callRow}}).toString(), "订水");
}

// This instantiates the parameterized order-entry suite, as the macro above did for the
// document-number suite.
TS_BOTH_ENGINES(OrderEntryTest);

} // namespace
} // namespace ts
