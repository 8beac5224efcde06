// Two stations settling the same IOU lines at once: real ts_station
// processes on one database.

#include "storage/db.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/stations.h"

namespace ts {
namespace {

using test::addCustomer;
using test::addOrderLine;

// Each test starts several real station processes on the one database this fixture provides, and
// collects what each one prints.
class IouStationsTest : public test::StationsFixture {};

// Every repayment is taken by exactly one station (or, past its retries,
// by none): no line, ledger row or balance is booked twice.
TEST_P(IouStationsTest, OneStationWinsEachRepayment)
{
    // Each repayment is one customer's pair of lines, so 60 customers give 60 money repayments and
    // 60 ticket repayments.
    const int kRepayments = 60;
    // Amounts with fen, different on every line.
    const auto amount = [](int i, int l) { return Money::fromUnits(105000 + 1700 * i + 300 * l); };
    QStringList moneyLists;
    QStringList ticketLists;
    Money due;
    for (int i = 0; i < kRepayments; ++i) {
        const QString name = QStringLiteral("客户%1").arg(i);
        const qint64 c = addCustomer(db(), {{"客户姓名", name}});
        db().run(QStringLiteral("insert into 客户水票总表 (客户编号,客户名称,产品名称,还剩数量) values (:c,:n,:p,100)"),
                 {{"c", c}, {"n", name}, {"p", "桶装水"}});
        QStringList cash;
        QStringList paper;
        for (int l = 0; l < 2; ++l) {
            // The same columns are inserted twice. One id goes to the money repayment and one to
            // the ticket repayment, so the two kinds never touch the same line.
            const QVariantMap line{{"客户编号", c}, {"客户姓名", name}, {"收款方式", "签单"}, {"交款完毕", true},
                                   {"数量", 2}, {"应付货款", amount(i, l).toVariant()}};
            cash << QString::number(addOrderLine(db(), line));
            // Only the money lines are summed, so `due` is what the money repayments would book if
            // every one of them went through.
            due += amount(i, l);
            paper << QString::number(addOrderLine(db(), line));
        }
        // One argument per repayment, holding the comma-joined ids of that customer's two lines.
        // Argument i of every station is repayment i.
        moneyLists << cash.join(QLatin1Char(','));
        ticketLists << paper.join(QLatin1Char(','));
    }
    // Outputs 0 and 1 race on identical money lists, and outputs 2 and 3 race on identical ticket
    // lists. The loop below relies on this order through 2 * pair and 2 * pair + 1.
    const QList<QStringList> out = run({QStringList{"repay-ious", "money"} + moneyLists,
                                        QStringList{"repay-ious", "money"} + moneyLists,
                                        QStringList{"repay-ious", "tickets"} + ticketLists,
                                        QStringList{"repay-ious", "tickets"} + ticketLists});
    int moneyWins = 0;
    int ticketWins = 0;
    for (int s = 0; s < 4; ++s)
        ASSERT_EQ(out.at(s).size(), kRepayments) << out.at(s).join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < kRepayments; ++i) {
        for (int pair = 0; pair < 2; ++pair) {
            using Kind = test::Attempt::Kind;
            const test::Attempt a = test::parseAttempt(out.at(2 * pair).at(i));
            const test::Attempt b = test::parseAttempt(out.at(2 * pair + 1).at(i));
            // Each bool adds 0 or 1, so wins is 0, 1 or 2; 2 would mean the repayment was booked
            // twice.
            const int wins = (a.kind == Kind::Ok) + (b.kind == Kind::Ok);
            EXPECT_LE(wins, 1) << i;
            for (const test::Attempt& l : {a, b})
                EXPECT_TRUE(l.kind == Kind::Ok || l.kind == Kind::Refused || l.kind == Kind::Busy) << l.line.toStdString();
            // A station that did not win was told why, or both met each other
            // past every retry.
            if (wins == 0) {
                EXPECT_TRUE(a.kind == Kind::Busy || b.kind == Kind::Busy) << i;
            }
            (pair == 0 ? moneyWins : ticketWins) += wins;
        }
    }
    // At least one repayment of each kind has to go through, or the counts below would hold
    // trivially with zero.
    EXPECT_GT(moneyWins, 0);
    EXPECT_GT(ticketWins, 0);
    // Both lines of a won money repayment share product and customer, so they make one history row
    // and one ledger row, not two.
    EXPECT_EQ(db().scalar("select count(*) from 签单还款明细表").toInt(), moneyWins);
    EXPECT_EQ(db().scalar("select count(*) from 费用登记表").toInt(), moneyWins);
    EXPECT_EQ(db().scalar("select count(*) from 签单还票明细表").toInt(), ticketWins);
    // Each win marks both of its lines as settled, hence 2 per win.
    EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 收款方式=:m", {{"m", "签单还款"}}).toInt(), 2 * moneyWins);
    EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 收款方式=:m", {{"m", "签单还票"}}).toInt(), 2 * ticketWins);
    // 100 per customer at the start, minus 2 + 2 tickets for each won ticket repayment.
    EXPECT_EQ(db().scalar("select sum(还剩数量) from 客户水票总表").toInt(), 100 * kRepayments - 4 * ticketWins);
    // `due` sums every money line, so the total is only comparable when no money repayment was
    // lost past its retries.
    if (moneyWins == kRepayments) {
        EXPECT_EQ(Money::fromVariant(db().scalar("select sum(金额) from 签单还款明细表")), due);
    }
}

} // namespace

TS_BOTH_ENGINES(IouStationsTest);

} // namespace ts
