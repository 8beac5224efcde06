/*
 * Sells water-card units and undoes such a sale. read checks a TopUp's texts in the form's order
 * and turns them into a quantity and amounts. check runs only that; topUp runs it and then, inside
 * one db_.write, inserts the sale row under a new key, raises or creates the customer's 客户水卡总表
 * row, records the income in the ledger and announces the change. remove reverses a sale by its
 * key: it deletes the row, lowers the balance only where enough units remain and removes the
 * ledger entry, in one write.
 */
#include "prepaid/card_desk.h"

#include "books/ledger.h"
#include "books/order_events.h"
#include "prepaid/tickets.h"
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

// A top-up's texts read, or the first refusal in the form's order.
struct Read {
    int quantity = 0;
    Money unitPrice, due, paid;
};

Typed<Read> read(const CardDesk::TopUp& t)
{
    using R = Typed<Read>;
    // A customer id of 0 or below means no customer was picked.
    if (t.customerId <= 0)
        return R::refused(str("请先选择客户！！"));
    // A card without a product could never pay for an order: its units
    // would be money taken for nothing.
    if (blank(t.product))
        return R::refused(str("请先选择产品！！"));
    // Only quantity and paid are required; unit price and due may be left blank.
    if (blank(t.quantity))
        return R::refused(str("请填写购买数量！！"));
    if (blank(t.paid))
        return R::refused(str("请填写实付金额！！"));
    Read r;
    // The count reader has the last word on what a valid 购买数量 is; its message names the field.
    const Typed<int> n = typed::count(t.quantity, {str("购买数量")});
    if (!n)
        return R::refused(n.message());
    r.quantity = *n;
    const Typed<Money> paid = typed::amount(t.paid, {str("实付货款")});
    if (!paid)
        return R::refused(paid.message());
    r.paid = *paid;
    // Unit price and due are read alike: a blank gives a default Money, anything else must read as
    // an amount or its refusal is returned.
    for (const auto& [text, name, out] : {std::tuple{&t.unitPrice, "单价", &r.unitPrice}, {&t.due, "应付货款", &r.due}}) {
        if (blank(*text)) {
            *out = Money();
            continue;
        }
        const Typed<Money> m = typed::amount(*text, {str(name)});
        if (!m)
            return R::refused(m.message());
        *out = *m;
    }
    // A blank due takes the paid amount, so paid 50 with 应付货款 empty records a due of 50 too.
    if (blank(t.due))
        r.due = r.paid;
    return R::of(r);
}

} // namespace

// Preview total: the trimmed quantity must be a whole number and the price must parse, so 3 and
// 12.5 give the display text of 37.5; a failed read, or times yielding no value, gives an empty
// text.
QString CardDesk::amount(const QString& quantity, const QString& unitPrice)
{
    Money price;
    bool whole = false;
    const qint64 n = quantity.trimmed().toLongLong(&whole);
    if (!whole || !Money::parse(unitPrice, &price))
        return {};
    const std::optional<Money> total = price.times(n);
    return total ? total->toDisplayString() : QString();
}

Outcome CardDesk::check(const TopUp& t)
{
    const Typed<Read> r = read(t);
    // A refusal carries read's message unchanged.
    return r ? Outcome::done() : r.refusal();
}

Outcome CardDesk::topUp(const TopUp& t, QString* key)
{
    const Typed<Read> r = read(t);
    if (!r)
        return r.refusal();
    // Declared outside the write so the key can be handed to the caller once the write has
    // returned.
    QString saleKey;
    const Outcome o = db_.write([&] {
        const QDateTime now = clock::now();
        // The key is taken inside the write, together with the insert that uses it.
        saleKey = tickets::newSaleKey(db_, tickets::kCardSales);
        db_.run(str("insert into 水卡销售明细 (客户编号,商品名称,购买数量,应付货款,实付货款,时间,客户名称,时间编号) "
                    "values (:id,:p,:n,:due,:paid,:at,:name,:key)"),
                {{str("id"), t.customerId},
                 {str("p"), t.product},
                 {str("n"), r->quantity},
                 {str("due"), r->due.toVariant()},
                 {str("paid"), r->paid.toVariant()},
                 {str("at"), dbDateTime(now)},
                 {str("name"), t.customerName},
                 {str("key"), saleKey}});
        // One row per customer and product (a unique key): update, else
        // insert, with the customer's cards taken one station at a time.
        db_.serialise(str("客户水卡总表"), t.customerId);
        const Binds b{{str("id"), t.customerId}, {str("p"), t.product}, {str("n"), r->quantity},
                      {str("name"), t.customerName}, {str("code"), t.code}, {str("address"), t.address}};
        // The update returns the rows it changed; 0 means no balance row yet for this customer and
        // product, so one is inserted with the name, code and address. coalesce counts a null 还剩数量
        // as 0.
        if (db_.run(str("update 客户水卡总表 set 还剩数量=coalesce(还剩数量,0)+:n where 客户编号=:id and 产品名称=:p"), b) == 0)
            db_.run(str("insert into 客户水卡总表 (客户编号,客户名称,产品名称,还剩数量,手工编号,联系地址) "
                        "values (:id,:name,:p,:n,:code,:address)"),
                    b);
        // The ledger row carries the paid amount, not the due, dated today and tied to the sale by
        // its key.
        LedgerEntry money;
        money.name = str("水卡销售");
        money.amount = r->paid;
        money.operatorName = t.operatorName;
        money.day = now.date();
        money.documentKey = saleKey;
        ledger::record(db_, money);
        // The board's day figures count ticket and card business.
        OrderEvents::announce(db_);
        return Outcome::done(str("水卡办理完毕！！"));
    });
    // key is set only when the write succeeded, so a failure leaves the caller's string as it was.
    if (o && key)
        *key = saleKey;
    return o;
}

QString CardDesk::removeQuestion()
{
    return str("确实要删除吗？");
}

Outcome CardDesk::remove(const QString& key)
{
    // A sale without a 时间编号 cannot be found by key, so it is refused outright.
    if (blank(key))
        return Outcome::refused(str("该数据为老数据，无法删除！！"));
    return db_.write([&] {
        const Binds k{{str("key"), key}};
        // The quantities are read before the delete, which leaves nothing to read them from.
        const Rows rows = db_.select(str("select 客户编号,商品名称,购买数量 from 水卡销售明细 where 时间编号=:key"), k);
        // No row found, or a delete that removed none, means another station deleted the sale
        // first.
        if (rows.isEmpty() || db_.run(str("delete from 水卡销售明细 where 时间编号=:key"), k) == 0)
            return Outcome::refused(str("该销售记录已经被删除！！"));
        for (int i = 0; i < rows.size(); ++i) {
            // Units already spent on orders cannot be taken back off the
            // card: the top-up stays until they are refunded.
            if (db_.run(str("update 客户水卡总表 set 还剩数量=还剩数量-:n "
                            "where 客户编号=:id and 产品名称=:p and 还剩数量>=:n"),
                        {{str("n"), rows.value(i, str("购买数量")).toInt()},
                         {str("id"), rows.value(i, str("客户编号")).toLongLong()},
                         {str("p"), rows.text(i, str("商品名称"))}})
                == 0)
                return Outcome::refused(str("该客户水卡剩余数量少于本次续费数量，无法删除！！"));
        }
        // The income row is removed by the sale key under 水卡销售, the name topUp recorded it with.
        ledger::remove(db_, {key, 0, str("水卡销售")});
        OrderEvents::announce(db_);
        return Outcome::done(str("删除成功!!"));
    });
}

} // namespace ts
