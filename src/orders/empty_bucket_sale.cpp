/*
 * Validates and books an empty-bucket sale. check refuses the first blank or unparsable field, in
 * a fixed order. sell repeats that check and parses the three numbers. Then, in one write
 * transaction, it rereads the customer, takes today's next order number and lowers the warehouse's
 * empty stock. In the same transaction it inserts one line already delivered and paid in cash,
 * records the money in the ledger and announces the change. The number reaches the caller only
 * when the transaction's outcome is done.
 */
#include "orders/empty_bucket_sale.h"

#include "books/document_numbers.h"
#include "books/ledger.h"
#include "books/order_events.h"
#include "buckets/empty_stock.h"
#include "session/clock.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/rows.h"
#include "storage/typed_input.h"

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

} // namespace

Outcome EmptyBucketSale::check(const Sale& s)
{
    if (blank(s.warehouse))
        return Outcome::refused(str("库房名称不能为空！！"));
    if (s.customerId <= 0)
        return Outcome::refused(str("请先选择客户！！"));
    if (blank(s.product))
        return Outcome::refused(str("请先选择产品！！"));
    if (blank(s.quantity))
        return Outcome::refused(str("请填写购买数量！！"));
    if (blank(s.paid))
        return Outcome::refused(str("请填写实付金额！！"));
    if (blank(s.unitPrice))
        return Outcome::refused(str("请填写单价！！"));
    // Blank fields are refused before any parsing, so an empty quantity shows "请填写购买数量！！" rather
    // than the parser's own message.
    if (const Typed<int> n = typed::count(s.quantity, {str("购买数量")}); !n)
        return n.refusal();
    if (const Typed<Money> m = typed::amount(s.paid, {str("实付货款")}); !m)
        return m.refusal();
    if (const Typed<Money> m = typed::amount(s.unitPrice, {str("单价")}); !m)
        return m.refusal();
    return Outcome::done();
}

Outcome EmptyBucketSale::sell(const Sale& s, QString* document)
{
    if (const Outcome c = check(s); !c)
        return c;
    // These dereferences rely on check having just accepted the same texts with the same parse
    // options.
    const int n = *typed::count(s.quantity, {str("购买数量")});
    const Money paid = *typed::amount(s.paid, {str("实付货款")});
    const Money price = *typed::amount(s.unitPrice, {str("单价")});
    QString number;
    const Outcome o = db_.write([&] {
        const Rows c = db_.select(str("select * from 客户资料 where id=:id"), {{str("id"), s.customerId}});
        // The customer is read inside the transaction, so a customer deleted since the form loaded
        // is refused before a number is taken or stock is moved.
        if (c.isEmpty())
            return Outcome::refused(str("该客户已经被删除！！"));
        const QDateTime now = clock::now();
        // The order's own allocator: an empty-bucket sale is an order of
        // today and takes the next of today's numbers, never one another
        // station is handing out.
        number = documents::next(db_, now.date());
        emptyStock::change(db_, s.product, s.warehouse, -n);
        // Stock before the sale is rebuilt as the count after plus the units sold. With 10 left
        // after selling 3, 售前库存 is 13 and 售后库存 is 10.
        const int after = emptyStock::count(db_, s.product, s.warehouse);
        const QString at = dbDateTime(now);
        // Quantity and delivered quantity are both n, due and paid are both the paid amount, and
        // 发货完毕 and 交款完毕 are true, so the line never waits for delivery or payment. Commission and
        // debt are zero, and the product name carries 空桶 appended.
        db_.run(str("insert into 产品销售开票 (单据编号,购物日期,产品名称,数量,已发数量,应付货款,实付货款,配送工,客户编号,"
                    "提成,欠款,区域,小区域,地址,电话,客户姓名,单位,客户类型,手工编号,时间,发货时间,收款方式,销售单价,"
                    "发货完毕,交款完毕,售前库存,售后库存,是否预约,发货备注,操作员,销售类型,库房名称,产品类型) values "
                    "(:doc,:day,:product,:n,:n,:paid,:paid,'',:customer,0,0,:district,'',:address,:phone,:name,:company,"
                    ":type,:code,:at,:at,:way,:price,:yes,:yes,:before,:after,:no,:note,:operator,:kind,:w,:productType)"),
                {{str("doc"), number},
                 {str("day"), dbDate(now.date())},
                 {str("product"), s.product + str("空桶")},
                 {str("n"), n},
                 {str("paid"), paid.toVariant()},
                 {str("customer"), s.customerId},
                 {str("district"), c.value(0, str("客户地区"))},
                 {str("address"), c.value(0, str("联系地址"))},
                 {str("phone"), c.value(0, str("联系电话"))},
                 {str("name"), c.value(0, str("客户姓名"))},
                 {str("company"), c.value(0, str("客户单位"))},
                 {str("type"), c.value(0, str("客户类型"))},
                 {str("code"), c.value(0, str("手工编码"))},
                 {str("at"), at},
                 {str("way"), str("现金")},
                 {str("price"), price.toVariant()},
                 {str("yes"), true},
                 {str("no"), false},
                 {str("before"), after + n},
                 {str("after"), after},
                 {str("note"), s.note},
                 {str("operator"), operator_},
                 {str("kind"), str("空桶销售")},
                 {str("w"), s.warehouse},
                 {str("productType"), str("空桶")}});
        LedgerEntry money;
        money.name = str("空桶销售");
        money.amount = paid;
        money.operatorName = operator_;
        money.day = now.date();
        money.documentKey = number;
        ledger::record(db_, money);
        OrderEvents::announce(db_);
        return Outcome::done(str("空桶销售完毕！！"));
    });
    // A refused sale leaves the caller's string untouched.
    if (o && document)
        *document = number;
    return o;
}

} // namespace ts
