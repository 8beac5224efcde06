/*
 * Keeps the customer type table with its commission rates, and the region and sub-area tables, and
 * copies each type's rate onto the customers of that type. Each add checks its input first. It
 * then opens one db_ write, takes a named serialise lock, looks for a duplicate and inserts, so
 * another station cannot add the same key between the check and the insert. Listings and removals
 * are single statements run outside any write block.
 */
#include "customers/customer_setup.h"

#include "customers/customer_accounts.h"
#include "storage/db.h"
#include "storage/money.h"
#include "storage/typed_input.h"

namespace ts {

void CustomerTypes::fillEmptyCommissions()
{
    // Null rates become 0, so that after this runs every type has a number as its rate.
    db_.run(QStringLiteral("update 客户类型 set 提成=0 where 提成 is null"));
}

Rows CustomerTypes::list()
{
    return db_.select(QStringLiteral("select 客户类型,提成 from 客户类型"));
}

Outcome CustomerTypes::add(const QString& type, const QString& commission)
{
    // Only a name that is blank after trimming is refused; the type is stored as given,
    // surrounding spaces included.
    if (type.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("请输入添加的客户类型"));
    // A blank rate leaves m at Money's default, and that default is what gets stored.
    Money m;
    if (!commission.trimmed().isEmpty()) {
        // A given rate must parse as an amount that is not negative and not above Money::limit();
        // otherwise the refusal carries the listed message.
        const Typed<Money> typedRate = typed::amount(
            commission, {QStringLiteral("提成"), typed::Sign::NotNegative, Money::limit(), QStringLiteral("提成必须是数字！！")});
        if (!typedRate)
            return typedRate.refusal();
        m = *typedRate;
    }
    return db_.write([&] {
        // The lock is taken before the duplicate check, so the check and the insert run as one
        // step against other adders of types.
        db_.serialise(customers::kTypeLock);
        if (!db_.scalar(QStringLiteral("select 客户类型 from 客户类型 where 客户类型=:type"),
                        {{QStringLiteral("type"), type}})
                 .isNull())
            return Outcome::refused(QStringLiteral("已有重复的客户类型！！"));
        db_.run(QStringLiteral("insert into 客户类型 (客户类型,提成) values (:type,:commission)"),
                {{QStringLiteral("type"), type}, {QStringLiteral("commission"), m.toVariant()}});
        return Outcome::done();
    });
}

void CustomerTypes::remove(const QString& type)
{
    db_.run(QStringLiteral("delete from 客户类型 where 客户类型=:type"), {{QStringLiteral("type"), type}});
}

Outcome CustomerTypes::applyToCustomers()
{
    // One statement instead of one per type: every customer of a listed
    // type takes its type's rate; customers of no listed type keep theirs.
    db_.write([&] {
        // When a type has a null rate, coalesce gives 0, and max picks a single value when a type
        // name appears twice. Without the where clause, a customer of an unknown type would meet
        // an empty subquery, whose max is null, and would be set to 0.
        db_.run(QStringLiteral("update 客户资料 set 提成=(select coalesce(max(t.提成),0) from 客户类型 t where t.客户类型=客户资料.客户类型) "
                               "where 客户类型 in (select 客户类型 from 客户类型)"));
    });
    // Reports success whatever number of customers the update changed.
    return Outcome::done(QStringLiteral("全部修改完毕"));
}

Rows Regions::regions()
{
    return db_.select(QStringLiteral("select 区域 from 区域"));
}

Rows Regions::subAreas()
{
    return db_.select(QStringLiteral("select 区域,小区域 from 小区域"));
}

Outcome Regions::addRegion(const QString& region)
{
    if (region.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("请输入添加的区域信息"));
    return db_.write([&] {
        // The same lock, check and insert pattern as for types, keyed on the region name alone.
        db_.serialise(customers::kRegionLock);
        if (!db_.scalar(QStringLiteral("select 区域 from 区域 where 区域=:region"), {{QStringLiteral("region"), region}})
                 .isNull())
            return Outcome::refused(QStringLiteral("已有重复的区域设置！！"));
        db_.run(QStringLiteral("insert into 区域 (区域) values (:region)"), {{QStringLiteral("region"), region}});
        return Outcome::done();
    });
}

Outcome Regions::addSubArea(const QString& region, const QString& subArea)
{
    if (subArea.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("请输入添加的小区域信息"));
    // The sub-area is checked before the region, so a form with both blank names the sub-area
    // first.
    if (region.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("请选择大区域信息"));
    // One set of binds serves both the duplicate check and the insert, so the two always use the
    // same pair.
    const Binds b{{QStringLiteral("region"), region}, {QStringLiteral("sub"), subArea}};
    return db_.write([&] {
        db_.serialise(customers::kSubAreaLock);
        // Duplicates are judged per pair: the same sub-area name under another region is accepted.
        if (!db_.scalar(QStringLiteral("select 小区域 from 小区域 where 区域=:region and 小区域=:sub"), b).isNull())
            return Outcome::refused(QStringLiteral("已有重复的小区域设置！！"));
        db_.run(QStringLiteral("insert into 小区域 (区域,小区域) values (:region,:sub)"), b);
        return Outcome::done();
    });
}

void Regions::removeRegion(const QString& region)
{
    db_.run(QStringLiteral("delete from 区域 where 区域=:region"), {{QStringLiteral("region"), region}});
}

void Regions::removeSubArea(const QString& region, const QString& subArea)
{
    db_.run(QStringLiteral("delete from 小区域 where 区域=:region and 小区域=:sub"),
             {{QStringLiteral("region"), region}, {QStringLiteral("sub"), subArea}});
}

} // namespace ts
