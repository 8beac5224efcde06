/*
 * Maintains IOU lines entered without an order. It lists every line with a nonzero 签单数, and adds,
 * changes or removes lines inside the caller's transaction. add and change bind a Line through
 * binds. change and remove touch only rows that kChangeable still matches, so a line with an order
 * number, or one whose 收款方式 is no longer 签单, is left alone and the call returns false. Each
 * successful write announces order events.
 */
#include "orders/opening_ious.h"

#include "books/order_events.h"
#include "storage/dates.h"
#include "storage/db.h"

namespace ts::openingIous {

namespace {

// A line this window may still change: one it wrote (no order number) that
// nobody has repaid.
const QString kChangeable = QStringLiteral(" and 收款方式=:iou and coalesce(单据编号,'')=''");

Binds binds(const Line& l)
{
    // A zero customerId binds as null rather than 0, so a line with no chosen customer stores no
    // customer number.
    return {{QStringLiteral("day"), dbDate(l.day)},
            {QStringLiteral("product"), l.product},
            {QStringLiteral("n"), l.units},
            {QStringLiteral("price"), l.unitPrice.toVariant()},
            {QStringLiteral("due"), l.due.toVariant()},
            {QStringLiteral("customer"), l.customerId ? QVariant(l.customerId) : QVariant()},
            {QStringLiteral("name"), l.customerName},
            {QStringLiteral("phone"), l.phone},
            {QStringLiteral("district"), l.district},
            {QStringLiteral("subArea"), l.subArea},
            {QStringLiteral("address"), l.address},
            {QStringLiteral("iou"), QStringLiteral("签单")}};
}

} // namespace

Rows list(Db& db)
{
    // kChangeable is appended after "case when 1=1", so the flag is 1 only for rows that pass the
    // same test change and remove apply.
    const Rows r = db.select(QStringLiteral("select id,购物日期,产品名称,签单数,销售单价,客户编号,客户姓名,电话,区域,小区域,地址,"
                                            "case when 1=1") + kChangeable + QStringLiteral(" then 1 else 0 end as 可改 "
                                            "from 产品销售开票 where 签单数<>0 order by id"),
                             {{QStringLiteral("iou"), QStringLiteral("签单")}});
    // The flag as a yes/no, whatever type each engine gives the case.
    QList<QVariantList> data = r.data();
    const int flag = r.column(QStringLiteral("可改"));
    for (QVariantList& row : data)
        row[flag] = row.at(flag).toInt() != 0;
    return Rows(r.fields(), data);
}

qint64 add(Db& db, const Line& l)
{
    // The caller must already have the write transaction open.
    db.requireTransaction("openingIous::add");
    Binds b = binds(l);
    b.insert(QStringLiteral("yes"), true);
    b.insert(QStringLiteral("no"), false);
    // 欠款 and 提成 take the zero amount. The quantity, delivered count and IOU count all take the
    // line's units, and both the IOU date and the settlement date take its day.
    b.insert(QStringLiteral("zero"), Money().toVariant());
    // Delivered and settled by IOU on its day, as a receipt by IOU leaves a
    // line: nothing of it waits on the order board, and it is owed until
    // repaid.
    const qint64 id = db.insert(
        QStringLiteral("insert into 产品销售开票 (购物日期,产品名称,数量,已发数量,签单数,销售单价,应付货款,欠款,提成,"
                       "客户编号,客户姓名,电话,区域,小区域,地址,收款方式,发货完毕,交款完毕,是否预约,签单日期,结算日期) "
                       "values (:day,:product,:n,:n,:n,:price,:due,:zero,:zero,"
                       ":customer,:name,:phone,:district,:subArea,:address,:iou,:yes,:yes,:no,:day,:day)"),
        b);
    OrderEvents::announce(db);
    return id;
}

bool change(Db& db, qint64 id, const Line& l)
{
    db.requireTransaction("openingIous::change");
    Binds b = binds(l);
    b.insert(QStringLiteral("id"), id);
    // The update rewrites only the columns add filled from the Line, leaving debt, commission and
    // the flags as add set them. A row that no longer matches the changeable test updates nothing,
    // and the call returns false.
    const bool changed =
        db.run(QStringLiteral("update 产品销售开票 set 购物日期=:day,产品名称=:product,数量=:n,已发数量=:n,签单数=:n,"
                              "销售单价=:price,应付货款=:due,客户编号=:customer,客户姓名=:name,电话=:phone,区域=:district,"
                              "小区域=:subArea,地址=:address,签单日期=:day,结算日期=:day where id=:id")
                   + kChangeable,
               b)
        > 0;
    if (changed)
        OrderEvents::announce(db);
    return changed;
}

bool remove(Db& db, qint64 id)
{
    db.requireTransaction("openingIous::remove");
    const bool removed = db.run(QStringLiteral("delete from 产品销售开票 where id=:id") + kChangeable,
                                {{QStringLiteral("id"), id}, {QStringLiteral("iou"), QStringLiteral("签单")}})
                         > 0;
    if (removed)
        OrderEvents::announce(db);
    return removed;
}

} // namespace ts::openingIous
