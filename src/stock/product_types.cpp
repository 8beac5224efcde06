/*
 * Reads, adds and deletes rows of 商品类型, refusing duplicates and the two reserved names; add and
 * remove each run as one Db::write.
 */
#include "stock/product_types.h"

#include "stock/row_key.h"

namespace ts {

bool ProductTypes::isReserved(const QString& type)
{
    // Exact match: a name with extra spaces is not treated as reserved.
    return type == QStringLiteral("水") || type == QStringLiteral("饮水机");
}

Rows ProductTypes::list()
{
    return db_.select(QStringLiteral("select %1 as rk, 类型 from 商品类型 order by %2")
                        .arg(RowKey::select(db_), RowKey::order(db_)));
}

Outcome ProductTypes::add(const QString& type)
{
    if (type.isEmpty())
        return Outcome::refused(QStringLiteral("请输入添加的商品类型"));
    return db_.write([&] {
        // Taken before the duplicate select, so two stations adding the same type cannot both pass
        // it.
        db_.serialise(kLock);
        const Binds b{{QStringLiteral("type"), type}};
        if (!db_.select(QStringLiteral("select 类型 from 商品类型 where 类型=:type"), b).isEmpty())
            return Outcome::refused(QStringLiteral("已有重复的类型！！"));
        db_.run(QStringLiteral("insert into 商品类型 (类型) values (:type)"), b);
        return Outcome::done();
    });
}

Outcome ProductTypes::checkRemovable(const QString& type)
{
    if (isReserved(type))
        return Outcome::refused(type + QStringLiteral("为保留关键字，不能删除"));
    return Outcome::done();
}

Outcome ProductTypes::remove(const QString& key)
{
    return db_.write([&] {
        const Binds b{{QStringLiteral("rk"), key}};
        const QVariant type = db_.scalar(QStringLiteral("select 类型 from 商品类型 where %1").arg(RowKey::match(db_)), b);
        // A key with no row counts as done, so deleting the same row twice is not an error.
        if (type.isNull())
            return Outcome::done();
        // Checked again on the stored name, because the key, not the name the window showed,
        // decides which row goes.
        if (Outcome c = checkRemovable(type.toString()); !c)
            return c;
        db_.run(QStringLiteral("delete from 商品类型 where %1").arg(RowKey::match(db_)), b);
        return Outcome::done();
    });
}

} // namespace ts
