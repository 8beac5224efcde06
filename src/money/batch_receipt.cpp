#include "money/batch_receipt.h"

#include "buckets/empty_stock.h"
#include "books/ledger.h"
#include "orders/order_lines.h"
#include "stock/warehouses.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/money.h"

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

QString BatchReceipt::introText()
{
    return str("成批收款将默认把空桶自动入库，如果产生租桶和借桶业务，请在桶管理里手工录入");
}

QString BatchReceipt::doneText()
{
    return str("收款完毕");
}

QString BatchReceipt::noWarehouseText()
{
    return str("库房名称不能为空！！");
}

Rows BatchReceipt::lines(const QList<qint64>& ids)
{
    QStringList fields;
    QList<QVariantList> data;
    for (qint64 id : ids) {
        const Rows r = db_.select(QStringLiteral("select 单据编号,产品名称,数量,应付货款,客户姓名,电话 as 联系电话,"
                                                 "地址 as 联系地址,id,收款方式,产品类型,交款完毕 from 产品销售开票 "
                                                 "where id=:id"),
                                  {{QStringLiteral("id"), id}});
        if (r.isEmpty())
            continue;
        fields = r.fields();
        data << r.data().first();
    }
    return Rows(fields, data);
}

QStringList BatchReceipt::warehouses()
{
    return warehouseNames(db_);
}

BatchReceipt::Result BatchReceipt::settle(const QList<qint64>& ids, const QString& warehouse,
                                          const QString& operatorName, const QDateTime& at)
{
    if (warehouse.trimmed().isEmpty())
        return {Outcome::refused(noWarehouseText()), 0, 0};
    return db_.write([&]() -> Result {
        Result result;
        bool warnedNoName = false;
        for (qint64 id : ids) {
            const Rows r = db_.select(QStringLiteral("select 单据编号,产品名称,产品类型,数量,应付货款 from 产品销售开票 "
                                                     "where id=:id"),
                                      {{QStringLiteral("id"), id}});
            if (r.isEmpty()) {
                ++result.skipped;
                continue;
            }
            const bool water = r.text(0, QStringLiteral("产品类型")) == str("水");
            // Settled only while still unpaid and owed in cash: a line paid by
            // another station since it was listed, or one that waits for
            // tickets, a card or an IOU, is left to its own way, so that no
            // line brings its money and its buckets in twice. A water line's
            // empties come back under its own name.
            orderLines::Settlement cash;
            cash.way = orderLines::PaidBy::Cash;
            cash.day = at.date();
            cash.onlyOwedThisWay = true;
            cash.points = Money();  // a batch receipt gives no points
            if (water)
                cash.returnName = r.text(0, QStringLiteral("产品名称"));
            if (!orderLines::settle(db_, id, cash)) {
                ++result.skipped;
                // Which of the two it was decides only what the operator is told.
                if (db_.scalar(QStringLiteral("select 交款完毕 from 产品销售开票 where id=:id"),
                               {{QStringLiteral("id"), id}})
                        .toBool())
                    ++result.alreadyPaid;
                continue;
            }
            ++result.settled;
            const QString document = r.text(0, QStringLiteral("单据编号"));
            const QString product = r.text(0, QStringLiteral("产品名称"));
            LedgerEntry money;
            money.name = str("送水收款");
            money.amount = Money::fromVariant(r.value(0, QStringLiteral("应付货款")));
            money.operatorName = operatorName;
            money.day = at.date();
            money.documentKey = document;
            money.orderLineId = id;
            ledger::record(db_, money);
            if (!water)
                continue;
            if (product.isEmpty() && !warnedNoName) {
                result.outcome.notices << str("产品名称为空，空桶库存会出现一条无产品名称的空桶");
                warnedNoName = true;
            }
            EmptyReturn back;
            back.product = product;
            back.quantity = r.value(0, QStringLiteral("数量")).toInt();
            back.warehouse = warehouse;
            back.operatorName = operatorName;
            back.document = document;
            back.orderLineId = id;
            back.at = at;
            emptyStock::bookReturn(db_, back);
        }
        // Every line was settled elsewhere (another station, a second
        // click): say so, as a single receipt does, rather than "收款完毕".
        if (result.settled == 0)
            result.outcome = Outcome::refused(result.alreadyPaid == result.skipped
                                                  ? str("已经收款完毕，不能再收款了")
                                                  : str("所选单据没有可以成批收款的现金单据"));
        return result;
    });
}

} // namespace ts
