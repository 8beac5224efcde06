/*
 * Implements the ticket accounts, each writer inside the caller's transaction: every writer first
 * calls requireTransaction, and the balance, stock and tracking writers take a named lock with
 * serialise before they read or write. sell writes the sale row, then raises the customer's
 * balance and lowers the stock by the same quantity, and books the paid amount in the ledger under
 * the sale key. track and useTracked return the first refused number so the caller can roll back,
 * and releaseTracked unmarks what useTracked marked for a document.
 */
#include "prepaid/tickets.h"

#include "books/document_numbers.h"
#include "books/ledger.h"
#include "storage/dates.h"
#include "storage/db.h"

#include <QSet>

namespace ts::tickets {

QString newSaleKey(Db& db, const QString& table)
{
    // The key is allocated over the 时间编号 column of whichever sale table is passed.
    return documents::nextKey(db, {table, QStringLiteral("时间编号")});
}

void addToBalance(Db& db, qint64 customerId, const QString& customerName, const QString& product, int n)
{
    db.requireTransaction("tickets::addToBalance");
    // "Update, else insert" holds only if no other station inserts between
    // the two: the customer's balances are taken one station at a time.
    db.serialise(kBalanceLock, customerId);
    // n is signed, so a negative n lowers the count; coalesce reads a null count as 0, so a null
    // 还剩数量 plus 5 gives 5.
    Binds b{{QStringLiteral("id"), customerId}, {QStringLiteral("product"), product}, {QStringLiteral("n"), n}};
    if (db.run(QStringLiteral("update 客户水票总表 set 还剩数量=coalesce(还剩数量,0)+:n "
                              "where 客户编号=:id and 产品名称=:product"),
               b)
        > 0)
        return;
    // The name is bound only for the insert, so an existing row keeps whatever 客户名称 it already
    // holds.
    b.insert(QStringLiteral("name"), customerName);
    db.run(QStringLiteral("insert into 客户水票总表 (客户编号,客户名称,产品名称,还剩数量) values (:id,:name,:product,:n)"), b);
}

void changeStock(Db& db, const QString& product, int n)
{
    db.requireTransaction("tickets::changeStock");
    // This lock has no key, so stock changes from all stations queue behind one another whatever
    // the product.
    db.serialise(kStockLock);
    const Binds b{{QStringLiteral("product"), product}, {QStringLiteral("n"), n}};
    // With no row yet, the insert stores n itself; a first sale of 10 of a kind without a stock
    // row leaves 数量 at -10.
    if (db.run(QStringLiteral("update 水票库存表 set 数量=coalesce(数量,0)+:n where 商品名称=:product"), b) == 0)
        db.run(QStringLiteral("insert into 水票库存表 (商品名称,数量) values (:product,:n)"), b);
}

void sell(Db& db, const TicketSale& s)
{
    db.requireTransaction("tickets::sell");
    db.run(QStringLiteral("insert into 水票销售明细 (客户编号,商品名称,购买数量,应付货款,实付货款,时间,客户名称,时间编号,"
                          "单价,备注,联系地址,赠送水票名称,赠送水票数量,赠送饮水机名称,赠送饮水机数量,赠送饮水机库房) "
                          "values (:khbh,:spmc,:gmsl,:yfdk,:sfdk,:sj,:name,:key,:price,:note,:address,:gift,:giftn,"
                          ":disp,:dispn,:dispw)"),
           {{QStringLiteral("khbh"), s.customerId},
            {QStringLiteral("spmc"), s.product},
            {QStringLiteral("gmsl"), s.quantity},
            {QStringLiteral("yfdk"), s.due.toVariant()},
            {QStringLiteral("sfdk"), s.paid.toVariant()},
            {QStringLiteral("sj"), dbDateTime(s.at)},
            {QStringLiteral("name"), s.customerName},
            {QStringLiteral("key"), s.key},
            {QStringLiteral("price"), s.unitPrice.toVariant()},
            {QStringLiteral("note"), s.note},
            {QStringLiteral("address"), s.customerAddress},
            {QStringLiteral("gift"), s.giftProduct},
            {QStringLiteral("giftn"), s.giftCount},
            {QStringLiteral("disp"), s.dispenserProduct},
            {QStringLiteral("dispn"), s.dispenserCount},
            {QStringLiteral("dispw"), s.dispenserWarehouse}});
    // Only the bought quantity moves the balance and the stock; the gift and dispenser fields are
    // stored in the sale row alone.
    addToBalance(db, s.customerId, s.customerName, s.product, s.quantity);
    changeStock(db, s.product, -s.quantity);
    LedgerEntry money;
    money.name = QStringLiteral("水票销售");
    // The ledger gets 实付货款, not 应付货款, so a discount or part payment books only the money taken.
    money.amount = s.paid;
    money.operatorName = s.operatorName;
    money.day = s.at.date();
    money.documentKey = s.key;
    ledger::record(db, money);
}

QString firstNumberOut(Db& db, const QStringList& numbers)
{
    QSet<QString> seen;
    // The seen set catches repeats within the list itself: for "A1","A2","A1" with A1 free in the
    // table, the third entry returns "A1".
    for (const QString& number : numbers) {
        if (seen.contains(number) || trackedUnused(db, number))
            return number;
        seen.insert(number);
    }
    return {};
}

QString numberOutText(const QString& number)
{
    return QStringLiteral("水票编号：%1已经售出，不能重复销售！！").arg(number);
}

QString track(Db& db, const TicketSale& s, const QStringList& numbers)
{
    db.requireTransaction("tickets::track");
    // Checked and written under one lock: two stations selling the same
    // number cannot both find it free.
    db.serialise(kTrackingLock);
    // The check runs after the lock is taken, so its answer still holds when the rows are inserted
    // before commit.
    if (const QString out = firstNumberOut(db, numbers); !out.isEmpty())
        return out;
    for (const QString& number : numbers)
        db.run(QStringLiteral("insert into 水票跟踪 (水票号码,购买人,销售人,购买时间,购买人编号,购买人地址,销售编号) "
                              "values (:number,:name,:operator,:day,:id,:address,:key)"),
               {{QStringLiteral("number"), number},
                {QStringLiteral("name"), s.customerName},
                {QStringLiteral("operator"), s.operatorName},
                {QStringLiteral("day"), dbDate(s.at.date())},
                {QStringLiteral("id"), s.customerId},
                {QStringLiteral("address"), s.customerAddress},
                {QStringLiteral("key"), s.key}});
    return {};
}

bool trackedUnused(Db& db, const QString& number)
{
    // A number whose row has 消费时间 set does not count, so a used number passes and can be tracked
    // again with a new row.
    return !db.select(QStringLiteral("select 1 from 水票跟踪 where 水票号码=:number and 消费时间 is null"),
                      {{QStringLiteral("number"), number}})
                .isEmpty();
}

QString useTracked(Db& db, const QStringList& numbers, const TicketUse& use)
{
    db.requireTransaction("tickets::useTracked");
    // All are checked before any is marked, so the refusal names the first
    // bad number in the order the operator listed them.
    for (const QString& number : numbers)
        if (!trackedUnused(db, number))
            return number;
    // A number listed twice passes the first loop, since both checks see it unused; the first
    // update then marks it and the second matches no row, so that number is returned.
    for (const QString& number : numbers)
        if (db.run(QStringLiteral("update 水票跟踪 set 消费时间=:at,消费人=:name,消费地址=:address,单据编号=:document "
                                  "where 水票号码=:number and 消费时间 is null"),
                   {{QStringLiteral("at"), dbDateTime(use.at)},
                    {QStringLiteral("name"), use.customerName},
                    {QStringLiteral("address"), use.customerAddress},
                    {QStringLiteral("document"), use.document},
                    {QStringLiteral("number"), number}})
            == 0)
            return number;  // another station took it since the check
    return {};
}

int releaseTracked(Db& db, const QString& document)
{
    db.requireTransaction("tickets::releaseTracked");
    // Without this guard an empty document would unmark every row whose 单据编号 is an empty text.
    if (document.isEmpty())
        return 0;
    return db.run(QStringLiteral("update 水票跟踪 set 消费时间=null,消费人=null,消费地址=null,单据编号=null "
                                 "where 单据编号=:document"),
                  {{QStringLiteral("document"), document}});
}

QList<QPair<QString, QString>> customerNameCopies()
{
    // One pair: the only copy of the customer's name this module keeps.
    return {{QStringLiteral("水票销售明细"), QStringLiteral("客户名称")}};
}

void renameCustomer(Db& db, qint64 customerId, const QString& name)
{
    db.requireTransaction("tickets::renameCustomer");
    // Rewrites the name on every sale row of the customer, including a customer with no rows,
    // which changes nothing.
    db.run(QStringLiteral("update 水票销售明细 set 客户名称=:name where 客户编号=:id"),
           {{QStringLiteral("name"), name}, {QStringLiteral("id"), customerId}});
}

} // namespace ts::tickets
