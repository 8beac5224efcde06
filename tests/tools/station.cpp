// A second (third, fourth) station for the tests of several stations on one
// database: runs one operation many times against the database it is given
// and prints one line per attempt, so the test can count what happened.
//
//   ts_station TARGET add-products PREFIX N
//   ts_station TARGET add-customers PREFIX N
//   ts_station TARGET rename-customer ID PREFIX N
//   ts_station TARGET add KIND PREFIX N     (KIND: product-type, customer-type,
//                                           region, sub-area, worker, salesperson,
//                                           income-category, operator,
//                                           special-price, ticket-balance)
//   ts_station TARGET hold SECONDS          (keeps a write open, then commits)
//   ts_station TARGET confirm-orders N SEED DAY OPTION=VALUE…
//       N orders through the order form's logic, on DAY (yyyy-MM-dd), each
//       composed in its own basket as an operator would and confirmed:
//         customers=ID,ID,…  whom the orders are for (required)
//         lines=MIN-MAX      lines per order (1-3), products drawn from the
//                            form's product list
//         qty=MIN-MAX        units per line (1-4)
//         products=A,B,…     draw from these instead
//         pay=METHOD         a payment method, or "form" (the default): what
//                            the customer load picks
//         book=PERCENT       orders booked for the next day (0)
//         close=1            at the end, clear this station's baskets as
//                            closing the main window does
//       "ok <document number>" per order written; a refusal carries, after a
//       tab, the customer, the payment method and the order's total.
//   ts_station TARGET edit-orders UNITS DOC…
//   ts_station TARGET cancel-orders DOC…
//   ts_station TARGET refund-orders DOC…
//       every order's window opened first (its lines read), then each
//       corrected in the order given: rewritten as one line of UNITS of its
//       first line's product for its own customer, cancelled, or refunded.
//   ts_station TARGET repay-ious METHOD IDS…
//       one IOU repayment per IDS (order line ids joined by commas), in
//       money or tickets (METHOD: money, tickets), in the order given.
//   ts_station TARGET receive-orders METHOD DOC,DOC,…
//       every order opened first, then each received once through the
//       receipt logic, in the order given, with the form's proposals, the first worker and warehouse;
//       METHOD is a caption of the receipt form ("现金", "预付款回单", …)
//   ts_station TARGET stock-moves DIRECTION WAREHOUSE PRODUCT N QTY [LINES]
//       N receipts (DIRECTION in) or issues (out) of the product, each of
//       LINES lines (1) of QTY units at 2.5 a unit, through the stock
//       forms' logic; "ok <document number>" per document booked.
//   ts_station TARGET ticket-sales CUSTOMER PRODUCT N QTY PREFIX
//       N sales of QTY tickets to the customer through the sale form's
//       logic, sale i tracking the numbers PREFIX i*QTY … PREFIX i*QTY+QTY-1,
//       so that stations given the same prefix list the same numbers.
//   ts_station TARGET ticket-takebacks CUSTOMER PRODUCT NUMBER…
//       one take-back of one tracked ticket per NUMBER, in the order given.
//   ts_station TARGET bucket-returns RENTAL_ID N
//       N returns of one bucket of the rental, each reading the rental as
//       the return form shows it; the last bucket refunds what is held.
//   ts_station TARGET bucket-exchanges CUSTOMER N TAKEN GIVEN
//       N exchanges of one rented bucket of TAKEN for one of GIVEN.
//   ts_station TARGET redeem CUSTOMER POINTS N
//       N redemptions of POINTS points by the customer.
//   ts_station TARGET release-bookings LINE…
//       the booking of each order line released, in the order given.
//   ts_station TARGET checkout DAY REPLACE
//       one checkout of DAY (yyyy-MM-dd); REPLACE "yes" when the operator
//       agreed to replace a stored one, "no" when none was there to ask.
//   ts_station TARGET restore FILE
//       puts the backup FILE in place of the database (数据恢复)
//   ts_station TARGET send-sms PROGRAM_DIR
//       the SMS sender ticking quickly, with the gateway host of the
//       shezhi.ini in PROGRAM_DIR, until it finds nothing to send;
//       "ok <zdid>" per message whose answer it recorded.
//
// Each line is "ok", "refused <message>", "busy <message>" or "error <message>".

#include "buckets/bucket_desk.h"
#include "customers/customer_money_desk.h"
#include "customers/customer_records.h"
#include "customers/customer_setup.h"
#include "money/closing.h"
#include "money/iou.h"
#include "money/money_categories.h"
#include "reminders/reminders.h"
#include "money/receipts.h"
#include "orders/corrections.h"
#include "orders/order_basket.h"
#include "orders/order_entry.h"
#include "orders/salespeople.h"
#include "orders/workers.h"
#include "prepaid/ticket_desk.h"
#include "prepaid/tickets.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "session/operators.h"
#include "sms/sms_sender.h"
#include "stock/product_types.h"
#include "stock/products.h"
#include "stock/stock_movements.h"
#include "storage/backup.h"
#include "storage/db.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <random>

using namespace ts;

namespace {

void report(const char* kind, const QString& text = {})
{
    if (text.isEmpty())
        std::printf("%s\n", kind);
    else
        std::printf("%s %s\n", kind, text.toUtf8().constData());
    std::fflush(stdout);
}

void attempt(const std::function<Outcome()>& op)
{
    try {
        const Outcome o = op();
        if (o.ok)
            report("ok");
        else
            report("refused", o.message);
    } catch (const DbBusy& e) {
        report("busy", e.message());
    } catch (const DbError& e) {
        report("error", e.message());
    }
}

// One order as the order form makes it: the customer loaded, one line per
// product picked with its quantity typed in, then "订水(&S)"; the window
// closes and takes its basket with it.
void confirmOne(Db& db, OrderEntry& entry, qint64 customerId, const QList<QPair<QString, int>>& picks,
                const QString& pay, const QDate& booking)
{
    const LoginValues& login = LoginValues::current();
    OrderDraft d;
    d.basketKey = OrderBasket::newKey();
    OrderBasket basket(db, d.basketKey);
    // Where an attempt that met a busy database stood.
    const char* step = "load";
    try {
        const std::optional<CustomerView> view = entry.load(customerId);
        if (!view) {
            report("error", QStringLiteral("no customer %1").arg(customerId));
            return;
        }
        d.customerId = customerId;
        d.name = view->text(QStringLiteral("客户姓名"));
        d.phone = view->text(QStringLiteral("联系电话"));
        d.address = view->text(QStringLiteral("联系地址"));
        d.code = view->text(QStringLiteral("手工编码"));
        d.customerType = view->text(QStringLiteral("客户类型"));
        d.company = view->text(QStringLiteral("客户单位"));
        d.district = view->text(QStringLiteral("客户地区"));
        d.subDistrict = view->text(QStringLiteral("小区域"));
        d.remark = view->text(QStringLiteral("备用1"));
        d.commissionRate = view->commissionRate;
        d.paymentMethod = pay == QLatin1String("form") ? view->paymentMethod : pay;
        d.warehouse = entry.warehouses().value(0);
        d.worker = entry.workers().value(1, OrderEntry::kNoWorker);
        if (booking.isValid()) {
            d.booked = true;
            d.bookingDate = booking;
            d.bookingTime = QTime(10, 0);
        }
        Money rate = d.commissionRate;
        step = "basket";
        for (const auto& [product, quantity] : picks) {
            const Outcome added = entry.addProduct(basket, product, customerId, d.customerType, d.paymentMethod, &rate);
            const Outcome typed =
                added ? basket.setQuantity(basket.lines().last().line, QString::number(quantity),
                                           {d.paymentMethod, login.commissionMethod, rate})
                      : added;
            if (!typed) {
                report("error", QStringLiteral("basket: ") + typed.message);
                return;
            }
        }
        Money total;
        for (const BasketLine& l : basket.lines()) {
            Money amount;
            Money::parse(l.amount, &amount);
            total += amount;
        }
        step = "confirm";
        const Confirmation c = entry.confirm(d);
        if (c.outcome)
            report("ok", c.documentNumber);
        else
            report("refused", c.outcome.message + QLatin1Char('\t') + QString::number(customerId) + QLatin1Char(' ')
                                  + d.paymentMethod + QLatin1Char(' ') + total.toDecimalString());
        // Closing the window drops its basket. The attempt was told above,
        // once: a busy file here leaves the basket to the main window's
        // clearing at close, as on a station, and is no second attempt.
        step = "close";
        try {
            basket.clear();
        } catch (const DbBusy& e) {
            std::fprintf(stderr, "basket left for the clearing at close: %s\n", e.message().toUtf8().constData());
        }
    } catch (const DbBusy& e) {
        report("busy", e.message() + QLatin1Char('\t') + QLatin1String(step));
    } catch (const DbError& e) {
        report("error", e.message() + QLatin1Char('\t') + QLatin1String(step));
    }
}

// MIN-MAX of an option, or its default.
std::pair<int, int> range(const QString& text, std::pair<int, int> otherwise)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return otherwise;
    return {parts.at(0).toInt(), parts.at(1).toInt()};
}

int confirmOrders(Db& db, const QStringList& args)
{
    const int n = args.at(0).toInt();
    std::mt19937 random(args.at(1).toUInt());
    const QDate day = QDate::fromString(args.at(2), QStringLiteral("yyyy-MM-dd"));
    std::map<QString, QString> options;
    for (const QString& a : args.mid(3)) {
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        if (eq > 0)
            options[a.left(eq)] = a.mid(eq + 1);
    }
    QList<qint64> customers;
    for (const QString& id : options["customers"].split(QLatin1Char(','), Qt::SkipEmptyParts))
        customers << id.toLongLong();
    if (!day.isValid() || customers.isEmpty()) {
        std::fprintf(stderr, "confirm-orders needs a day and customers=\n");
        return 2;
    }
    const auto [minLines, maxLines] = range(options["lines"], {1, 3});
    const auto [minQty, maxQty] = range(options["qty"], {1, 4});
    const QString pay = options["pay"].isEmpty() ? QStringLiteral("form") : options["pay"];
    const int bookPercent = options["book"].toInt();

    // The station's day stays put, whatever the wall clock does meanwhile.
    clock::setNow(QDateTime(day, QTime(9, 0)));
    LoginValues& login = LoginValues::current();
    login.operatorName = QStringLiteral("站%1").arg(QCoreApplication::applicationPid());
    login.commissionMethod = QStringLiteral("产品");
    login.stockWarning = QStringLiteral("提示");
    OrderEntry entry(db, login);
    const QStringList products = options["products"].isEmpty()
                                     ? entry.products().texts(QStringLiteral("产品名称"))
                                     : options["products"].split(QLatin1Char(','));

    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int i = 0; i < n; ++i) {
        const qint64 customer = customers.at(pick(0, int(customers.size()) - 1));
        QList<QPair<QString, int>> picks;
        for (int l = pick(minLines, maxLines); l > 0; --l)
            picks.append({products.at(pick(0, int(products.size()) - 1)), pick(minQty, maxQty)});
        const QDate booking = pick(0, 99) < bookPercent ? day.addDays(1) : QDate();
        confirmOne(db, entry, customer, picks, pay, booking);
    }
    if (options["close"] == QLatin1String("1"))
        OrderBasket::clearStation(db);
    return 0;
}

// Ticks far faster than the window's timer, so that the two stations of
// a test meet on the same messages; stops once nothing has been due for a
// while (the other station may still be waiting on its last answer).
int sendSms(Db& db, const QString& programDir)
{
    sms::Sender sender(db, programDir, {10'000, 120});
    QObject::connect(&sender, &sms::Sender::recorded, [](qint64 id, bool sent, const QString& result) {
        if (sent)
            report("ok", QString::number(id));
        else
            report("error", result);
    });
    QTimer timer;
    timer.setInterval(5);
    int idle = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        try {
            switch (sender.tick()) {
            case sms::Sender::Tick::NoAccount:
                report("error", QStringLiteral("no account"));
                QCoreApplication::quit();
                break;
            case sms::Sender::Tick::Idle:
                if (++idle >= 40)
                    QCoreApplication::quit();
                break;
            default:
                idle = 0;
            }
        } catch (const DbBusy& e) {
            report("busy", e.message());
        } catch (const DbError& e) {
            report("error", e.message());
        }
    });
    timer.start();
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        std::fprintf(stderr, "usage: ts_station TARGET OPERATION ARGS…\n");
        return 2;
    }
    QString error;
    const auto target = DbTarget::parse(a.at(1), &error);
    auto db = target ? Db::open(*target, &error) : nullptr;
    if (!db) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    const QString op = a.at(2);
    if (op == QLatin1String("add-products") && a.size() == 5) {
        ProductCatalog products(*db);
        for (int i = 0; i < a.at(4).toInt(); ++i)
            attempt([&] {
                ProductInput p;
                p.name = a.at(3) + QString::number(i);
                p.code = QStringLiteral("P%1").arg(i);
                p.commission = QStringLiteral("0.5");
                p.type = QStringLiteral("水");
                return products.add(p);
            });
    } else if (op == QLatin1String("add-customers") && a.size() == 5) {
        CustomerRecords records(*db);
        for (int i = 0; i < a.at(4).toInt(); ++i)
            attempt([&] {
                CustomerInput c;
                c.name = QStringLiteral("客户%1").arg(i);
                c.address = a.at(3) + QString::number(i);
                c.phone = QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0'));
                c.region = QStringLiteral("城东");
                return records.create(c, {}, QStringLiteral("admin"));
            });
    } else if (op == QLatin1String("rename-customer") && a.size() == 6) {
        CustomerRecords records(*db);
        const qint64 id = a.at(3).toLongLong();
        for (int i = 0; i < a.at(5).toInt(); ++i)
            attempt([&] {
                const auto current = records.load(id);
                if (!current)
                    return Outcome::refused(QStringLiteral("no such customer"));
                CustomerInput c = *current;
                c.mayChangePoints = false;  // the points stay as the table has them
                c.name = a.at(4) + QString::number(i);
                return records.update(id, current->name, c);
            });
    } else if (op == QLatin1String("add") && a.size() == 6) {
        const QString kind = a.at(3);
        const std::function<Outcome(const QString&)> add =
            kind == QLatin1String("product-type")    ? std::function<Outcome(const QString&)>(
                                                           [&](const QString& n) { return ProductTypes(*db).add(n); })
            : kind == QLatin1String("customer-type") ? [&](const QString& n) { return CustomerTypes(*db).add(n, "1"); }
            : kind == QLatin1String("region")        ? [&](const QString& n) { return Regions(*db).addRegion(n); }
            : kind == QLatin1String("sub-area")      ? [&](const QString& n) { return Regions(*db).addSubArea("城东", n); }
            : kind == QLatin1String("worker")
                ? [&](const QString& n) { return DeliveryWorkers(*db).add({n, "1", "", "是"}); }
            : kind == QLatin1String("salesperson") ? [&](const QString& n) { return Salespeople(*db).add(n); }
            : kind == QLatin1String("income-category")
                ? [&](const QString& n) { return MoneyCategories(*db, MoneyCategories::Kind::Income).add(n); }
            : kind == QLatin1String("operator")    ? [&](const QString& n) { return Operators(*db).add(n, "pw", "pw"); }
            // Customer 1, one price per product: a second station updates the row.
            : kind == QLatin1String("special-price")
                ? [&](const QString& n) { return CustomerRecords(*db).setSpecialPrice(1, "甲", n, "5"); }
            // Customer 1 gains one ticket of the kind each time.
            : kind == QLatin1String("ticket-balance") ? [&](const QString& n) {
                  return db->write([&] {
                      tickets::addToBalance(*db, 1, "甲", n, 1);
                      return Outcome::done();
                  });
              }
                                                      : std::function<Outcome(const QString&)>();
        if (!add) {
            std::fprintf(stderr, "unknown kind\n");
            return 2;
        }
        for (int i = 0; i < a.at(5).toInt(); ++i)
            attempt([&] { return add(a.at(4) + QString::number(i)); });
    } else if (op == QLatin1String("stock-moves") && (a.size() == 8 || a.size() == 9)) {
        StockMovements moves(*db, QStringLiteral("站%1").arg(QCoreApplication::applicationPid()));
        const bool in = a.at(3) == QLatin1String("in");
        const int lines = a.size() == 9 ? a.at(8).toInt() : 1;
        for (int i = 0; i < a.at(6).toInt(); ++i) {
            StockDocument d;
            d.sourceNumber = QStringLiteral("S%1").arg(i);
            d.documentDate = QDate(2026, 12, 11);
            d.warehouse = a.at(4);
            for (int l = 0; l < lines; ++l) {
                StockLine line;
                line.product = a.at(5);
                line.quantity = a.at(7).toInt();
                line.unitPrice = Money::fromUnits(25000);
                line.amount = *line.unitPrice.times(line.quantity);
                d.lines << line;
            }
            try {
                const StockBooking b = in ? moves.receive(d) : moves.issue(d);
                if (b.outcome.ok)
                    report("ok", b.number);
                else
                    report("refused", b.outcome.message);
            } catch (const DbBusy& e) {
                report("busy", e.message());
            } catch (const DbError& e) {
                report("error", e.message());
            }
        }
    } else if (op == QLatin1String("ticket-sales") && a.size() == 8) {
        TicketDesk desk(*db);
        const int qty = a.at(6).toInt();
        for (int i = 0; i < a.at(5).toInt(); ++i)
            attempt([&] {
                TicketDesk::Sale s;
                s.customerId = a.at(3).toLongLong();
                s.customerName = QStringLiteral("甲");
                s.product = a.at(4);
                s.unitPrice = QStringLiteral("2");
                s.quantity = QString::number(qty);
                s.paid = QString::number(2 * qty);
                s.warehouse = QStringLiteral("一号库");
                s.tracking = true;
                for (int j = 0; j < qty; ++j)
                    s.numbers << a.at(7) + QString::number(i * qty + j);
                s.operatorName = QStringLiteral("站%1").arg(QCoreApplication::applicationPid());
                return desk.sell(s);
            });
    } else if (op == QLatin1String("ticket-takebacks") && a.size() >= 6) {
        TicketDesk desk(*db);
        for (const QString& number : a.mid(5))
            attempt([&] {
                TicketDesk::TakeBack t;
                t.customerId = a.at(3).toLongLong();
                t.customerName = QStringLiteral("甲");
                t.product = a.at(4);
                t.count = QStringLiteral("1");
                t.cash = QStringLiteral("-2");
                t.tracking = true;
                t.numbers = {number};
                return desk.takeBack(t);
            });
    } else if (op == QLatin1String("bucket-returns") && a.size() == 5) {
        BucketDesk desk(*db, QStringLiteral("站%1").arg(QCoreApplication::applicationPid()));
        for (int i = 0; i < a.at(4).toInt(); ++i)
            attempt([&] {
                const Rows r = db->select(QStringLiteral("select 未还数量,收取押金 from 出租桶 where id=:id"),
                                          {{QStringLiteral("id"), a.at(3).toLongLong()}});
                BucketDesk::RentalReturn ret;
                ret.rentalId = a.at(3).toLongLong();
                ret.outShown = r.isEmpty() ? 0 : r.value(0, 0).toInt();
                ret.heldShown = r.isEmpty() ? Money() : Money::fromVariant(r.value(0, 1));
                ret.buckets = QStringLiteral("1");
                ret.rent = QStringLiteral("0");
                ret.refund = ret.outShown == 1 ? ret.heldShown.toDecimalString() : QStringLiteral("0");
                ret.warehouse = QStringLiteral("一号库");
                return desk.takeBack(ret);
            });
    } else if (op == QLatin1String("bucket-exchanges") && a.size() == 7) {
        BucketDesk desk(*db, QStringLiteral("站%1").arg(QCoreApplication::applicationPid()));
        for (int i = 0; i < a.at(4).toInt(); ++i)
            attempt([&] {
                return desk.exchange({a.at(3).toLongLong(), a.at(5), QStringLiteral("1"), QStringLiteral("1"),
                                      QStringLiteral("一号库"), a.at(6), QStringLiteral("1"), QStringLiteral("一号库")});
            });
    } else if (op == QLatin1String("redeem") && a.size() == 6) {
        CustomerMoneyDesk desk(*db, QStringLiteral("站%1").arg(QCoreApplication::applicationPid()));
        for (int i = 0; i < a.at(5).toInt(); ++i)
            attempt([&] {
                return desk.redeem({a.at(3).toLongLong(), QStringLiteral("毛巾"), a.at(4), QDate(2026, 12, 12), QString()});
            });
    } else if (op == QLatin1String("hold") && a.size() == 4) {
        // Takes what an operation adding a product takes, and keeps it.
        db->write([&] {
            db->serialise(ProductCatalog::kNameLock);
            db->run(QStringLiteral("update 提成方式 set 方式=方式"));
            report("holding");
            QThread::sleep(a.at(3).toULong());
        });
        report("ok");
    } else if (op == QLatin1String("repay-ious") && a.size() >= 5) {
        Ious ious(*db);
        for (const QString& list : a.mid(4))
            attempt([&] {
                Ious::Repayment r;
                for (const QString& id : list.split(QLatin1Char(',')))
                    r.ids << id.toLongLong();
                r.method = a.at(3) == QLatin1String("money") ? Ious::Method::Money : Ious::Method::Tickets;
                r.operatorName = QStringLiteral("站%1").arg(QCoreApplication::applicationPid());
                r.at = QDateTime(QDate(2026, 12, 20), QTime(10, 0));
                return ious.repay(r);
            });
    } else if (op == QLatin1String("receive-orders") && a.size() == 5) {
        Receipts receipts(*db);
        const auto method = Receipts::methodOf(a.at(3));
        if (!method) {
            std::fprintf(stderr, "unknown method\n");
            return 2;
        }
        // Every form is opened before any is paid, as at stations whose
        // operators opened the same orders: only the counted update keeps a
        // stale form from paying again.
        std::map<QString, ReceiptOrder> opened;
        for (const QString& doc : a.at(4).split(QLatin1Char(',')))
            opened[doc] = receipts.open(doc);
        for (const QString& doc : a.at(4).split(QLatin1Char(','))) {
            attempt([&] {
                const ReceiptOrder& order = opened[doc];
                Receipt r;
                r.document = doc;
                r.method = *method;
                r.worker = receipts.workers().value(0);
                r.warehouse = receipts.warehouses().value(0);
                r.lines = order.lines;
                r.operatorName = QStringLiteral("站%1").arg(QCoreApplication::applicationPid());
                return receipts.receive(r);
            });
        }
    } else if ((op == QLatin1String("edit-orders") && a.size() >= 5)
               || ((op == QLatin1String("cancel-orders") || op == QLatin1String("refund-orders")) && a.size() >= 4)) {
        const bool editing = op == QLatin1String("edit-orders");
        const QStringList docs = a.mid(editing ? 4 : 3);
        const QString who = QStringLiteral("站%1").arg(QCoreApplication::applicationPid());
        LoginValues& login = LoginValues::current();
        login.operatorName = who;
        login.stockWarning = QStringLiteral("提示");
        // The windows are all open before the first correction, as at
        // stations whose operators opened the same orders.
        std::map<QString, Rows> shown;
        for (const QString& doc : docs)
            shown[doc] = op == QLatin1String("refund-orders") ? corrections::settledLines(*db, doc)
                                                               : corrections::orderLines(*db, doc);
        for (const QString& doc : docs) {
            QList<qint64> ids;
            const Rows& lines = shown[doc];
            for (int i = 0; i < lines.size(); ++i)
                ids << lines.value(i, QStringLiteral("id")).toLongLong();
            attempt([&]() -> Outcome {
                if (op == QLatin1String("cancel-orders"))
                    return corrections::cancelOrder(*db, doc, ids);
                if (op == QLatin1String("refund-orders"))
                    return corrections::refund(*db, doc, ids, who);
                OrderEntry entry(*db, login);
                // An order gone before its window opened: the correction
                // finds it gone too.
                if (lines.isEmpty())
                    return corrections::editOrder(*db, entry, doc, OrderDraft(), ids, who).outcome;
                OrderDraft d;
                d.basketKey = OrderBasket::newKey();
                d.customerId = lines.value(0, QStringLiteral("客户编号")).toLongLong();
                d.name = lines.text(0, QStringLiteral("客户姓名"));
                d.address = QStringLiteral("花园路1号");
                d.warehouse = lines.text(0, QStringLiteral("库房名称"));
                d.worker = lines.text(0, QStringLiteral("配送工"));
                d.paymentMethod = lines.text(0, QStringLiteral("收款方式"));
                OrderBasket basket(*db, d.basketKey);
                Money rate;
                Outcome added = entry.addProduct(basket, lines.text(0, QStringLiteral("产品名称")), d.customerId, {},
                                                 d.paymentMethod, &rate);
                if (added)
                    added = basket.setQuantity(basket.lines().last().line, a.at(3),
                                               {d.paymentMethod, login.commissionMethod, rate});
                const Outcome result =
                    added ? corrections::editOrder(*db, entry, doc, d, ids, who).outcome : added;
                basket.clear();
                return result;
            });
        }
    } else if (op == QLatin1String("release-bookings") && a.size() >= 4) {
        Reminders reminders(*db);
        for (const QString& line : a.mid(3))
            attempt([&] { return reminders.release(line.toLongLong()); });
    } else if (op == QLatin1String("checkout") && a.size() == 5) {
        Checkout checkout(*db);
        attempt([&] {
            return checkout
                .store(QDate::fromString(a.at(3), QStringLiteral("yyyy-MM-dd")), a.at(4) == QLatin1String("yes"),
                       QDateTime::currentDateTime())
                .outcome;
        });
    } else if (op == QLatin1String("restore") && a.size() == 4) {
        const maintenance::Source source = maintenance::sourceOf(*db);
        attempt([&] { return maintenance::restore(source, a.at(3)).outcome; });
    } else if (op == QLatin1String("send-sms") && a.size() == 4) {
        return sendSms(*db, a.at(3));
    } else if (op == QLatin1String("confirm-orders") && a.size() >= 6) {
        return confirmOrders(*db, a.mid(3));
    } else {
        std::fprintf(stderr, "unknown operation\n");
        return 2;
    }
    return 0;
}
