/*
 * Keeps the customer name that bucket and dispenser rows copy in step with the customer.
 * customerNameCopies lists each table and column holding such a copy. renameCustomer rewrites all
 * of them for one customer number inside the caller's transaction.
 */
#include "buckets/customer_names.h"

#include "storage/db.h"

namespace ts::buckets {

QList<QPair<QString, QString>> customerNameCopies()
{
    QList<QPair<QString, QString>> copies;
    // This list and the updates in renameCustomer name the same eleven table and column pairs, so
    // a table added to one must also be added to the other.
    for (const char* table : {"欠桶", "出租桶", "出租桶明细", "还桶", "回收桶", "欠桶明细表", "饮水机归还明细表", "饮水机销售",
                              "饮水机租借表", "饮水机租借明细表"})
        copies.append({QString::fromUtf8(table), QStringLiteral("客户姓名")});
    copies.append({QStringLiteral("饮水机清洗记录表"), QStringLiteral("客户名称")});
    return copies;
}

void renameCustomer(Db& db, qint64 customerId, const QString& name)
{
    db.requireTransaction("buckets::renameCustomer");
    // One bind set serves all eleven updates. Rows are matched by number, so rows with no 客户编号
    // keep their old name.
    const Binds b{{QStringLiteral("name"), name}, {QStringLiteral("id"), customerId}};
    // In the order of the list, so two stations renaming take the rows the
    // same way round.
    db.run(QStringLiteral("update 欠桶 set 客户姓名=:name where 客户编号=:id"), b);
    db.run(QStringLiteral("update 出租桶 set 客户姓名=:name where 客户编号=:id"), b);
    db.run(QStringLiteral("update 出租桶明细 set 客户姓名=:name where 客户编号=:id"), b);
    db.run(QStringLiteral("update 还桶 set 客户姓名=:name where 客户编号=:id"), b);
    db.run(QStringLiteral("update 回收桶 set 客户姓名=:name where 客户编号=:id"), b);
    db.run(QStringLiteral("update 欠桶明细表 set 客户姓名=:name where 客户编号=:id"), b);
    db.run(QStringLiteral("update 饮水机归还明细表 set 客户姓名=:name where 客户编号=:id"), b);
    db.run(QStringLiteral("update 饮水机销售 set 客户姓名=:name where 客户编号=:id"), b);
    db.run(QStringLiteral("update 饮水机租借表 set 客户姓名=:name where 客户编号=:id"), b);
    db.run(QStringLiteral("update 饮水机租借明细表 set 客户姓名=:name where 客户编号=:id"), b);
    db.run(QStringLiteral("update 饮水机清洗记录表 set 客户名称=:name where 客户编号=:id"), b);
}

} // namespace ts::buckets
