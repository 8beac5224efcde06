/*
 * Writes the open row and the journal row of a loan or a rental made from a BucketLoan, and undoes
 * the bucket rows of an order product. Every function calls requireTransaction first, so callers
 * run it inside their own write and its inserts commit or fail with the caller's other changes. A
 * rental also draws its key from the rental journal and books its deposit as a money row, keyed by
 * the order document when there is one and by the rental key otherwise.
 */
#include "buckets/bucket_loans.h"

#include "books/document_numbers.h"
#include "books/ledger.h"
#include "storage/dates.h"
#include "storage/db.h"

namespace ts::bucketLoans {

namespace {

// Binds common to both books. `n` fills 桶数 and, in the open rows, 未还数量 too, so every new loan or
// rental starts with all its buckets out.
Binds bindsOf(const BucketLoan& l)
{
    return {{QStringLiteral("product"), l.product},   {QStringLiteral("customer"), l.customerId},
            {QStringLiteral("n"), l.buckets},         {QStringLiteral("at"), dbDateTime(l.at)},
            {QStringLiteral("doc"), l.document},      {QStringLiteral("name"), l.customerName},
            {QStringLiteral("address"), l.address},   {QStringLiteral("phone"), l.phone},
            {QStringLiteral("district"), l.district}};
}

} // namespace

// The open row is lowered as buckets come back; the 明细 row keeps the original count.
void lend(Db& db, const BucketLoan& l)
{
    db.requireTransaction("bucketLoans::lend");
    const Binds b = bindsOf(l);
    db.run(QStringLiteral("insert into 欠桶 (产品名称,客户编号,桶数,时间,单据编号,客户姓名,联系地址,联系电话,客户地区,"
                          "未还数量) values (:product,:customer,:n,:at,:doc,:name,:address,:phone,:district,:n)"),
           b);
    db.run(QStringLiteral("insert into 欠桶明细表 (产品名称,客户编号,桶数,时间,单据编号,客户姓名,联系地址,联系电话,"
                          "客户地区) values (:product,:customer,:n,:at,:doc,:name,:address,:phone,:district)"),
           b);
}

QString newRentalKey(Db& db)
{
    // Keys are drawn from the journal book, which keeps rows after the open row is deleted.
    return documents::nextKey(db, {QStringLiteral("出租桶明细"), QStringLiteral("租桶编号"), QStringLiteral("租")});
}

QString rent(Db& db, const BucketLoan& l)
{
    db.requireTransaction("bucketLoans::rent");
    // The key is drawn before any insert, so both rows and the money row share it.
    const QString key = newRentalKey(db);
    Binds b = bindsOf(l);
    b.insert(QStringLiteral("deposit"), l.deposit.toVariant());
    b.insert(QStringLiteral("key"), key);
    db.run(QStringLiteral("insert into 出租桶 (客户编号,桶数,未还数量,时间,客户姓名,联系地址,联系电话,客户地区,收取押金,"
                          "产品名称,单据编号,库房名称,租桶编号) values (:customer,:n,:n,:at,:name,:address,:phone,"
                          ":district,:deposit,:product,:doc,:warehouse,:key)"),
           [&] {
               // The warehouse is bound for both rows; removeRental reads it from the journal to
               // put buckets back, and it is empty when nothing left stock.
               Binds open = b;
               open.insert(QStringLiteral("warehouse"), l.warehouse);
               return open;
           }());
    db.run(QStringLiteral("insert into 出租桶明细 (客户编号,桶数,时间,客户姓名,联系地址,联系电话,客户地区,收取押金,"
                          "产品名称,单据编号,库房名称,租桶编号) values (:customer,:n,:at,:name,:address,:phone,:district,"
                          ":deposit,:product,:doc,:warehouse,:key)"),
           [&] {
               Binds journal = b;
               journal.insert(QStringLiteral("warehouse"), l.warehouse);
               return journal;
           }());
    LedgerEntry money;
    money.name = QStringLiteral("租桶押金");
    money.amount = l.deposit;
    money.operatorName = l.operatorName;
    money.day = l.at.date();
    // removeRental finds a non-order deposit by the rental key.
    money.documentKey = l.document.isEmpty() ? key : l.document;
    money.orderLineId = l.orderLineId;
    ledger::record(db, money);
    return key;
}

// Returns false and changes nothing when any bucket of the order has come back; true when there
// was nothing to undo or all four books were cleared.
bool undoOrder(Db& db, const QString& document, const QString& product)
{
    db.requireTransaction("bucketLoans::undoOrder");
    // Without a document nothing can belong to an order, so there is nothing to undo.
    if (document.isEmpty())
        return true;
    const Binds key{{QStringLiteral("doc"), document}, {QStringLiteral("product"), product}};
    // One look at all four books: most orders lent and rented nothing, and
    // a bucket that has come back in part refuses the undo.
    const Rows seen = db.select(
        QStringLiteral("select "
                       "(select count(*) from 欠桶 where 单据编号=:doc and 产品名称=:product) + "
                       "(select count(*) from 欠桶明细表 where 单据编号=:doc and 产品名称=:product) + "
                       "(select count(*) from 出租桶 where 单据编号=:doc and 产品名称=:product) + "
                       "(select count(*) from 出租桶明细 where 单据编号=:doc and 产品名称=:product) as rows_, "
                       "(select count(*) from 欠桶 where 单据编号=:doc and 产品名称=:product "
                       "and coalesce(未还数量,0)<>coalesce(桶数,0)) + "
                       "(select count(*) from 出租桶 where 单据编号=:doc and 产品名称=:product "
                       "and coalesce(未还数量,0)<>coalesce(桶数,0)) as back"),
        key);
    // Column 1 (back) counts open rows whose 未还数量 differs from 桶数; coalesce treats NULL as 0
    // there.
    if (seen.value(0, 1).toLongLong() > 0)
        return false;
    // Column 0 (rows_) is 0: nothing was lent or rented for this order product.
    if (seen.value(0, 0).toLongLong() == 0)
        return true;
    db.run(QStringLiteral("delete from 欠桶 where 单据编号=:doc and 产品名称=:product"), key);
    db.run(QStringLiteral("delete from 欠桶明细表 where 单据编号=:doc and 产品名称=:product"), key);
    db.run(QStringLiteral("delete from 出租桶 where 单据编号=:doc and 产品名称=:product"), key);
    db.run(QStringLiteral("delete from 出租桶明细 where 单据编号=:doc and 产品名称=:product"), key);
    return true;
}

} // namespace ts::bucketLoans
