#include "orders/corrections.h"

#include "books/stock_totals.h"
#include "customers/customer_accounts.h"
#include "orders/order_lines.h"
#include "storage/db.h"
#include "storage/money.h"

#include <algorithm>

namespace ts::corrections {

namespace {
QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// The ids of `rows`, in order, and whether they are the lines the operator
// was shown: anything else means another station changed the order since.
QList<qint64> idsOf(const Rows& rows)
{
    QList<qint64> ids;
    for (int i = 0; i < rows.size(); ++i)
        ids << rows.value(i, str("id")).toLongLong();
    std::sort(ids.begin(), ids.end());
    return ids;
}
bool sameLines(const QList<qint64>& ids, QList<qint64> shown)
{
    std::sort(shown.begin(), shown.end());
    return ids == shown;
}
} // namespace

Rows deliveredLines(Db& db, const QString& document)
{
    return db.select(str("select id,产品名称,数量,已发数量,客户编号,配送工 from 产品销售开票 "
                         "where 单据编号=:bh and 发货完毕=:yes order by id"),
                     {{str("bh"), document}, {str("yes"), true}});
}

Outcome returnGoods(Db& db, const QString& document, const QList<qint64>& shownLines)
{
    if (shownLines.isEmpty())
        return Outcome::refused(str("此单还没有发货，所以不能退货！！"));
    return db.write([&]() -> Outcome {
        orderLines::lockOrder(db, document);
        const QList<qint64> ids = idsOf(deliveredLines(db, document));
        if (ids.isEmpty())
            return Outcome::refused(str("此单还没有发货，所以不能退货！！"));
        if (!sameLines(ids, shownLines))
            return Outcome::refused(str("此单的发货情况已经被其他操作员改变，请重新打开退货窗口！！"));
        for (qint64 id : ids) {
            orderLines::Before back;
            back.step = orderLines::Step::Delivered;
            back.line = id;
            back.columns = {{str("已发数量"), 0}, {str("发货完毕"), false}, {str("发货时间"), QVariant()}};
            if (!orderLines::undeliver(db, back))
                return Outcome::refused(str("此单的发货情况已经被其他操作员改变，请重新打开退货窗口！！"));
        }
        return Outcome::done(str("退货登记完毕！！"));
    });
}

Rows orderLines(Db& db, const QString& document)
{
    return db.select(str("select id,产品名称,应付货款,实付货款,客户编号,交款完毕,配送工,已发数量,数量,客户姓名,区域,"
                         "库房名称,发货完毕,收款方式,回单登记,售前库存 from 产品销售开票 where 单据编号=:bh order by id"),
                     {{str("bh"), document}});
}

Outcome cancellable(const Rows& lines)
{
    const QString prepaid = str("预付款");
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.value(i, str("发货完毕")).toBool() || lines.value(i, str("已发数量")).toLongLong() != 0)
            return Outcome::refused(str("此项定单已经发货完毕，不能退单，请退货后再退单！！"));
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.value(i, str("交款完毕")).toBool() && lines.text(i, str("收款方式")) != prepaid)
            return Outcome::refused(
                str("该订单包含多个商品，其他商品已经付款，不能删除该订单，请先将其他商品退款再删除该订单"));
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.text(i, str("收款方式")) == prepaid && lines.text(i, str("回单登记")) == str("是"))
            return Outcome::refused(str("此单已经回单登记，回单收回的桶和押金请先处理，不能直接删除订单！！"));
    }
    return Outcome::done();
}

Outcome cancelOrder(Db& db, const QString& document, const QList<qint64>& shownLines)
{
    const QString changed = str("此单已经被其他操作员改变，请重新打开退单窗口！！");
    const QString prepaid = str("预付款");
    return db.write([&]() -> Outcome {
        orderLines::lockOrder(db, document);
        const Rows lines = orderLines(db, document);
        const QList<qint64> ids = idsOf(lines);
        if (ids.isEmpty() || !sameLines(ids, shownLines))
            return Outcome::refused(changed);
        if (Outcome check = cancellable(lines); !check)
            return check;

        // Per customer: what the entry added to his totals, and what a
        // prepaid order took from his balance and gave him in points.
        std::map<qint64, AccountMove> moves;
        for (int i = 0; i < lines.size(); ++i) {
            const qint64 units = lines.value(i, str("数量")).toLongLong();
            const Money due = Money::fromVariant(lines.value(i, str("应付货款")));
            if (!lines.value(i, str("售前库存")).isNull()
                && !stock::putBack(db, lines.text(i, str("库房名称")), lines.text(i, str("产品名称")), units))
                return Outcome::refused(lines.text(i, str("产品名称")) + str("在") + lines.text(i, str("库房名称"))
                                        + str("的库存数量超出范围，本次操作没有保存"));
            const QVariant customer = lines.value(i, str("客户编号"));
            if (!customer.isNull() && customer.toLongLong() > 0) {
                AccountMove& m = moves[customer.toLongLong()];
                m.units -= units;
                m.total = m.total - due;
                if (lines.text(i, str("收款方式")) == prepaid) {
                    m.prepayment = m.prepayment + due;
                    m.points = m.points - due;
                }
            }
            if (!orderLines::cancel(db, lines.value(i, str("id")).toLongLong()))
                return Outcome::refused(changed);
        }
        for (auto& [customer, m] : moves) {
            m.orders = -1;
            // A customer deleted since has no totals left to correct.
            customers::move(db, customer, m);
        }
        return Outcome::done();
    });
}

} // namespace ts::corrections
