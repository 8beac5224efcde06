/*
 * Opens a sales order for the receipt form and settles it when the operator presses 收款. It also
 * maps the board's entries and the form's captions to ReceiptMethod values through one table. open
 * reads the order's lines and customer and proposes empty-bucket returns; the form sends these
 * back, corrected, in a Receipt. receive locks and rereads the order inside one db_.write call and
 * checks that it is still unpaid and unchanged. It then settles each line and books the ledger,
 * tickets, empty buckets, bucket loans, the card draw and points, returning a refusal at the first
 * check that fails.
 */
#include "money/receipts.h"

#include "buckets/bucket_loans.h"
#include "buckets/empty_stock.h"
#include "customers/customer_accounts.h"
#include "books/ledger.h"
#include "orders/commission_rules.h"
#include "orders/order_lines.h"
#include "orders/workers.h"
#include "prepaid/cards.h"
#include "prepaid/tickets.h"
#include "session/clock.h"
#include "stock/warehouses.h"
#include "storage/dates.h"
#include "storage/db.h"

#include <QHash>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The product type that marks a water line. Only water lines bring empty buckets back, both in
// open's proposal and in receive.
const char* const kWater = "水";

struct MethodInfo {
    ReceiptMethod method;
    const char* caption;
};

// Both caption and methodOf scan this table, so a method or caption missing from it gets an empty
// caption or no method.
const MethodInfo kMethods[] = {
    {ReceiptMethod::Cash, "现金"}, {ReceiptMethod::Tickets, "水票"},     {ReceiptMethod::Iou, "签单"},
    {ReceiptMethod::Card, "使用水卡"}, {ReceiptMethod::PrepaidSlip, "预付款回单"},
};

// Either of the two entry names opens the form for registering a prepaid slip.
bool isPrepaidEntry(const QString& entry)
{
    return entry == str("预付回单") || entry == str("预付款回单登记");
}

} // namespace

ReceiptMethod Receipts::preselected(const QString& entry)
{
    if (entry == str("收票"))
        return ReceiptMethod::Tickets;
    if (entry == str("签单"))
        return ReceiptMethod::Iou;
    if (entry == str("卡付款"))
        return ReceiptMethod::Card;
    if (isPrepaidEntry(entry))
        return ReceiptMethod::PrepaidSlip;
    // Any entry not named above preselects cash.
    return ReceiptMethod::Cash;
}

QStringList Receipts::methodsFor(const QString& entry)
{
    // A prepaid entry offers only the slip. Every other entry offers the four other methods and
    // never the slip.
    if (isPrepaidEntry(entry))
        return {caption(ReceiptMethod::PrepaidSlip)};
    return {caption(ReceiptMethod::Cash), caption(ReceiptMethod::Tickets), caption(ReceiptMethod::Iou),
            caption(ReceiptMethod::Card)};
}

QString Receipts::caption(ReceiptMethod m)
{
    for (const MethodInfo& i : kMethods)
        if (i.method == m)
            return str(i.caption);
    return {};
}

std::optional<ReceiptMethod> Receipts::methodOf(const QString& caption)
{
    for (const MethodInfo& i : kMethods)
        if (caption == str(i.caption))
            return i.method;
    return std::nullopt;
}

QStringList Receipts::workers()
{
    return DeliveryWorkers(db_).names();
}

QStringList Receipts::warehouses()
{
    return warehouseNames(db_);
}

QStringList Receipts::products()
{
    return db_.select(QStringLiteral("select 产品名称 from 产品列表 order by id")).texts(0);
}

ReceiptOrder Receipts::open(const QString& document)
{
    ReceiptOrder o;
    o.document = document;
    // Ordered by id, so the form's lines match the order receive rereads them in.
    const Rows r = db_.select(QStringLiteral("select id,产品名称,产品类型,数量,应付货款,客户编号 from 产品销售开票 "
                                             "where 单据编号=:doc order by id"),
                              {{QStringLiteral("doc"), document}});
    for (int i = 0; i < r.size(); ++i) {
        ReceiptLine l;
        l.orderLineId = r.value(i, QStringLiteral("id")).toLongLong();
        l.product = r.text(i, QStringLiteral("产品名称"));
        l.productType = r.text(i, QStringLiteral("产品类型"));
        l.quantity = r.value(i, QStringLiteral("数量")).toInt();
        l.due = Money::fromVariant(r.value(i, QStringLiteral("应付货款")));
        // A water line proposes its own quantity of empties returned under its own product name.
        // Any other line proposes 0 and "0", which receive reads as "same product as the line".
        const bool water = l.productType == str(kWater);
        l.emptyBack = water ? l.quantity : 0;
        l.returnProduct = water ? l.product : QStringLiteral("0");
        // The order's due is the sum of its lines' 应付货款.
        o.due += l.due;
        o.lines.append(l);
    }
    // With no lines, the order comes back with only its document, customer id 0 and an empty due.
    if (r.isEmpty())
        return o;
    // The customer is taken from the first line, read in id order.
    o.customerId = r.value(0, QStringLiteral("客户编号")).toLongLong();
    const Rows c = db_.select(QStringLiteral("select 客户姓名,客户地区,联系电话,联系地址,手工编码 from 客户资料 where id=:id"),
                              {{QStringLiteral("id"), o.customerId}});
    // A missing customer record leaves the name, district, phone, address and code empty.
    if (!c.isEmpty()) {
        o.customerName = c.text(0, QStringLiteral("客户姓名"));
        o.district = c.text(0, QStringLiteral("客户地区"));
        o.phone = c.text(0, QStringLiteral("联系电话"));
        o.address = c.text(0, QStringLiteral("联系地址"));
        o.manualCode = c.text(0, QStringLiteral("手工编码"));
    }
    return o;
}

Outcome Receipts::receive(const Receipt& rc)
{
    // A warehouse made only of whitespace counts as empty.
    if (rc.warehouse.trimmed().isEmpty())
        return Outcome::refused(str("库房名称不能为空！！"));
    // These checks run before the transaction, so negative counts or deposits never reach it.
    for (const ReceiptLine& l : rc.lines) {
        if (l.emptyBack < 0 || l.lent < 0 || l.rented < 0 || l.deposit < Money())
            return Outcome::refused(str("空桶入库、借桶、租桶和租桶押金不能是负数！！"));
    }
    // The slip flag changes the checks below and stops points from being given, since a prepaid
    // order already earned them.
    const bool slip = rc.method == ReceiptMethod::PrepaidSlip;

    return db_.write([&]() -> Outcome {
        // One timestamp is shared by every ticket, empty-bucket and loan record of this receipt.
        const QDateTime now = clock::now();
        const QDate today = now.date();
        // The order's lines are taken first: the amounts read below are the
        // ones settled, whatever another station is doing to them.
        orderLines::lockOrder(db_, rc.document);
        // The order as it is now, inside the transaction: what another station
        // settled since the form opened is not settled again.
        const Rows lines = db_.select(
            QStringLiteral("select id,产品名称,产品类型,数量,应付货款,客户编号,交款完毕,收款方式,回单登记,配送工 "
                           "from 产品销售开票 where 单据编号=:doc order by id"),
            {{QStringLiteral("doc"), rc.document}});
        if (lines.isEmpty())
            return Outcome::refused(str("该订单已经不存在，请刷新后重试！！"));
        const QString slipDone = str("是");
        // A slip needs every line paid 预付款 and not yet registered. Any other method needs every
        // line not yet paid (交款完毕). One failing line refuses the whole receipt.
        for (int i = 0; i < lines.size(); ++i) {
            if (slip) {
                if (lines.text(i, QStringLiteral("收款方式")) != str("预付款"))
                    return Outcome::refused(
                        str("该功能是预付款回单登记，不能使用在收现金、水票、签单的收款方式上"));
                if (lines.text(i, QStringLiteral("回单登记")) == slipDone)
                    return Outcome::refused(str("此单已经回单完毕！！"));
            } else if (lines.value(i, QStringLiteral("交款完毕")).toBool()) {
                return Outcome::refused(str("已经收款完毕，不能再收款了"));
            }
        }
        // The operator's corrections belong to the lines the form showed; an
        // order changed since then is opened again rather than guessed at.
        QHash<qint64, ReceiptLine> typed;
        // Lines are keyed by order-line id, so duplicate ids from the form collapse into one
        // entry. The size check and the id check together require exactly the same ids. For
        // example, if the form sent ids 5 and 6 but the order now has 5, 6 and 7, 2 ≠ 3 refuses.
        for (const ReceiptLine& l : rc.lines)
            typed.insert(l.orderLineId, l);
        if (typed.size() != lines.size())
            return Outcome::refused(str("此单已被修改，请重新打开收款窗口！！"));
        for (int i = 0; i < lines.size(); ++i)
            if (!typed.contains(lines.value(i, QStringLiteral("id")).toLongLong()))
                return Outcome::refused(str("此单已被修改，请重新打开收款窗口！！"));

        const qint64 customerId = lines.value(0, QStringLiteral("客户编号")).toLongLong();
        const Rows customer = db_.select(
            QStringLiteral("select 客户姓名,联系地址,联系电话,客户地区 from 客户资料 where id=:id"),
            {{QStringLiteral("id"), customerId}});
        // Gives empty text for every column when the customer record is missing.
        auto customerText = [&](const char* column) {
            return customer.isEmpty() ? QString() : customer.text(0, str(column));
        };
        const QString name = customerText("客户姓名");
        const QString address = customerText("联系地址");

        // The due and the units come from the reread rows, not from the amounts the form showed.
        Money due;
        QList<QPair<QString, int>> units;
        for (int i = 0; i < lines.size(); ++i) {
            due += Money::fromVariant(lines.value(i, QStringLiteral("应付货款")));
            units.append({lines.text(i, QStringLiteral("产品名称")), lines.value(i, QStringLiteral("数量")).toInt()});
        }

        // A card pays for the whole order or not at all: two lines of the
        // same water are checked against the balance together.
        const cards::Draw draw = cards::perProduct(units);
        if (rc.method == ReceiptMethod::Card) {
            const Outcome covered = cards::covers(db_, customerId, draw);
            if (!covered)
                return covered;
        }

        Outcome result = Outcome::done();
        // Tracked tickets are all checked before any is marked, and a failing
        // number rolls back whatever this receipt wrote.
        if (rc.trackTickets && !rc.ticketNumbers.isEmpty()) {
            // bad is the number that failed and is empty when all passed. The check happens only
            // when tracking is on and numbers were handed in.
            const QString bad =
                tickets::useTracked(db_, rc.ticketNumbers, {now, name, address, rc.document});
            if (!bad.isEmpty())
                return Outcome::refused(str("水票编号：") + bad + str("没有销售过或者销售后使用过"));
        }

        // Only cash writes a ledger entry, for the whole order's due.
        if (rc.method == ReceiptMethod::Cash) {
            LedgerEntry money;
            money.name = str("送水收款");
            money.amount = due;
            money.operatorName = rc.operatorName;
            money.day = today;
            money.documentKey = rc.document;
            ledger::record(db_, money);
        }

        // Who earns the lines' commission. A worker named here decides for
        // every line; with none named, the worker each line went out with
        // decides, so that leaving the list empty does not take away what the
        // delivery earned.
        using commission::WorkerAtReceipt;
        // A named worker who is unknown adds a notice. The line's earner then stays Unknown, so no
        // line keeps commission.
        WorkerAtReceipt chosen = commission::workerAtReceipt(db_, rc.worker);
        if (chosen == WorkerAtReceipt::Unknown)
            result.notices << str("您选择的配送工没有不存在，系统默认不享用提成");

        for (int i = 0; i < lines.size(); ++i) {
            const qint64 id = lines.value(i, QStringLiteral("id")).toLongLong();
            const ReceiptLine& l = typed[id];
            const QString product = lines.text(i, QStringLiteral("产品名称"));
            const int quantity = lines.value(i, QStringLiteral("数量")).toInt();
            const bool water = lines.text(i, QStringLiteral("产品类型")) == str(kWater);
            // A non-water line ignores whatever empty count the form sent.
            const int emptyBack = water ? l.emptyBack : 0;

            const WorkerAtReceipt earner =
                chosen == WorkerAtReceipt::NoWorker
                    ? commission::workerAtReceipt(db_, lines.text(i, QStringLiteral("配送工")))
                    : chosen;
            const bool keepsCommission = earner == WorkerAtReceipt::Earns;

            orderLines::Settlement settlement;
            settlement.way = rc.method;
            settlement.day = today;
            settlement.keepsCommission = keepsCommission;
            settlement.buckets = orderLines::BucketsBack{emptyBack, l.rented, l.lent, l.deposit};
            settlement.returnName = l.returnProduct;
            // The order's points are given below, each line's amount of them.
            if (!slip)
                settlement.points = Money::fromVariant(lines.value(i, QStringLiteral("应付货款")));
            // A line another station settled after the read above leaves
            // this receipt undone as a whole.
            if (!orderLines::settle(db_, id, settlement))
                return Outcome::refused(slip ? str("此单已经回单完毕！！") : str("已经收款完毕，不能再收款了"));

            // Paying by tickets takes the line's quantity off the customer's ticket balance for
            // that product.
            if (rc.method == ReceiptMethod::Tickets)
                tickets::addToBalance(db_, customerId, name, product, -quantity);

            if (emptyBack != 0) {
                // A blank or "0" return name falls back to the line's product. If that is empty
                // too, the return is still booked and a notice says so.
                QString backProduct = l.returnProduct.trimmed();
                if (backProduct.isEmpty() || backProduct == QLatin1String("0"))
                    backProduct = product;
                if (backProduct.isEmpty())
                    result.notices << str("产品名称为空，空桶库存会出现一条无产品名称的空桶");
                EmptyReturn back;
                back.product = backProduct;
                back.quantity = emptyBack;
                back.warehouse = rc.warehouse;
                back.operatorName = rc.operatorName;
                back.document = rc.document;
                back.orderLineId = id;
                back.at = now;
                emptyStock::bookReturn(db_, back);
            }

            // One loan record serves both calls. lend runs first, before deposit is set, so only
            // the rental carries the deposit.
            if (l.lent != 0 || l.rented != 0) {
                BucketLoan loan;
                loan.product = product;
                loan.customerId = customerId;
                loan.customerName = name;
                loan.address = address;
                loan.phone = customerText("联系电话");
                loan.district = customerText("客户地区");
                loan.document = rc.document;
                loan.warehouse = rc.warehouse;
                loan.at = now;
                loan.orderLineId = id;
                loan.operatorName = rc.operatorName;
                if (l.lent != 0) {
                    loan.buckets = l.lent;
                    bucketLoans::lend(db_, loan);
                }
                if (l.rented != 0) {
                    loan.buckets = l.rented;
                    loan.deposit = l.deposit;
                    bucketLoans::rent(db_, loan);
                }
            }
        }

        if (rc.method == ReceiptMethod::Card) {
            // Spending happens after every line is settled. A failed spend refuses the receipt
            // even though covers passed earlier.
            for (const auto& [product, n] : draw)
                if (!cards::spend(db_, customerId, product, n))
                    return Outcome::refused(str("水卡余额不足！！"));
        }

        // A prepaid order earned its points when it was taken.
        if (!slip) {
            // Outside a slip, the customer gains points equal to the reread order's whole due.
            AccountMove points;
            points.points = due;
            customers::move(db_, customerId, points);
        }
        return result;
    });
}

} // namespace ts
