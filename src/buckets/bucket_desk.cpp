/*
 * Carries out the operations of BucketDesk on the database. Each public operation reads and checks
 * the form's texts outside any transaction and refuses with the first failing message. It then
 * does its writes inside one db_.write call. There it reads again the row it acts on and changes
 * counts only through conditional updates, whose affected-row counts show when another station got
 * there first. Most writes then move the empty stock through emptyStock::change, book money rows
 * through ledger or bucketLoans, and call OrderEvents::announce. Key out-parameters are filled
 * only when the outcome succeeds.
 */
#include "buckets/bucket_desk.h"

#include "books/document_numbers.h"
#include "books/ledger.h"
#include "books/order_events.h"
#include "buckets/bucket_loans.h"
#include "buckets/empty_stock.h"
#include "session/clock.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/rows.h"
#include "storage/typed_input.h"

namespace ts {

namespace {

// Every SQL text and message in this file passes through here, so the Chinese literals are read as
// UTF-8.
QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// Whitespace counts as empty, so "  " is refused just like "".
bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// Shared refusals: the first for every operation that needs a warehouse, the second for a rental
// row that a conditional update found changed or gone.
const QString kNoWarehouse = str("库房名称不能为空！！");
const QString kRentalChanged = str("该租桶记录已经被其他操作改变，请重新查找！！");

// The customer's name, address, telephone and district, copied onto every
// bucket row written for him; none when he is gone.
std::optional<BucketLoan> customerCopy(Db& db, qint64 id)
{
    // Read inside the caller's write, so a customer deleted after the form was filled in is caught
    // here and the operation is refused.
    const Rows r = db.select(str("select 客户姓名,联系地址,联系电话,客户地区 from 客户资料 where id=:id"), {{str("id"), id}});
    if (r.isEmpty())
        return std::nullopt;
    BucketLoan l;
    l.customerId = id;
    l.customerName = r.text(0, str("客户姓名"));
    l.address = r.text(0, str("联系地址"));
    l.phone = r.text(0, str("联系电话"));
    l.district = r.text(0, str("客户地区"));
    return l;
}

// Next key of the 回收桶 book. It is drawn only inside a write, once for each return row; an exchange
// draws a fresh one for every rental it lowers.
QString newReturnKey(Db& db)
{
    return documents::nextKey(db, {str("回收桶"), str("回收编号"), str("回")});
}

// A money row of the bucket business, tied to the rental or return by key.
void book(Db& db, const QString& name, Money amount, bool income, const QDateTime& at, const QString& key,
          const QString& operatorName)
{
    LedgerEntry e;
    e.name = name;
    e.amount = amount;
    e.income = income;
    // Only the date of `at` reaches the ledger; the time of day is dropped.
    e.day = at.date();
    e.documentKey = key;
    e.operatorName = operatorName;
    ledger::record(db, e);
}

// Amount with only a field name and typed::amount's default rules; the bucket-count and refund
// readers below pass tighter rules.
Typed<Money> money(const QString& text, const char* name)
{
    return typed::amount(text, {str(name)});
}

} // namespace

QString BucketDesk::noProductWarning()
{
    return str("产品名称为空，空桶库存会出现一条无产品名称的空桶");
}

// ---- handover --------------------------------------------------------------

QString BucketDesk::handOverQuestion()
{
    return str("押金收取完毕，是否继续进行租桶操作吗？");
}

// Checks run in the form's order (warehouse, count, deposit, customer) before any text is parsed,
// so an empty field is named before a malformed one.
Outcome BucketDesk::handOver(const Handover& h, QString* rentalKey)
{
    if (blank(h.warehouse))
        return Outcome::refused(kNoWarehouse);
    if (blank(h.buckets))
        return Outcome::refused(str("请输入租桶桶数"));
    if (blank(h.deposit))
        return Outcome::refused(str("请输入押金"));
    if (h.customerId <= 0)
        return Outcome::refused(str("请在上方选择一个客户信息"));
    const Typed<int> n = typed::count(h.buckets, {str("桶数")});
    if (!n)
        return n.refusal();
    // Read as an amount: "0.0" lends as "0" does.
    const Typed<Money> deposit = money(h.deposit, "收取押金");
    if (!deposit)
        return deposit.refusal();
    // Stays empty for a loan, so `rentalKey` receives an empty string when the deposit is 0.
    QString key;
    const Outcome o = db_.write([&] {
        std::optional<BucketLoan> l = customerCopy(db_, h.customerId);
        if (!l)
            return Outcome::refused(str("该客户已经被删除！！"));
        l->product = h.product;
        l->warehouse = h.warehouse;
        l->buckets = *n;
        l->at = clock::now();
        l->deposit = *deposit;
        l->operatorName = operator_;
        // A default Money is zero: a deposit of 0 lends, anything else rents.
        if (*deposit == Money())
            bucketLoans::lend(db_, *l);
        else
            key = bucketLoans::rent(db_, *l);
        // Both branches take the buckets out of stock, for example -3 for three buckets.
        emptyStock::change(db_, h.product, h.warehouse, -*n);
        OrderEvents::announce(db_);
        return Outcome::done();
    });
    // Written only on success, so a refusal leaves the caller's key as it was.
    if (o && rentalKey)
        *rentalKey = key;
    return o;
}

// ---- rental return ---------------------------------------------------------

QString BucketDesk::proposedRefund(const QString& held, const QString& rent)
{
    // For example held "100" and rent "30" give 70, and rent "120" gives 0. Text that does not
    // parse gives an empty string, so the form's field stays blank.
    Money h, r;
    if (!Money::parse(held, &h) || !Money::parse(rent, &r))
        return {};
    return depositLeft(h, r, Money()).toDisplayString();
}

Money BucketDesk::depositLeft(Money held, Money rent, Money refund)
{
    // For example 100 − 30 − 50 = 20; 100 − 80 − 50 = −30, which is raised to 0.
    const Money left = held - rent - refund;
    return left < Money() ? Money() : left;
}

QString BucketDesk::returnQuestion()
{
    return str("确实要进行回收桶操作吗？");
}

namespace {

struct ReadReturn {
    int buckets = 0;
    Money rent, refund;
};

// Shared by checkReturn and takeBack, so the check before the question and the write accept
// exactly the same input. Checks run in the form's order: row, count, refund, rent, then
// warehouse.
Typed<ReadReturn> readReturn(const BucketDesk::RentalReturn& r)
{
    using R = Typed<ReadReturn>;
    if (r.rentalId <= 0)
        return R::refused(str("请重新选择租桶记录"));
    ReadReturn out;
    // Counts are read from 1 up to kMostUnits; both of the message slots carry the same text, so
    // "0" and a too-large count get the same refusal.
    const Typed<int> n = typed::count(r.buckets, {str("本次收桶"), 1, typed::kMostUnits, str("回收桶数量错误！！"),
                                                  str("回收桶数量错误！！")});
    if (!n)
        return R::refused(n.message());
    out.buckets = *n;
    // More than are out would raise the stock by buckets nobody had.
    if (out.buckets > r.outShown)
        return R::refused(str("回收桶数量大于租桶数量！！"));
    const QString noRefund = str("您未选择借桶数据或者未填写返回押金的金额！！");
    // A refund may be 0 but not negative, and at most Money::limit().
    const Typed<Money> refund = typed::amount(r.refund, {str("返回押金"), typed::Sign::NotNegative, Money::limit(),
                                                         noRefund, {}, noRefund});
    if (!refund)
        return R::refused(refund.message());
    out.refund = *refund;
    // An empty rent reads as 0, so a return with no rent still books a 0 rent row further down.
    const Typed<Money> rent = typed::amount(blank(r.rent) ? str("0") : r.rent, {str("收取租金")});
    if (!rent)
        return R::refused(rent.message());
    out.rent = *rent;
    // Compared against the deposit as shown. The write below refuses anyway if the stored deposit
    // differs.
    if (out.refund > r.heldShown)
        return R::refused(str("返回押金大于已收取押金！！"));
    if (blank(r.warehouse))
        return R::refused(kNoWarehouse);
    return R::of(out);
}

} // namespace

Outcome BucketDesk::checkReturn(const RentalReturn& r)
{
    const Typed<ReadReturn> read = readReturn(r);
    return read ? Outcome::done() : read.refusal();
}

Outcome BucketDesk::takeBack(const RentalReturn& r, QString* returnKey)
{
    // Read again because a caller may reach takeBack without calling checkReturn first.
    const Typed<ReadReturn> read = readReturn(r);
    if (!read)
        return read.refusal();
    QString key;
    const Outcome o = db_.write([&] {
        const Rows rental = db_.select(str("select * from 出租桶 where id=:id"), {{str("id"), r.rentalId}});
        if (rental.isEmpty())
            return Outcome::refused(kRentalChanged);
        // Taken from the row, but the update below matches only when it equals heldShown, so the
        // two agree whenever the write goes on.
        const Money held = Money::fromVariant(rental.value(0, str("收取押金")));
        const Money left = depositLeft(held, read->rent, read->refund);
        // Only the rental as the operator saw it: another station's return
        // in between refuses this one instead of both taking the same buckets.
        const int changed = db_.run(str("update 出租桶 set 未还数量=未还数量-:n, 收取押金=:left "
                                        "where id=:id and 未还数量=:out and 未还数量>=:n and 收取押金=:held"),
                                    {{str("n"), read->buckets},
                                     {str("left"), left.toVariant()},
                                     {str("id"), r.rentalId},
                                     {str("out"), r.outShown},
                                     {str("held"), r.heldShown.toVariant()}});
        // No row matched: the rental was deleted, or its count or deposit moved since the form
        // showed it, or fewer buckets are out than come back.
        if (changed == 0)
            return Outcome::refused(kRentalChanged);
        // The last buckets settle the deposit: what is left of it would
        // otherwise vanish with the closed rental.
        if (db_.run(str("delete from 出租桶 where id=:id and 未还数量=0"), {{str("id"), r.rentalId}}) > 0 && left != Money())
            return Outcome::refused(str("租桶已经全部收回，请将剩余押金全部返还或作为租金收取！！"));
        // One timestamp for the return row and both money rows.
        const QDateTime now = clock::now();
        key = newReturnKey(db_);
        const QString product = rental.text(0, str("产品名称"));
        // Customer fields come from the rental row and not from 客户资料, so the return keeps what the
        // rental recorded. 收押金时间 is the rental's time, and 收取押金 is the deposit held before this
        // return.
        db_.run(str("insert into 回收桶 (产品名称,客户编号,客户姓名,联系地址,联系电话,客户地区,桶数,收取押金,收押金时间,"
                    "回收桶时间,收取租金,返还押金,库房名称,租桶编号,回收编号) values (:p,:c,:name,:address,:phone,:district,"
                    ":n,:held,:rented,:at,:rent,:refund,:w,:rental,:key)"),
                {{str("p"), product},
                 {str("c"), rental.value(0, str("客户编号"))},
                 {str("name"), rental.value(0, str("客户姓名"))},
                 {str("address"), rental.value(0, str("联系地址"))},
                 {str("phone"), rental.value(0, str("联系电话"))},
                 {str("district"), rental.value(0, str("客户地区"))},
                 {str("n"), read->buckets},
                 {str("held"), held.toVariant()},
                 {str("rented"), rental.value(0, str("时间"))},
                 {str("at"), dbDateTime(now)},
                 {str("rent"), read->rent.toVariant()},
                 {str("refund"), read->refund.toVariant()},
                 {str("w"), r.warehouse},
                 {str("rental"), rental.value(0, str("租桶编号"))},
                 {str("key"), key}});
        // The buckets go into the warehouse chosen on the form, not the one they left.
        emptyStock::change(db_, product, r.warehouse, read->buckets);
        // The refund is booked only when it is not 0. The rent is always booked, even 0, so every
        // return has a money row under its key.
        if (read->refund != Money())
            book(db_, str("桶押金返还"), -read->refund, false, now, key, operator_);
        // removeReturn deletes both money rows by this return key.
        book(db_, str("桶租金收取"), read->rent, true, now, key, operator_);
        OrderEvents::announce(db_);
        return Outcome::done(str("返还押金完毕！！"));
    });
    if (o && returnKey)
        *returnKey = key;
    return o;
}

// ---- loan turned into a rental --------------------------------------------

QString BucketDesk::convertQuestion()
{
    return str("确实要进行租桶操作吗？");
}

// Checks the deposit text before the loan id, in the form's order. A deposit of 0 still converts:
// unlike handOver, there is no lend branch here.
Outcome BucketDesk::convertLoan(qint64 loanId, const QString& depositText, QString* rentalKey)
{
    if (blank(depositText))
        return Outcome::refused(str("请填写收取押金金额！！"));
    if (loanId <= 0)
        return Outcome::refused(str("没有欠桶数据！！"));
    const Typed<Money> deposit = money(depositText, "收取押金");
    if (!deposit)
        return deposit.refusal();
    QString key;
    const Outcome o = db_.write([&] {
        const Rows loan = db_.select(str("select * from 欠桶 where id=:id"), {{str("id"), loanId}});
        // The loan goes first, and only as it was read: a second station
        // turning the same loan finds nothing to delete and stops.
        if (loan.isEmpty()
            || db_.run(str("delete from 欠桶 where id=:id and 未还数量=:out"),
                       {{str("id"), loanId}, {str("out"), loan.value(0, str("未还数量"))}})
                   != 1)
            return Outcome::refused(str("该欠桶记录已经被其他操作改变，请重新查找！！"));
        // The count is 未还数量 as read, which the delete above just confirmed unchanged. Customer
        // fields come from the loan row.
        BucketLoan l;
        l.product = loan.text(0, str("产品名称"));
        l.customerId = loan.value(0, str("客户编号")).toLongLong();
        l.customerName = loan.text(0, str("客户姓名"));
        l.address = loan.text(0, str("联系地址"));
        l.phone = loan.text(0, str("联系电话"));
        l.district = loan.text(0, str("客户地区"));
        l.buckets = loan.value(0, str("未还数量")).toInt();
        l.at = clock::now();
        l.deposit = *deposit;
        l.operatorName = operator_;
        // The buckets are with the customer already: no warehouse, so that
        // deleting the rental never puts them back into stock.
        key = bucketLoans::rent(db_, l);
        // The rental's key reaches `rentalKey` only after the write succeeds.
        OrderEvents::announce(db_);
        return Outcome::done();
    });
    if (o && rentalKey)
        *rentalKey = key;
    return o;
}

// ---- loan return -----------------------------------------------------------

QString BucketDesk::loanReturnQuestion()
{
    return str("确实要进行归还操作吗？");
}

Outcome BucketDesk::checkLoanReturn(const LoanReturn& r)
{
    // Checks run in the form's order: a chosen row, a warehouse, then the count.
    if (blank(r.product) || r.loanId <= 0)
        return Outcome::refused(str("请在上方表格点选一条借桶记录"));
    if (blank(r.warehouse))
        return Outcome::refused(str("请选择放入库房名称"));
    const QString noCount = str("请填写本次还桶数量");
    // Counts from 1 up to kMostUnits; an empty entry gets the "fill in" message.
    const Typed<int> n = typed::count(r.buckets, {str("本次还桶"), 1, typed::kMostUnits, {}, noCount});
    if (!n)
        return Outcome::refused(r.buckets.trimmed() == str("0") ? noCount : n.message());
    if (*n > r.outShown)
        return Outcome::refused(str("本次还桶数量大于借桶数量！！"));
    return Outcome::done();
}

Outcome BucketDesk::returnLoan(const LoanReturn& r)
{
    if (const Outcome check = checkLoanReturn(r); !check)
        return check;
    // Dereferenced without a check because checkLoanReturn has just accepted the same text.
    const int n = *typed::count(r.buckets, {str("本次还桶")});
    return db_.write([&] {
        const Rows loan = db_.select(str("select * from 欠桶 where id=:id"), {{str("id"), r.loanId}});
        // Guarded by 未还数量>=n rather than by the count shown, so a return on another station in
        // between still lets this one through if enough buckets remain. For example, 5 shown, 2
        // returned elsewhere, and 3 now brings it to 0. A loan gone since the read, or too few
        // left, refuses with the "more than lent" message.
        if (loan.isEmpty()
            || db_.run(str("update 欠桶 set 未还数量=未还数量-:n where id=:id and 未还数量>=:n"),
                       {{str("n"), n}, {str("id"), r.loanId}})
                   == 0)
            return Outcome::refused(str("本次还桶数量大于借桶数量！！"));
        // Removes the loan once its last bucket is back; a partial return leaves it open.
        db_.run(str("delete from 欠桶 where id=:id and 未还数量=0"), {{str("id"), r.loanId}});
        const QString product = loan.text(0, str("产品名称"));
        // The 还桶 row keeps the loan's 单据编号, and its time is the chosen day at the current time of
        // day.
        db_.run(str("insert into 还桶 (产品名称,客户编号,单据编号,客户姓名,联系地址,联系电话,客户地区,库房名称,桶数,时间) "
                    "values (:p,:c,:doc,:name,:address,:phone,:district,:w,:n,:at)"),
                {{str("p"), product},
                 {str("c"), loan.value(0, str("客户编号"))},
                 {str("doc"), loan.value(0, str("单据编号"))},
                 {str("name"), loan.value(0, str("客户姓名"))},
                 {str("address"), loan.value(0, str("联系地址"))},
                 {str("phone"), loan.value(0, str("联系电话"))},
                 {str("district"), loan.value(0, str("客户地区"))},
                 {str("w"), r.warehouse},
                 {str("n"), n},
                 {str("at"), dbDateTime(QDateTime(r.day, clock::now().time()))}});
        // Buckets go into the warehouse chosen on the form.
        emptyStock::change(db_, product, r.warehouse, n);
        OrderEvents::announce(db_);
        return Outcome::done();
    });
}

// ---- deletions -------------------------------------------------------------

QString BucketDesk::removeRentalQuestion()
{
    return str("确实要删除该出租桶记录吗？");
}

// Refusals come in this order: no key, journal gone, belongs to an order, already closed, has
// returns.
Outcome BucketDesk::removeRental(const QString& rentalKey)
{
    if (blank(rentalKey))
        return Outcome::refused(str("该数据为老数据，无法删除！！"));
    return db_.write([&] {
        const Binds k{{str("key"), rentalKey}};
        // The journal row outlives the open row, so it tells a deleted rental apart from one fully
        // returned.
        const Rows journal = db_.select(str("select * from 出租桶明细 where 租桶编号=:key"), k);
        if (journal.isEmpty())
            return Outcome::refused(str("该出租桶记录已经被删除！！"));
        // An order's rental carries its 单据编号.
        if (!blank(journal.text(0, str("单据编号"))))
            return Outcome::refused(str("该出租桶记录属于订单，请通过订单的修改、退款或退单处理！！"));
        const Rows open = db_.select(str("select 桶数,未还数量 from 出租桶 where 租桶编号=:key"), k);
        if (open.isEmpty())
            return Outcome::refused(str("该出租桶记录已经回收完毕，不能删除！！"));
        // Untouched only: a rental with returns would leave them pointing at
        // nothing, and the stock with buckets counted twice.
        if (db_.run(str("delete from 出租桶 where 租桶编号=:key and 桶数=未还数量"), k) == 0)
            return Outcome::refused(str("该出租桶记录已经有回收记录，不能删除，否则会出现数据错误！！"));
        // Deleted only after the open row's delete succeeded, so a refused delete keeps both rows.
        db_.run(str("delete from 出租桶明细 where 租桶编号=:key"), k);
        // rent() books the deposit under the rental key when there is no document, and the check
        // above guarantees none, so this reaches the deposit row.
        ledger::remove(db_, {rentalKey, 0, str("租桶押金")});
        // Buckets that left a warehouse go back to it; a loan turned into a
        // rental moved none.
        const QString warehouse = journal.text(0, str("库房名称"));
        if (!blank(warehouse))
            emptyStock::change(db_, journal.text(0, str("产品名称")), warehouse, journal.value(0, str("桶数")).toInt());
        OrderEvents::announce(db_);
        return Outcome::done(str("删除完毕"));
    });
}

QString BucketDesk::removeReturnQuestion()
{
    return str("确实要进行删除该回收桶记录吗？");
}

// Refused when there is no key, when the return is already gone, or when the rental cannot be
// restored.
Outcome BucketDesk::removeReturn(const QString& returnKey)
{
    if (blank(returnKey))
        return Outcome::refused(str("该数据为老数据，无法删除！！"));
    return db_.write([&] {
        const Binds k{{str("key"), returnKey}};
        const Rows ret = db_.select(str("select * from 回收桶 where 回收编号=:key"), k);
        // A delete of 0 rows means another station removed the return after it was read.
        if (ret.isEmpty() || db_.run(str("delete from 回收桶 where 回收编号=:key"), k) == 0)
            return Outcome::refused(str("该回收桶记录已经被删除！！"));
        const QString rental = ret.text(0, str("租桶编号"));
        const int n = ret.value(0, str("桶数")).toInt();
        // What the return took off the deposit: held before it, less what
        // it left. Given back on top of what the rental holds now, so that
        // returns deleted in any order each restore their own part.
        const Money heldBefore = Money::fromVariant(ret.value(0, str("收取押金")));
        // For example, held 100, rent 30, refund 50 leaves 20, so taken = 80; the open rental's
        // deposit goes up by 80.
        const Money taken = heldBefore - depositLeft(heldBefore, Money::fromVariant(ret.value(0, str("收取租金"))),
                                                     Money::fromVariant(ret.value(0, str("返还押金"))));
        const Binds r{{str("rental"), rental}, {str("n"), n}, {str("held"), taken.toVariant()}};
        if (blank(rental))
            return Outcome::refused(str("该数据为老数据，无法删除！！"));
        // The rental gets back what this return took: its buckets and the
        // deposit it held before. A return that closed the rental opens it
        // again from its journal row.
        if (db_.run(str("update 出租桶 set 未还数量=未还数量+:n, 收取押金=coalesce(收取押金,0)+:held where 租桶编号=:rental"), r)
            == 0) {
            // No open row matched, so this return closed the rental. It is made again from its
            // journal row with this return's buckets as 未还数量 and the deposit it took.
            const Rows journal = db_.select(str("select * from 出租桶明细 where 租桶编号=:rental"), r);
            if (journal.isEmpty())
                return Outcome::refused(str("该回收桶记录对应的出租桶记录已经被删除，无法恢复！！"));
            db_.run(str("insert into 出租桶 (产品名称,客户编号,桶数,时间,单据编号,客户姓名,联系地址,联系电话,客户地区,"
                        "收取押金,未还数量,库房名称,租桶编号) select 产品名称,客户编号,桶数,时间,单据编号,客户姓名,联系地址,"
                        "联系电话,客户地区,:held,:n,库房名称,租桶编号 from 出租桶明细 where 租桶编号=:rental"),
                    r);
        }
        // Takes the buckets back out of the warehouse the return put them into, for example -3.
        emptyStock::change(db_, ret.text(0, str("产品名称")), ret.text(0, str("库房名称")), -n);
        // Removes the refund and rent rows booked under the return key.
        ledger::remove(db_, {returnKey});
        OrderEvents::announce(db_);
        return Outcome::done(str("删除完毕"));
    });
}

// ---- empty buckets in and out ----------------------------------------------

namespace {

// The grid's lines read before anything is written: the product's lines
// with their counts, lines without a product left out.
Typed<QList<QPair<QString, int>>> readLines(const BucketDesk::Lines& lines)
{
    // A blank product skips its line, whatever its count. The first bad count refuses all of them,
    // prefixed with its product, for example "产品A：" plus the message, so nothing is written for
    // any line.
    QList<QPair<QString, int>> out;
    for (const auto& [product, count] : lines) {
        if (blank(product))
            continue;
        const Typed<int> n = typed::count(count, {str("数量")});
        if (!n)
            return Typed<QList<QPair<QString, int>>>::refused(product + str("：") + n.message());
        out.append({product, *n});
    }
    return Typed<QList<QPair<QString, int>>>::of(out);
}

} // namespace

Outcome BucketDesk::bookIn(const QString& warehouse, const QDateTime& at, const Lines& lines)
{
    // The trimmed name is what is stored; bookOut passes its warehouse as typed.
    const QString w = warehouse.trimmed();
    if (w.isEmpty())
        return Outcome::refused(kNoWarehouse);
    const auto read = readLines(lines);
    if (!read)
        return read.refusal();
    return db_.write([&] {
        // Each line books its own stock change and journal row.
        for (const auto& [product, n] : *read) {
            EmptyReturn in;
            in.product = product;
            in.quantity = n;
            in.warehouse = w;
            in.operatorName = operator_;
            in.at = at;
            emptyStock::bookReturn(db_, in);
        }
        return Outcome::done(str("空桶入库操作完毕！！"));
    });
}

Outcome BucketDesk::bookOut(const QString& warehouse, const QDateTime& at, const QString& remark, const Lines& lines)
{
    if (blank(warehouse))
        return Outcome::refused(kNoWarehouse);
    const auto read = readLines(lines);
    if (!read)
        return read.refusal();
    return db_.write([&] {
        for (const auto& [product, n] : *read) {
            emptyStock::EmptyIssue out;
            out.product = product;
            out.quantity = n;
            out.warehouse = warehouse;
            out.operatorName = operator_;
            out.remark = remark;
            out.at = at;
            // One issue for each line, with the shared remark and time.
            emptyStock::bookOut(db_, out);
        }
        return Outcome::done(str("空桶出库操作完毕！！"));
    });
}

// ---- exchange --------------------------------------------------------------

Outcome BucketDesk::exchange(const Exchange& e)
{
    // Checks run in the form's order: both warehouses, customer, both products, then the counts
    // and the deposit, which reads as 0 when empty.
    if (blank(e.intoWarehouse) || blank(e.outOfWarehouse))
        return Outcome::refused(kNoWarehouse);
    if (e.customerId <= 0)
        return Outcome::refused(str("请先选择客户！！"));
    if (blank(e.takenProduct) || blank(e.givenProduct))
        return Outcome::refused(str("请选择对换的商品名称！！"));
    const Typed<int> taken = typed::count(e.takenCount, {str("客户拿来的桶数量")});
    if (!taken)
        return taken.refusal();
    const Typed<int> given = typed::count(e.givenCount, {str("客户换走的桶数量")});
    if (!given)
        return given.refusal();
    const Typed<Money> deposit = money(blank(e.deposit) ? str("0") : e.deposit, "对换押金");
    if (!deposit)
        return deposit.refusal();
    return db_.write([&] {
        std::optional<BucketLoan> l = customerCopy(db_, e.customerId);
        if (!l)
            return Outcome::refused(str("该客户已经被删除！！"));
        const Binds who{{str("c"), e.customerId}, {str("p"), e.takenProduct}};
        // Ordered by id so the oldest rentals are lowered first; only rows with buckets still out
        // are taken.
        const Rows rentals = db_.select(str("select id,未还数量,收取押金,时间,租桶编号 from 出租桶 "
                                            "where 客户编号=:c and 产品名称=:p and 未还数量>0 order by id"),
                                        who);
        // Summed as qint64 so many rows cannot overflow the total.
        qint64 out = 0;
        for (int i = 0; i < rentals.size(); ++i)
            out += rentals.value(i, str("未还数量")).toLongLong();
        if (*taken > out)
            return Outcome::refused(str("对换数量大于客户手中剩余桶数量"));
        const QDateTime now = clock::now();
        int left = *taken;
        // For example, taking 5 from rows with 3 and 4 out closes the first (n=3, whole deposit
        // refunded), lowers the second by 2 with no refund, and then stops at left = 0.
        for (int i = 0; i < rentals.size() && left > 0; ++i) {
            const qint64 id = rentals.value(i, str("id")).toLongLong();
            const int rowOut = rentals.value(i, str("未还数量")).toInt();
            const int n = std::min(left, rowOut);
            const bool closes = n == rowOut;
            const Money held = Money::fromVariant(rentals.value(i, str("收取押金")));
            // A rental handed in whole gives its deposit back: the exchange
            // deposit replaces it.
            const Money refund = closes ? held : Money();
            // Matches only the count read above, so a change by another station in between refuses
            // the whole exchange.
            if (db_.run(str("update 出租桶 set 未还数量=未还数量-:n, 收取押金=收取押金-:refund "
                            "where id=:id and 未还数量=:out"),
                        {{str("n"), n}, {str("refund"), refund.toVariant()}, {str("id"), id}, {str("out"), rowOut}})
                == 0)
                return Outcome::refused(kRentalChanged);
            // Removes the row only when this exchange brought it to 0.
            db_.run(str("delete from 出租桶 where id=:id and 未还数量=0"), {{str("id"), id}});
            const QString key = newReturnKey(db_);
            // One return row per rental touched, with rent 0 and the refund, into the intake
            // warehouse.
            db_.run(str("insert into 回收桶 (产品名称,客户编号,客户姓名,联系地址,联系电话,客户地区,桶数,收取押金,收押金时间,"
                        "回收桶时间,收取租金,返还押金,库房名称,租桶编号,回收编号) values (:p,:c,:name,:address,:phone,"
                        ":district,:n,:held,:rented,:at,0,:refund,:w,:rental,:key)"),
                    {{str("p"), e.takenProduct},
                     {str("c"), e.customerId},
                     {str("name"), l->customerName},
                     {str("address"), l->address},
                     {str("phone"), l->phone},
                     {str("district"), l->district},
                     {str("n"), n},
                     {str("held"), held.toVariant()},
                     {str("rented"), rentals.value(i, str("时间"))},
                     {str("at"), dbDateTime(now)},
                     {str("refund"), refund.toVariant()},
                     {str("w"), e.intoWarehouse},
                     {str("rental"), rentals.value(i, str("租桶编号"))},
                     {str("key"), key}});
            if (refund != Money())
                book(db_, str("桶押金返还"), -refund, false, now, key, operator_);
            left -= n;
        }
        // The stock rises once by the whole count taken, not once per rental.
        emptyStock::change(db_, e.takenProduct, e.intoWarehouse, *taken);
        // The customer copy is reused for the new rental of the given product; its key is not
        // passed back to the caller.
        l->product = e.givenProduct;
        l->warehouse = e.outOfWarehouse;
        l->buckets = *given;
        l->at = now;
        l->deposit = *deposit;
        l->operatorName = operator_;
        bucketLoans::rent(db_, *l);
        // The given buckets leave the outgoing warehouse, for example -2.
        emptyStock::change(db_, e.givenProduct, e.outOfWarehouse, -*given);
        OrderEvents::announce(db_);
        return Outcome::done(str("对换完毕"));
    });
}

// ---- pick lists ------------------------------------------------------------

QStringList BucketDesk::products()
{
    // Names in id order, so lists come in the order they were entered.
    return db_.select(str("select 产品名称 from 产品列表 order by id")).texts(0);
}

QStringList BucketDesk::warehouses()
{
    return db_.select(str("select 库房名称 from 库房名称 order by id")).texts(0);
}

} // namespace ts
