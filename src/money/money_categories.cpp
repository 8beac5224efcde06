/*
 * Keeps the income and expense category names, each in a table whose one column shares its name.
 * add and rename trim the typed name and, inside db_.write, call checkNew. checkNew takes kLock
 * before looking for a duplicate, so two stations cannot both pass the check for the same name.
 * pick chooses each statement by the object's kind.
 */
#include "money/money_categories.h"

#include "storage/db.h"

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Each statement is written out for both tables, so that every write names
// its table where a reader of the source sees it.
QString pick(MoneyCategories::Kind kind, const char* income, const char* expense)
{
    return str(kind == MoneyCategories::Kind::Income ? income : expense);
}

QString insertSql(MoneyCategories::Kind kind)
{
    return pick(kind, "insert into 收入类别 (收入类别) values (:name)", "insert into 支出类别 (支出类别) values (:name)");
}

} // namespace

QStringList MoneyCategories::initialNames(Kind kind)
{
    if (kind == Kind::Income)
        return {str("其他收入")};
    return {str("水电费支出"), str("电话费支出"), str("房租支出"), str("运费支出"), str("成本支出"),
            str("送水工工资支出"), str("接话员工资支出"), str("招待费支出"), str("工商税务支出"), str("退桶支出")};
}

// Any existing row stops the seeding. Otherwise the names are inserted in list order, with no
// check for duplicates.
void MoneyCategories::seedWhenEmpty(Db& db, Kind kind, const QStringList& names)
{
    const MoneyCategories c(db, kind);
    if (!db.select(QStringLiteral("select 1 from %1 limit 1").arg(c.table())).isEmpty())
        return;
    for (const QString& name : names)
        db.run(insertSql(kind), {{QStringLiteral("name"), name}});
}

QString MoneyCategories::tableOf(Kind kind)
{
    return kind == Kind::Income ? str("收入类别") : str("支出类别");
}

QStringList MoneyCategories::names()
{
    // %1 stands for the column, the alias and the table alike. Null names are left out.
    return db_.select(QStringLiteral("select %1 as name from %1 where %1 is not null order by %1").arg(table())).texts(0);
}

QString MoneyCategories::emptyText()
{
    return str("请填写类别名称！！");
}

QString MoneyCategories::tooLongText()
{
    return str("类别名称最多%1个字！！").arg(kLongest);
}

QString MoneyCategories::duplicateText()
{
    return str("该类别已经存在！！");
}

QString MoneyCategories::goneText()
{
    return str("该类别已经被其他电脑删除，请重新打开！！");
}

// The tests run in this order: empty, too long, then duplicate. Only the duplicate test takes the
// lock, so this must run inside a write. For example, a 51-character name is refused without
// locking.
Outcome MoneyCategories::checkNew(const QString& name)
{
    if (name.isEmpty())
        return Outcome::refused(emptyText());
    if (name.size() > kLongest)
        return Outcome::refused(tooLongText());
    db_.serialise(kLock);
    if (!db_.select(QStringLiteral("select 1 from %1 where %1=:name").arg(table()), {{QStringLiteral("name"), name}})
             .isEmpty())
        return Outcome::refused(duplicateText());
    return Outcome::done();
}

Outcome MoneyCategories::add(const QString& typed)
{
    const QString name = typed.trimmed();
    return db_.write([&] {
        if (Outcome o = checkNew(name); !o)
            return o;
        db_.run(insertSql(kind_), {{QStringLiteral("name"), name}});
        return Outcome::done();
    });
}

// Names are compared after trimming, so an unchanged name returns done with no write. A new name
// that already exists is refused as a duplicate. An update that changes no row means `from` was
// deleted elsewhere.
Outcome MoneyCategories::rename(const QString& from, const QString& typed)
{
    const QString to = typed.trimmed();
    if (to == from)
        return Outcome::done();
    return db_.write([&] {
        if (Outcome o = checkNew(to); !o)
            return o;
        if (db_.run(pick(kind_, "update 收入类别 set 收入类别=:to where 收入类别=:from",
                         "update 支出类别 set 支出类别=:to where 支出类别=:from"),
                    {{QStringLiteral("to"), to}, {QStringLiteral("from"), from}})
            == 0)
            return Outcome::refused(goneText());
        return Outcome::done();
    });
}

// Deleting a name that is not stored still returns done.
Outcome MoneyCategories::remove(const QString& name)
{
    return db_.write([&] {
        db_.run(pick(kind_, "delete from 收入类别 where 收入类别=:name", "delete from 支出类别 where 支出类别=:name"),
                {{QStringLiteral("name"), name}});
        return Outcome::done();
    });
}

} // namespace ts
