#include "orders/corrections.h"
#include "support/builders.h"
#include "support/test_db.h"

namespace ts {
namespace {

using test::addOrderLine;
using test::addStock;
using test::DbTest;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class CorrectionsTest : public DbTest {
protected:
    const QString doc = QStringLiteral("202612110007");

    qint64 line(bool delivered, int units)
    {
        QVariantMap c{{u("单据编号"), doc},      {u("产品名称"), u("桶装水")}, {u("数量"), units},
                      {u("库房名称"), u("一号库")}, {u("配送工"), u("王师傅")}};
        if (delivered) {
            c.insert(u("已发数量"), units);
            c.insert(u("发货完毕"), true);
            c.insert(u("发货时间"), QStringLiteral("2026-12-11 09:30:00"));
        }
        return addOrderLine(db(), c);
    }
    QVariantMap state(qint64 id)
    {
        const Rows r = db().select(u("select 已发数量,发货完毕,发货时间,配送工 from 产品销售开票 where id=:id"), {{"id", id}});
        return r.map(0);
    }
    int stock()
    {
        return db().scalar(u("select 数量 from 库存总表 where 产品名称=:p and 库房名称=:w"),
                           {{"p", u("桶装水")}, {"w", u("一号库")}})
            .toInt();
    }
};

TEST_P(CorrectionsTest, ReturnedGoodsLeaveTheDeliveredLinesUndeliveredAndNothingElseMoved)
{
    addStock(db(), u("一号库"), u("桶装水"), 40);
    const qint64 a = line(true, 2);
    const qint64 b = line(true, 3);
    const qint64 waiting = line(false, 1);
    const QVariantMap before = state(waiting);
    const Rows shown = corrections::deliveredLines(db(), doc);
    ASSERT_EQ(shown.size(), 2);

    const Outcome o = corrections::returnGoods(db(), doc, {a, b});
    ASSERT_TRUE(o) << o.message.toStdString();
    EXPECT_EQ(o.message, u("退货登记完毕！！"));
    for (qint64 id : {a, b}) {
        const QVariantMap s = state(id);
        EXPECT_EQ(s.value(u("已发数量")).toInt(), 0);
        EXPECT_FALSE(s.value(u("发货完毕")).toBool());
        EXPECT_TRUE(s.value(u("发货时间")).isNull());
        EXPECT_EQ(s.value(u("配送工")).toString(), u("王师傅"));
    }
    EXPECT_EQ(state(waiting), before);
    EXPECT_EQ(stock(), 40);
    EXPECT_TRUE(corrections::deliveredLines(db(), doc).isEmpty());

    // A second click, or a second station, finds nothing delivered.
    const Outcome again = corrections::returnGoods(db(), doc, {a, b});
    EXPECT_FALSE(again);
    EXPECT_EQ(again.message, u("此单还没有发货，所以不能退货！！"));
}

TEST_P(CorrectionsTest, ReturnRefusedWhenTheDeliveredLinesAreNoLongerTheOnesShown)
{
    const qint64 a = line(true, 2);
    const qint64 b = line(true, 3);
    // The form showed only the first; the second was delivered since.
    const Outcome o = corrections::returnGoods(db(), doc, {a});
    EXPECT_FALSE(o);
    EXPECT_EQ(o.message, u("此单的发货情况已经被其他操作员改变，请重新打开退货窗口！！"));
    for (qint64 id : {a, b})
        EXPECT_TRUE(state(id).value(u("发货完毕")).toBool());
    EXPECT_FALSE(corrections::returnGoods(db(), doc, {}));
}

TS_BOTH_ENGINES(CorrectionsTest);

} // namespace
} // namespace ts
