/*
 * Takes back a saved order: the return of delivered goods, the cancellation of the order, the
 * refund of its payment, or its rewrite from a new draft. Each writer runs inside db.write. It
 * locks the order with orderLines::lockOrder, rereads the lines, and compares their ids with the
 * ids the operator was shown, refusing if they differ. Each line is then stepped back through an
 * orderLines call, and a false return from that call is treated as a change by another station.
 * The stock, empty buckets, bucket loans, tickets, cards, customer totals and ledger are corrected
 * beside it.
 */
#include "orders/corrections.h"

#include "books/document_numbers.h"
#include "books/ledger.h"
#include "books/stock_totals.h"
#include "buckets/bucket_loans.h"
#include "buckets/empty_stock.h"
#include "prepaid/cards.h"
#include "prepaid/tickets.h"
#include "session/clock.h"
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
    // Sorted so that the comparison ignores order. Read ids and shown ids match only with the same
    // members and the same count.
    std::sort(ids.begin(), ids.end());
    return ids;
}
// shown is taken by value so it can be sorted without touching the caller's list.
bool sameLines(const QList<qint64>& ids, QList<qint64> shown)
{
    std::sort(shown.begin(), shown.end());
    return ids == shown;
}
} // namespace

Rows deliveredLines(Db& db, const QString& document)
{
    // Only lines flagged 发货完毕 count as delivered. A partly delivered line is not returned here.
    return db.select(str("select id,产品名称,数量,已发数量,客户编号,配送工 from 产品销售开票 "
                         "where 单据编号=:bh and 发货完毕=:yes order by id"),
                     {{str("bh"), document}, {str("yes"), true}});
}

Outcome returnGoods(Db& db, const QString& document, const QList<qint64>& shownLines)
{
    // An empty shown list is refused at once, without opening a write.
    if (shownLines.isEmpty())
        return Outcome::refused(str("此单还没有发货，所以不能退货！！"));
    return db.write([&]() -> Outcome {
        orderLines::lockOrder(db, document);
        // The lines are read again after the lock, so the check below is made against what is
        // stored now, not what the window loaded.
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
            // A false result from undeliver gets the same message as an id mismatch, since either
            // way the delivery changed underneath.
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

// The three checks run one after another over all lines. A delivered line is reported before a
// paid one, and a paid one before a registered return. A prepaid (预付款) line that is paid does not
// block, because cancelOrder gives its money back to the balance.
Outcome cancellable(const Rows& lines)
{
    const QString prepaid = str("预付款");
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.value(i, str("发货完毕")).toBool() || lines.value(i, str("已发数量")).toLongLong() != 0)
            return Outcome::refused(str("此项定单已经发货完毕，不能退单，请退货后再退单！！"));
    }
    for (int i = 0; i < lines.size(); ++i) {
        // A single paid line that is not prepaid blocks the whole cancellation.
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
        // An empty read is also taken as a change, since the window was opened on lines.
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
            // Stock is put back only for lines whose 售前库存 is not null. A putBack that would leave
            // the stock out of range refuses the cancellation.
            if (!lines.value(i, str("售前库存")).isNull()
                && !stock::putBack(db, lines.text(i, str("库房名称")), lines.text(i, str("产品名称")), units))
                return Outcome::refused(lines.text(i, str("产品名称")) + str("在") + lines.text(i, str("库房名称"))
                                        + str("的库存数量超出范围，本次操作没有保存"));
            const QVariant customer = lines.value(i, str("客户编号"));
            // Lines with no customer, or customer id 0, change no totals. Worked: two prepaid
            // lines of one customer, 3 and 2 units due 10 and 5, give units −5, total −15,
            // prepayment +15 and points −15.
            if (!customer.isNull() && customer.toLongLong() > 0) {
                AccountMove& m = moves[customer.toLongLong()];
                m.units -= units;
                m.total = m.total - due;
                if (lines.text(i, str("收款方式")) == prepaid) {
                    m.prepayment = m.prepayment + due;
                    m.points = m.points - due;
                }
            }
            // A false result from cancel means the line changed or went since it was read.
            if (!orderLines::cancel(db, lines.value(i, str("id")).toLongLong()))
                return Outcome::refused(changed);
        }
        for (auto& [customer, m] : moves) {
            // A customer loses one order however many lines he had in it.
            m.orders = -1;
            // A customer deleted since has no totals left to correct.
            customers::move(db, customer, m);
        }
        return Outcome::done();
    });
}

Rows settledLines(Db& db, const QString& document)
{
    return db.select(str("select * from 产品销售开票 where 单据编号=:bh and 交款完毕=:yes order by id"),
                     {{str("bh"), document}, {str("yes"), true}});
}

Outcome refund(Db& db, const QString& document, const QList<qint64>& shownLines, const QString& operatorName)
{
    const QString changed = str("此单的收款情况已经被其他操作员改变，请重新打开退款窗口！！");
    return db.write([&]() -> Outcome {
        orderLines::lockOrder(db, document);
        const Rows lines = settledLines(db, document);
        // Only paid lines (交款完毕) are refunded. None at all means the order was never paid.
        if (lines.isEmpty())
            return Outcome::refused(str("此单还未交款！！"));
        if (!sameLines(idsOf(lines), shownLines))
            return Outcome::refused(changed);
        for (int i = 0; i < lines.size(); ++i) {
            const QString way = lines.text(i, str("收款方式"));
            // A single prepaid or repayment-settled line refuses the whole refund before anything
            // is changed.
            if (way == str("预付款"))
                return Outcome::refused(str("预付款定单请直接删除订单"));
            // The repayment brought the money in on its own day and row; a
            // refund here would leave that income standing beside the line.
            if (way == str("签单还款") || way == str("签单还票"))
                return Outcome::refused(str("此单是签单后还款或还票结清的，请先在还款或还票查询中删除那次还款，再退款！！"));
        }

        Outcome result = Outcome::done();
        const QDate today = clock::now().date();
        const QString noProduct = str("产品名称为空，空桶库存会出现一条无产品名称的空桶");
        const QString noWarehouse = str("库房名称为空，空桶库存会出现一条无库房名称的空桶");
        bool ticketsBack = false;  // a water line refunded
        QList<qint64> refunded;
        bool othersKept = false;
        // Each line falls into one of three cases. Empty-bucket sales are withdrawn, other typed
        // sales are kept, and untyped water lines are unsettled.
        for (int i = 0; i < lines.size(); ++i) {
            const qint64 id = lines.value(i, str("id")).toLongLong();
            const QString product = lines.text(i, str("产品名称"));
            const QString warehouse = lines.text(i, str("库房名称"));
            const QString saleType = lines.text(i, str("销售类型"));
            const qint64 customerId = lines.value(i, str("客户编号")).toLongLong();
            const int units = lines.value(i, str("数量")).toInt();
            const auto warnEmpty = [&](const QString& bucket, const QString& where) {
                if (bucket.isEmpty())
                    result.notices << noProduct;
                if (where.isEmpty())
                    result.notices << noWarehouse;
            };

            if (saleType == str("空桶销售")) {
                QString bucket = product;
                // Every "空桶" is removed from the product name, and the rest names the bucket kind
                // in empty stock. A missing name or warehouse only adds a notice.
                bucket.remove(str("空桶"));
                warnEmpty(bucket, warehouse);
                if (!orderLines::withdrawSale(db, id, saleType))
                    return Outcome::refused(changed);
                // The refunded buckets are counted back into empty stock by the line's units.
                emptyStock::change(db, bucket, warehouse, units);
                refunded << id;
                continue;
            }
            // A dispenser or other sale is refunded where it was made.
            if (!saleType.isEmpty()) {
                othersKept = true;
                continue;
            }

            // This line's returned empty buckets are read first only to warn of blank product or
            // warehouse names, because undoReturns removes those rows next.
            const Rows back = db.select(str("select 产品名称,库房名称 from 空桶入库明细表 "
                                            "where 订水单据编号=:doc and 销售开票id=:line"),
                                        {{str("doc"), document}, {str("line"), id}});
            for (int r = 0; r < back.size(); ++r)
                warnEmpty(back.text(r, str("产品名称")), back.text(r, str("库房名称")));
            emptyStock::undoReturns(db, document, id);
            // A loan or rental that already has a return refuses the whole refund.
            if (!bucketLoans::undoOrder(db, document, product))
                return Outcome::refused(str("此单借出或出租的桶已经有归还记录，请先删除归还记录再退款！！"));

            const QString way = lines.text(i, str("收款方式"));
            const Rows customer = db.select(str("select 客户姓名 from 客户资料 where id=:id"), {{str("id"), customerId}});
            // The customer's current name is used. A customer deleted since falls back to the name
            // stored on the line.
            const QString name = customer.isEmpty() ? lines.text(i, str("客户姓名")) : customer.text(0, str("客户姓名"));
            // A ticket or card payment goes back to the customer's balance of that product by the
            // line's units. Cash and other ways need nothing here.
            if (way == str("水票")) {
                tickets::addToBalance(db, customerId, name, product, units);
            } else if (way == str("水卡")) {
                cards::giveBack(db, customerId, name, product, units);
            }

            // The points the receipt gave for this line; a line settled
            // before the program kept them is taken as the receipt would
            // have given them, its amount.
            const QVariant earned = lines.value(i, str("所得积分"));
            AccountMove points;
            // Worked: with 所得积分 null and 应付货款 12, points −12; with 所得积分 8, points −8; with 0, no
            // move is made.
            points.points = -(earned.isNull() ? Money::fromVariant(lines.value(i, str("应付货款")))
                                              : Money::fromVariant(earned));
            if (!points.points.isZero())
                customers::move(db, customerId, points);

            orderLines::Before unpaid;
            unpaid.step = orderLines::Step::Settled;
            unpaid.line = id;
            // 欠款 becomes the full 应付货款, so the line is owed in full again, as cash not yet paid.
            unpaid.columns = {{str("实付货款"), Money().toVariant()},
                              {str("交款完毕"), false},
                              {str("实付票数"), 0},
                              {str("收款方式"), str("现金")},
                              {str("签单数"), 0},
                              {str("签单日期"), QVariant()},
                              {str("回桶数量"), 0},
                              {str("回单登记"), str("否")},
                              // What the removed loan and rental rows held.
                              {str("租桶数"), 0},
                              {str("借桶数"), 0},
                              {str("租桶押金"), Money().toVariant()},
                              {str("欠款"), lines.value(i, str("应付货款"))},
                              {str("结算日期"), QVariant()},
                              {str("所得积分"), QVariant()}};
            if (!orderLines::unsettle(db, unpaid))
                return Outcome::refused(changed);
            refunded << id;
            ticketsBack = true;
            // One notice is added per refunded water line, so two such lines give the message
            // twice.
            result.notices << str("单项退款登记完毕，空桶也自动出库了！！");
        }
        // The numbers handed in are tied to the document, whatever the way
        // the order was paid.
        if (ticketsBack)
            tickets::releaseTracked(db, document);
        // The order's money rows go with its refunded lines; beside a sale
        // that stays, only the rows of the lines refunded.
        if (!othersKept && !refunded.isEmpty())
            ledger::takeBack(db, LedgerKey{document}, today, operatorName);
        else
            for (qint64 id : refunded)
                ledger::takeBack(db, LedgerKey{document, id}, today, operatorName);
        // A successful result still carries every notice gathered for blank bucket names and
        // refunded lines.
        return result;
    });
}

// Rewrites an order in place under the same number. The old lines are checked, the new draft is
// checked, and only then is the old order undone line by line and the new one written through
// entry.apply.
Confirmation editOrder(Db& db, OrderEntry& entry, const QString& document, OrderDraft draft,
                       const QList<qint64>& shownLines, const QString& operatorName)
{
    const auto refused = [](const QString& message) {
        Confirmation c;
        c.outcome = Outcome::refused(message);
        return c;
    };
    const QString prepaid = str("预付款");
    return db.write([&]() -> Confirmation {
        orderLines::lockOrder(db, document);
        // The number stays with the order: no station hands it out while
        // the old lines are gone and the new ones not yet written.
        db.serialise(documents::kNumberLock, document.left(8).toLongLong());
        const Rows old = db.select(str("select * from 产品销售开票 where 单据编号=:bh order by id"), {{str("bh"), document}});
        if (old.isEmpty())
            return refused(str("此单已经被其他操作员删除，请关闭修改窗口！！"));
        if (!sameLines(idsOf(old), shownLines))
            return refused(str("此单已经被其他操作员改变，请重新打开修改窗口！！"));
        // The SMS check comes before anything is undone.
        if (draft.smsToWorker && (draft.worker.isEmpty() || draft.worker == OrderEntry::kNoWorker))
            return refused(str("发送短信必须选择配送工！！"));
        for (int i = 0; i < old.size(); ++i) {
            if (old.text(i, str("销售类型")) == str("空桶销售"))
                return refused(str("空桶销售不能直接修改订单，请先退货退款后删除订单后，重新录入"));
            const QString way = old.text(i, str("收款方式"));
            if (way == str("签单还款") || way == str("签单还票"))
                return refused(str("此单是签单后还款或还票结清的，请先在还款或还票查询中删除那次还款，再修改！！"));
        }

        // What the old order took from the balance of the customer now on
        // the form comes back to him before the new one is checked.
        Rewrite rewrite;
        rewrite.document = document;
        // The interval is taken from the first old line and carried into the new entry.
        rewrite.daysSinceLast = old.value(0, str("订水间隔天数"));
        // Only prepaid lines of the draft's own customer give balance back. Worked: old prepaid
        // lines due 10 and 5 for the customer now on the form give 15; for another customer they
        // give 0.
        for (int i = 0; i < old.size(); ++i)
            if (old.text(i, str("收款方式")) == prepaid && old.value(i, str("客户编号")).toLongLong() == draft.customerId)
                rewrite.balanceBack += Money::fromVariant(old.value(i, str("应付货款")));
        draft.rewrite = rewrite;
        CheckedOrder order;
        // check runs before any line is undone, so a refused draft leaves the old order as it
        // stands. The name check settled on is still passed back.
        if (const Outcome checked = entry.check(draft, &order); !checked) {
            Confirmation c = refused(checked.message);
            c.name = order.draft.name;
            return c;
        }

        // The old order undone, line by line, on the customer each line carries.
        std::map<qint64, AccountMove> moves;
        for (int i = 0; i < old.size(); ++i) {
            const qint64 id = old.value(i, str("id")).toLongLong();
            const QString product = old.text(i, str("产品名称"));
            const QString warehouse = old.text(i, str("库房名称"));
            const QString way = old.text(i, str("收款方式"));
            const bool settled = old.value(i, str("交款完毕")).toBool();
            const qint64 units = old.value(i, str("数量")).toLongLong();
            const Money due = Money::fromVariant(old.value(i, str("应付货款")));
            const qint64 customerId = old.value(i, str("客户编号")).toLongLong();

            // As in cancelOrder, stock comes back only for lines with a 售前库存 value, and one out of
            // range refuses.
            if (!old.value(i, str("售前库存")).isNull() && !stock::putBack(db, warehouse, product, units))
                return refused(product + str("在") + warehouse + str("的库存数量超出范围，本次操作没有保存"));
            emptyStock::undoReturns(db, document, id);
            if (!bucketLoans::undoOrder(db, document, product))
                return refused(str("此单借出或出租的桶已经有归还记录，请先删除归还记录再修改！！"));
            // Tickets and cards come back only for paid lines that were not prepaid. Prepaid money
            // goes back through prepayment below.
            if (settled && way != prepaid) {
                const Rows c = db.select(str("select 客户姓名 from 客户资料 where id=:id"), {{str("id"), customerId}});
                const QString name = c.isEmpty() ? old.text(i, str("客户姓名")) : c.text(0, str("客户姓名"));
                if (way == str("水票"))
                    tickets::addToBalance(db, customerId, name, product, int(units));
                else if (way == str("水卡"))
                    cards::giveBack(db, customerId, name, product, int(units));
            }
            // Each line corrects the totals of the customer stored on it, which may differ from
            // the draft's customer.
            if (customerId > 0) {
                AccountMove& m = moves[customerId];
                m.units -= units;
                m.total = m.total - due;
                if (way == prepaid) {
                    // Paid from the balance, with the points the entry gave.
                    m.prepayment = m.prepayment + due;
                    m.points = m.points - due;
                } else if (settled) {
                    // The same rule as refund: 所得积分 when recorded, otherwise the amount due.
                    const QVariant earned = old.value(i, str("所得积分"));
                    m.points = m.points - (earned.isNull() ? due : Money::fromVariant(earned));
                }
            }
            // A false result means the line changed since it was read.
            if (!orderLines::dropForRewrite(db, id))
                return refused(str("此单已经被其他操作员改变，请重新打开修改窗口！！"));
        }
        for (auto& [customer, m] : moves) {
            m.orders = -1;
            customers::move(db, customer, m);
        }
        // All of the document's ledger rows are taken back at once, dated today under the
        // operator, before the new order writes its own.
        ledger::takeBack(db, LedgerKey{document}, clock::now().date(), operatorName);
        // Tracked ticket numbers are released here, so the new order can take them again.
        tickets::releaseTracked(db, document);

        // The new order is written from the result of check, and its Confirmation is what the edit
        // returns.
        return entry.apply(order);
    });
}

} // namespace ts::corrections
