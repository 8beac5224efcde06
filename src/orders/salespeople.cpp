/*
 * Keeps the salesperson names in 业务员表. add and rename refuse a blank name before any database
 * work. Inside db_.write they call db_.serialise(kNameLock) before checking for a duplicate and
 * writing, and they report a refusal through Outcome with one of the messages below.
 */
#include "orders/salespeople.h"

#include "storage/db.h"

namespace ts {

namespace {

const QString kEmptyName = QStringLiteral("请输入业务员姓名！！");
const QString kDuplicate = QStringLiteral("已有重复的业务员姓名！！");
const QString kGone = QStringLiteral("该业务员已经不存在！！");

} // namespace

Rows Salespeople::list()
{
    return db_.select(QStringLiteral("select 姓名 from 业务员表 order by 姓名"));
}

QStringList Salespeople::names()
{
    // The names come from list(), so they are sorted the same way.
    return list().texts(QStringLiteral("姓名"));
}

bool Salespeople::exists(const QString& name)
{
    // A name exists when the lookup returns a non-null value.
    return !db_.scalar(QStringLiteral("select 姓名 from 业务员表 where 姓名=:name"), {{QStringLiteral("name"), name}})
                .isNull();
}

Outcome Salespeople::add(const QString& name)
{
    if (name.trimmed().isEmpty())
        return Outcome::refused(kEmptyName);
    return db_.write([&] {
        db_.serialise(kNameLock);
        if (exists(name))
            return Outcome::refused(kDuplicate);
        db_.run(QStringLiteral("insert into 业务员表 (姓名) values (:name)"), {{QStringLiteral("name"), name}});
        return Outcome::done();
    });
}

Outcome Salespeople::rename(const QString& originalName, const QString& name)
{
    if (name.trimmed().isEmpty())
        return Outcome::refused(kEmptyName);
    return db_.write([&] {
        db_.serialise(kNameLock);
        // Keeping the same name skips the duplicate check, which would otherwise find the original
        // row itself.
        if (name != originalName && exists(name))
            return Outcome::refused(kDuplicate);
        // Zero rows changed means the original name is no longer there.
        if (db_.run(QStringLiteral("update 业务员表 set 姓名=:name where 姓名=:original"),
                    {{QStringLiteral("name"), name}, {QStringLiteral("original"), originalName}})
            == 0)
            return Outcome::refused(kGone);
        return Outcome::done();
    });
}

Outcome Salespeople::remove(const QString& name)
{
    // Deletes every row with the name and reports done whether or not one existed.
    db_.run(QStringLiteral("delete from 业务员表 where 姓名=:name"), {{QStringLiteral("name"), name}});
    return Outcome::done();
}

} // namespace ts
