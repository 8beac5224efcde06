/*
 * Reads an order for the delivery form, stamps its undelivered lines with one worker and one time,
 * and builds the slip that goes out with it. load gathers the undelivered lines, takes the remark
 * and customer from the order's lowest-id line, then fills the customer's details from 客户资料.
 * confirm marks the lines through orderLines::deliverOrder inside a write transaction. slip reuses
 * the gathered order note and puts on it the worker, time and operator from that confirmation.
 */
#include "orders/delivery.h"

#include "orders/order_lines.h"
#include "orders/workers.h"
#include "session/clock.h"
#include "storage/dates.h"
#include "storage/db.h"

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

DeliveryOrder Delivery::load(const QString& document)
{
    DeliveryOrder o;
    o.document = document;
    o.lines = db_.select(QStringLiteral("select 时间,id,产品名称,数量,已发数量,客户编号,配送工,销售单价,电话,地址,单位,"
                                        "应付货款 from 产品销售开票 where 单据编号=:doc and 发货完毕=:no order by id"),
                         {{QStringLiteral("doc"), document}, {QStringLiteral("no"), false}});
    // The remark and customer come from the lowest-id line whether or not it is delivered, so a
    // partly delivered order still shows them. A document with no lines at all returns with only
    // its number set and an empty line list.
    const Rows first = db_.select(QStringLiteral("select 发货备注,客户编号 from 产品销售开票 where 单据编号=:doc "
                                                 "order by id limit 1"),
                                  {{QStringLiteral("doc"), document}});
    if (first.isEmpty())
        return o;
    o.remark = first.text(0, QStringLiteral("发货备注"));
    o.customerId = first.value(0, QStringLiteral("客户编号")).toLongLong();
    const Rows c = db_.select(QStringLiteral("select 客户姓名,客户地区,手工编码,客户单位 from 客户资料 where id=:id"),
                              {{QStringLiteral("id"), o.customerId}});
    // A customer id with no 客户资料 row leaves the name, district, code and company empty.
    if (!c.isEmpty()) {
        o.customerName = c.text(0, QStringLiteral("客户姓名"));
        o.district = c.text(0, QStringLiteral("客户地区"));
        o.manualCode = c.text(0, QStringLiteral("手工编码"));
        o.company = c.text(0, QStringLiteral("客户单位"));
    }
    return o;
}

QStringList Delivery::workers()
{
    return DeliveryWorkers(db_).names();
}

QStringList Delivery::previousWorkers(qint64 customerId)
{
    return db_
        .select(QStringLiteral("select 配送工 from 产品销售开票 where 客户编号=:id and 发货完毕=:yes "
                               "and 配送工 is not null and 配送工<>'' group by 配送工 order by 配送工"),
                {{QStringLiteral("id"), customerId}, {QStringLiteral("yes"), true}})
        .texts(0);
}

DeliveryConfirmation Delivery::confirm(const QString& document, const QString& worker)
{
    DeliveryConfirmation c;
    if (worker.trimmed().isEmpty()) {
        c.outcome = Outcome::refused(str("请选择配送工！！"));
        return c;
    }
    // The time is taken once, before the transaction, so the value written on the lines is the
    // same one handed back to the caller for the slip.
    c.deliveredAt = clock::now();
    c.outcome = db_.write([&]() -> Outcome {
        // Only what is still undelivered: a line delivered earlier (or by
        // another station a moment ago) keeps who took it and when.
        c.lines = orderLines::deliverOrder(db_, document, {worker.trimmed(), dbDateTime(c.deliveredAt)});
        if (c.lines == 0)
            return Outcome::refused(str("已经发货完毕了"));
        return Outcome::done();
    });
    return c;
}

printing::OrderNote Delivery::slip(const QString& document, const printing::StationInfo& station, const QString& worker,
                                   const QDateTime& deliveredAt, const QString& operatorName)
{
    printing::OrderNote note = printing::gatherOrderNote(db_, document, station);
    note.worker = worker;
    note.deliveryTime = dbDateTime(deliveredAt);
    note.operatorName = operatorName;
    return note;
}

} // namespace ts
