/*
 * Clears chosen groups of stored data after checking a typed access code. The two code checks
 * differ only in wording: one is for the clear button and one for entering the second tab. run
 * repeats the check itself, so calling it directly cannot skip the code. All ticked groups are
 * cleared inside one db_.write, group by group.
 */
#include "app/data_initialisation.h"

#include "books/books_reset.h"
#include "books/order_events.h"
#include "buckets/bucket_reset.h"
#include "calls/call_reset.h"
#include "customers/customer_reset.h"
#include "money/money_reset.h"
#include "orders/order_reset.h"
#include "prepaid/prepaid_reset.h"
#include "stock/stock_reset.h"
#include "storage/db.h"

namespace ts {

QString DataInitialisation::accessCode()
{
    return QStringLiteral("540216");
}

Outcome DataInitialisation::checkCode(const QString& typed)
{
    return typed == accessCode() ? Outcome::done() : Outcome::refused(QStringLiteral("初始化密码错误！！"));
}

Outcome DataInitialisation::checkCodeForEntry(const QString& typed)
{
    return typed == accessCode() ? Outcome::done() : Outcome::refused(QStringLiteral("请先正确填写初始化密码！！"));
}

QString DataInitialisation::questionText()
{
    return QStringLiteral("确实要进行数据初始化吗？如果进行的话，所有数据将恢复到原始状态");
}

QString DataInitialisation::doneText()
{
    return QStringLiteral("数据初始化完毕,请关闭程序再打开程序！！");
}

Outcome DataInitialisation::run(const QString& typedCode, const Groups& groups)
{
    // Checked again here, so a wrong code is refused even when the caller never called checkCode
    // first.
    if (Outcome code = checkCode(typedCode); !code)
        return code;
    // With nothing ticked, no write is opened at all.
    if (!groups.any())
        return Outcome::done();
    return db_.write([&] {
        if (groups.customers)
            customerReset::customerData(db_);
        if (groups.products) {
            stockReset::productData(db_);
            // A group's reset spans several modules because customer tables hold product, order
            // and business data too; leaving one call out would leave stale rows behind in that
            // module.
            customerReset::productData(db_);
        }
        if (groups.orders) {
            orderReset::orderData(db_);
            customerReset::orderData(db_);
            prepaidReset::orderData(db_);
            // The order board lists none of the lines any more.
            OrderEvents::announce(db_);
        }
        if (groups.business) {
            prepaidReset::businessData(db_);
            stockReset::businessData(db_);
            booksReset::businessData(db_);
            bucketReset::businessData(db_);
            moneyReset::businessData(db_);
            callReset::businessData(db_);
            customerReset::businessData(db_);
        }
        return Outcome::done();
    });
}

} // namespace ts
