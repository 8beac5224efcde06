/*
 * Validates and stores the customer form. checkRequired and checkCustomer check the texts and
 * build the bind map. create inserts a customer, optionally with a ticket sale and tracked ticket
 * numbers, and update rewrites the row and renames every copy of the name. load fills a
 * CustomerInput for the form and keeps the points text it showed, so pointsToWrite writes points
 * only when the operator changed them. The remaining members read products, ticket kinds and
 * prices, and keep the per-customer special price table. Writes that check before writing take a
 * db_.serialise lock from customers:: inside db_.write.
 */
#include "customers/customer_records.h"

#include "customers/customer_accounts.h"
#include "prepaid/tickets.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/typed_input.h"

#include <QDateTime>
#include <QPair>

namespace ts {

namespace {

const QString kNoName = QStringLiteral("请填写客户姓名！！");
const QString kNoAddress = QStringLiteral("请填写客户地址！！");
const QString kNoRegion = QStringLiteral("请选择区域！！");
const QString kNoPhone = QStringLiteral("请填写电话号码！！");
const QString kNoTracked = QStringLiteral("您选择了水票跟踪，但没有进行水票跟踪登记，操作被取消！！");
const QString kAddressTaken = QStringLiteral("该客户地址已经存在！！");
const QString kNoQuantity = QStringLiteral("请填写购买数量！！");
const QString kNoPaid = QStringLiteral("请填写实付金额！！");
const QString kNoRange = QStringLiteral("请填写起始号码和结束号码");
// The form's inputs only take numbers; these guard the logic itself.
const QString kBadDays = QStringLiteral("饮水机清洗频率必须是整数！！");
const QString kBadCommission = QStringLiteral("送水提成必须是数字！！");
const QString kBadQuantity = QStringLiteral("购买数量必须是整数！！");
const QString kBadAmount = QStringLiteral("金额必须是数字！！");
const QString kBadRange = QStringLiteral("起始号码和结束号码必须是整数！！");
// The limit is substituted once, when this constant is built.
const QString kTooManyNumbers = QStringLiteral("一次最多添加%1个水票号码，请分几次添加！！").arg(CustomerRecords::kMostTicketNumbers);
const QString kNoProduct = QStringLiteral("请选择产品！！");
const QString kBadPrice = QStringLiteral("请填写特价！！");

// Text of spaces only counts as blank.
bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// An empty text is no amount; anything else must read as one, never below 0.
Outcome optionalMoney(const QString& text, Money* out)
{
    *out = Money();
    // The output was reset to 0 first, so a blank text yields a zero amount.
    if (blank(text))
        return Outcome::done();
    // A negative or unreadable amount is refused with kBadAmount.
    const Typed<Money> m = typed::amount(text, {QStringLiteral("金额"), typed::Sign::NotNegative, Money::limit(), kBadAmount, kBadAmount});
    if (!m)
        return m.refusal();
    *out = *m;
    return Outcome::done();
}

} // namespace

// Built once, on the first call, by concatenating every name owner's copies. Later calls return
// the same list.
const QList<QPair<QString, QString>>& CustomerRecords::renamedTables()
{
    static const QList<QPair<QString, QString>> tables = [] {
        QList<QPair<QString, QString>> t;
        for (const CustomerNameOwner& owner : customerNameOwners())
            t += owner.copies;
        return t;
    }();
    return tables;
}

// The order of the checks decides which message appears when several fields are blank: name,
// address, region, phone.
Outcome CustomerRecords::checkRequired(const CustomerInput& in)
{
    if (blank(in.name))
        return Outcome::refused(kNoName);
    if (blank(in.address))
        return Outcome::refused(kNoAddress);
    if (blank(in.region))
        return Outcome::refused(kNoRegion);
    if (blank(in.phone))
        return Outcome::refused(kNoPhone);
    return Outcome::done();
}

Outcome CustomerRecords::checkCustomer(const CustomerInput& in, QVariantMap* b)
{
    QVariant days;  // null: no interval
    if (!blank(in.cleaningDays)) {
        // 0 is no interval at all; a day count beyond a few hundred years is a slip.
        const Typed<int> n = typed::count(in.cleaningDays, {QStringLiteral("饮水机清洗频率"), 0, typed::kMostUnits, kBadDays});
        if (!n)
            return n.refusal();
        days = *n;
    }
    QVariant commission;
    if (!blank(in.commission)) {
        const Typed<Money> m = typed::amount(in.commission, {QStringLiteral("送水提成"), typed::Sign::NotNegative, Money::limit(),
                                                             kBadCommission, kBadCommission});
        if (!m)
            return m.refusal();
        commission = m->toVariant();
    }
    // Points are checked only when the operator may change them and the text differs from what
    // load showed. An unchanged or locked field is never parsed, and any sign is accepted.
    if (in.mayChangePoints && in.points.trimmed() != in.pointsAtOpening.trimmed()) {
        if (const Typed<Money> p = typed::amount(in.points, {QStringLiteral("积分"), typed::Sign::Any}); !p)
            return p.refusal();
    }
    *b = {{QStringLiteral("type"), in.type},
          {QStringLiteral("name"), in.name},
          {QStringLiteral("address"), in.address},
          {QStringLiteral("phone"), in.phone},
          {QStringLiteral("region"), in.region},
          {QStringLiteral("subarea"), in.subArea},
          {QStringLiteral("code"), in.code},
          {QStringLiteral("company"), in.company},
          {QStringLiteral("idnumber"), in.idNumber},
          {QStringLiteral("birthday"), in.birthday},
          {QStringLiteral("note"), in.note},
          {QStringLiteral("days"), days},
          {QStringLiteral("salesperson"), in.salesperson},
          {QStringLiteral("commission"), commission}};
    return Outcome::done();
}

Outcome CustomerRecords::create(const CustomerInput& in, const TicketSaleInput& sale, const QString& operatorName,
                                qint64* newId)
{
    // The required fields come first, so a blank name is reported before a tracking slip.
    if (Outcome o = checkRequired(in); !o)
        return o;
    // A ticked tracking box with no numbers is refused even when the sale box
    // was unticked afterwards: the operator meant to track and did not.
    if (sale.tracking && sale.numbers.isEmpty())
        return Outcome::refused(kNoTracked);
    QVariantMap b;
    if (Outcome o = checkCustomer(in, &b); !o)
        return o;

    CustomerRow row;
    row.type = in.type;
    row.name = in.name;
    row.address = in.address;
    row.phone = in.phone;
    row.district = in.region;
    row.subDistrict = in.subArea;
    row.code = in.code;
    row.company = in.company;
    row.idNumber = in.idNumber;
    row.birthday = in.birthday;
    row.note = in.note;
    row.salesperson = in.salesperson;
    // A null days or commission in the map leaves the optional empty, and customers::insert then
    // writes null.
    if (const QVariant days = b.value(QStringLiteral("days")); !days.isNull())
        row.cleaningDays = days.toInt();
    if (const QVariant rate = b.value(QStringLiteral("commission")); !rate.isNull())
        row.commission = Money::fromVariant(rate);
    // No points to write means the new customer starts at 0.
    row.points = in.pointsToWrite().value_or(Money());
    qint64 id = 0;
    const Outcome o = db_.write([&] {
        // No other station checks an address between this check and the insert.
        db_.serialise(customers::kAddressLock);
        // The address must match exactly. Checking it under the lock means two stations cannot
        // both pass this check for the same address.
        if (!db_.scalar(QStringLiteral("select id from 客户资料 where 联系地址=:address limit 1"),
                        {{QStringLiteral("address"), in.address}})
                 .isNull())
            return Outcome::refused(kAddressTaken);
        int quantity = 0;
        Money unitPrice, due, paid;
        // The sale is validated after the address check and before the insert, so a bad quantity
        // or amount is refused before the customer row is written.
        if (sale.sell) {
            if (blank(sale.quantity))
                return Outcome::refused(kNoQuantity);
            if (blank(sale.paid))
                return Outcome::refused(kNoPaid);
            // At least 1 and at most typed::kMostUnits.
            const Typed<int> n = typed::count(sale.quantity, {QStringLiteral("购买数量"), 1, typed::kMostUnits, kBadQuantity});
            if (!n)
                return n.refusal();
            quantity = *n;
            // Each text is read into its own Money. A blank unit price or due becomes 0, while
            // paid was already required to be non-blank.
            for (const auto& [text, out] : {std::pair{&sale.unitPrice, &unitPrice}, {&sale.due, &due}, {&sale.paid, &paid}}) {
                if (const Outcome read = optionalMoney(*text, out); !read)
                    return read;
            }
        }
        // The new id links the ticket sale to the customer.
        id = customers::insert(db_, row);
        if (sale.sell) {
            TicketSale t;
            t.customerId = id;
            t.customerName = in.name;
            t.customerAddress = in.address;
            t.product = sale.product;
            t.quantity = quantity;
            t.unitPrice = unitPrice;
            t.due = due;
            t.paid = paid;
            t.note = sale.note;
            t.operatorName = operatorName;
            t.at = QDateTime::currentDateTime();
            t.key = tickets::newSaleKey(db_, tickets::kTicketSales);
            tickets::sell(db_, t);
            if (sale.tracking) {
                // track returns the ticket numbers it could not record. Any such number refuses
                // the whole operation with numberOutText.
                if (const QString out = tickets::track(db_, t, sale.numbers); !out.isEmpty())
                    return Outcome::refused(tickets::numberOutText(out));
            }
        }
        return Outcome::done();
    });
    // newId is written only on success, so a refusal leaves the caller's id untouched.
    if (o && newId)
        *newId = id;
    return o;
}

Outcome CustomerRecords::update(qint64 customerId, const QString& nameAtOpening, const CustomerInput& in)
{
    QVariantMap b;
    if (Outcome o = checkRequired(in); !o)
        return o;
    if (Outcome o = checkCustomer(in, &b); !o)
        return o;
    b.insert(QStringLiteral("id"), customerId);
    QString sql = QStringLiteral("update 客户资料 set 客户类型=:type,客户姓名=:name,联系地址=:address,联系电话=:phone,"
                                 "客户地区=:region,小区域=:subarea,手工编码=:code,客户单位=:company,身份证号=:idnumber,"
                                 "生日=:birthday,备用1=:note,洗机频率=:days,业务员=:salesperson,提成=:commission");
    // 积分 is added to the statement only when pointsToWrite gives a value. Otherwise the stored
    // points stay as they are.
    if (const auto points = in.pointsToWrite()) {
        sql += QStringLiteral(",积分=:points");
        b.insert(QStringLiteral("points"), points->toVariant());
    }
    return db_.write([&] {
        // One station at a time per customer, and the customer's own row
        // first, then the copies in a fixed order: two stations renaming the
        // same customer queue up instead of deadlocking.
        db_.serialise(customers::kCustomerLock, customerId);
        db_.run(sql + QStringLiteral(" where id=:id"), b);
        // The comparison is exact text, so a name that only gains a space is renamed everywhere
        // too.
        if (in.name != nameAtOpening) {
            for (const CustomerNameOwner& owner : customerNameOwners())
                owner.rename(db_, customerId, in.name);
        }
        return Outcome::done();
    });
}

std::optional<CustomerInput> CustomerRecords::load(qint64 customerId)
{
    // The values below are read by position in this select list.
    const Rows r = db_.select(QStringLiteral("select 客户类型,客户姓名,联系地址,联系电话,客户地区,小区域,手工编码,积分,"
                                             "客户单位,身份证号,生日,备用1,洗机频率,业务员,提成 from 客户资料 where id=:id"),
                              {{QStringLiteral("id"), customerId}});
    if (r.isEmpty())
        return std::nullopt;
    const auto v = [&r](int c) { return r.value(0, c); };
    CustomerInput c;
    c.type = v(0).toString();
    c.name = v(1).toString();
    c.address = v(2).toString();
    c.phone = v(3).toString();
    c.region = v(4).toString();
    c.subArea = v(5).toString();
    c.code = v(6).toString();
    // pointsAtOpening holds the same display text, so an untouched field compares equal in
    // pointsToWrite and checkCustomer.
    c.points = Money::fromVariant(v(7)).toDisplayString();
    c.pointsAtOpening = c.points;
    c.company = v(8).toString();
    c.idNumber = v(9).toString();
    c.birthday = v(10).toString();
    c.note = v(11).toString();
    // A null interval shows as empty text. Saving it unchanged takes checkCustomer's blank path
    // and writes null again.
    c.cleaningDays = v(12).isNull() ? QString() : QString::number(v(12).toInt());
    c.salesperson = v(13).toString();
    // A null rate shows as empty text, which checkCustomer binds back as a null commission.
    c.commission = v(14).isNull() ? QString() : Money::fromVariant(v(14)).toDisplayString();
    return c;
}

std::optional<Money> CustomerInput::pointsToWrite() const
{
    // An operator without permission, or points text that matches what load showed, writes no
    // points, whatever the field holds.
    if (!mayChangePoints || points.trimmed() == pointsAtOpening.trimmed())
        return std::nullopt;
    // Points may be taken below zero by hand, as a correction.
    return typed::amount(points, {QStringLiteral("积分"), typed::Sign::Any}).value();
}

Outcome CustomerRecords::ticketNumbers(const QString& prefix, const QString& from, const QString& to,
                                       QStringList* out)
{
    // On refusal the out list is cleared, so the caller never keeps numbers from an earlier range.
    const Typed<QStringList> range = typed::ticketRange(prefix, from, to);
    *out = range ? *range : QStringList();
    return range ? Outcome::done() : range.refusal();
}

QStringList CustomerRecords::ticketKinds()
{
    // One entry per row of 水票库存表, in the order the database returns them.
    return db_.select(QStringLiteral("select 商品名称 from 水票库存表")).texts(QStringLiteral("商品名称"));
}

Money CustomerRecords::ticketPrice(const QString& product)
{
    return Money::fromVariant(db_.scalar(QStringLiteral("select 水票优惠单价 from 产品列表 where 产品名称=:mc"),
                                         {{QStringLiteral("mc"), product}}));
}

Rows CustomerRecords::products()
{
    // Ordered by id, so the list keeps the order in which products were entered.
    return db_.select(QStringLiteral("select 产品编号,产品名称,单价 from 产品列表 order by id"));
}

Rows CustomerRecords::specialPrices(qint64 customerId)
{
    return db_.select(QStringLiteral("select ID,产品名称,特价 from 特价表 where 客户编号=:id order by ID"),
                    {{QStringLiteral("id"), customerId}});
}

Outcome CustomerRecords::setSpecialPrice(qint64 customerId, const QString& customerName, const QString& product,
                                         const QString& price)
{
    if (blank(product))
        return Outcome::refused(kNoProduct);
    // The same kBadPrice message covers a blank, an unreadable and a negative price.
    const Typed<Money> read = typed::amount(price, {QStringLiteral("特价"), typed::Sign::NotNegative, Money::limit(), kBadPrice, kBadPrice, kBadPrice});
    if (!read)
        return read.refusal();
    const Money m = *read;
    // The customer's name goes along where the table has a column for it.
    const bool withName = db_.columnNames(QStringLiteral("特价表")).contains(QStringLiteral("客户名称"));
    Binds b{{QStringLiteral("id"), customerId}, {QStringLiteral("product"), product}, {QStringLiteral("price"), m.toVariant()}};
    if (withName)
        b.insert(QStringLiteral("name"), customerName);
    return db_.write([&] {
        // "Update, else insert" with no second station inserting in between.
        db_.serialise(customers::kSpecialPriceLock, customerId);
        // The update runs first. If it touches 0 rows, the insert adds the price. Example: the
        // first price for a product inserts a row, and the second changes it. The lock keeps a
        // second station from inserting between the two statements.
        if (db_.run(QStringLiteral("update 特价表 set 特价=:price%1 where 客户编号=:id and 产品名称=:product")
                        .arg(withName ? QStringLiteral(",客户名称=:name") : QString()),
                    b)
            == 0)
            db_.run(withName
                        ? QStringLiteral("insert into 特价表 (客户编号,产品名称,特价,客户名称) values (:id,:product,:price,:name)")
                        : QStringLiteral("insert into 特价表 (客户编号,产品名称,特价) values (:id,:product,:price)"),
                    b);
        return Outcome::done();
    });
}

void CustomerRecords::removeSpecialPrice(qint64 rowId)
{
    // Deletes by the ID column that specialPrices returns, with no transaction of its own.
    db_.run(QStringLiteral("delete from 特价表 where ID=:id"), {{QStringLiteral("id"), rowId}});
}

} // namespace ts
