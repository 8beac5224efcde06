#include "customers/customer_schema.h"

#include "customers/customer_search_index.h"
#include "storage/schema_version.h"

namespace ts {

namespace {

// The login repairs look for customers with a null total on every login; a
// partial index holds exactly those rows, so the look costs nothing when
// there are none.
IndexDef nullTotalsIndex(const QString& condition)
{
    IndexDef i = schema::index("ix_kehu_null_totals", "客户资料", "Id");
    i.where = condition;
    return i;
}

} // namespace

QString customerNullTotalsCondition()
{
    return QStringLiteral("订水总数量 is null or 订水总次数 is null or 订水总金额 is null or 预付款剩余 is null or 积分 is null");
}

SchemaPart customersSchemaPart()
{
    using namespace schema;
    SchemaPart p;
    p.folder = QStringLiteral("customers");
    p.tables = {
        table("客户资料", {
            counter("Id"),
            text("客户类型"),
            text("客户地区"),
            text("联系电话", 255),
            text("客户姓名"),
            text("客户单位"),
            text("身份证号"),
            text("生日"),
            text("联系地址", 255),
            text("小区域"),
            dateTime("最后订水时间"),
            text("手工编码"),
            text("备用1"),
            integer("洗机频率"),
            dateTime("最后洗机时间"),
            dateTime("下次洗机时间"),
            integer("订水总数量"),
            currency("订水总金额"),
            integer("订水总次数"),
            text("业务员"),
            currency("提成"),
            currency("预付款剩余"),
            currency("积分"),
        }),
        table("客户类型", {
            text("客户类型"),
            currency("提成"),
        }),
        table("区域", {
            text("区域"),
        }),
        table("小区域", {
            text("区域"),
            text("小区域"),
        }),
        table("特价表", {
            counter("ID"),
            integer("客户编号"),
            text("客户名称"),
            text("产品名称"),
            currency("特价"),
        }),
        // Nothing reads it; it exists so that clearing product data finds it.
        table("优惠单价", {
            counter("id"),
            text("产品名称"),
            currency("单价"),
        }),
    };
    p.indexes = {
        // Incoming calls and the order forms find customers by any of these.
        index("ix_kehu_phone", "客户资料", "联系电话"),
        index("ix_kehu_name", "客户资料", "客户姓名"),
        index("ix_kehu_address", "客户资料", "联系地址"),
        index("ix_kehu_code", "客户资料", "手工编码"),
        index("ix_kehu_district", "客户资料", "客户地区"),
        // The reminders: dispensers due for cleaning by their date, and the
        // overdue list read in its own order, so that its first page is the
        // first matching rows of the index, not a sort of every customer.
        index("ix_kehu_cleaning", "客户资料", "下次洗机时间"),
        index("ix_kehu_overdue", "客户资料", "客户地区, 小区域, 最后订水时间, id"),
        nullTotalsIndex(customerNullTotalsCondition()),
        index("ix_special_customer", "特价表", "客户编号"),
        uniqueIndex("ux_customer_types", "客户类型", "客户类型"),
        uniqueIndex("ux_districts", "区域", "区域"),
        uniqueIndex("ux_sub_districts", "小区域", "区域, 小区域"),
        uniqueIndex("ux_special_prices", "特价表", "客户编号, 产品名称"),
    };
    p.otherObjects = {QStringLiteral("kehu_fts"), QStringLiteral("客户短词"), QStringLiteral("短词位置")};
    p.createObjects = [](Db& db) {
        createSearchIndexes(db);
        createShortTermIndex(db);
    };
    p.steps = {
        {1,
         [](Db& db, QStringList* skipped) {
             for (const IndexDef& u : {uniqueIndex("ux_customer_types", "客户类型", "客户类型"),
                                       uniqueIndex("ux_districts", "区域", "区域"),
                                       uniqueIndex("ux_sub_districts", "小区域", "区域, 小区域"),
                                       uniqueIndex("ux_special_prices", "特价表", "客户编号, 产品名称")})
                 createUniqueIndex(db, u, skipped);
             for (const IndexDef& i : {index("ix_kehu_phone", "客户资料", "联系电话"),
                                       index("ix_kehu_name", "客户资料", "客户姓名"),
                                       index("ix_kehu_address", "客户资料", "联系地址"),
                                       index("ix_kehu_code", "客户资料", "手工编码"),
                                       index("ix_kehu_district", "客户资料", "客户地区"),
                                       index("ix_special_customer", "特价表", "客户编号")})
                 createIndex(db, i);
             createIndex(db, nullTotalsIndex(QStringLiteral("订水总数量 is null or 订水总次数 is null or 订水总金额 is null "
                                                            "or 预付款剩余 is null or 积分 is null")));
         }},
        // Customer searches that find a typed text anywhere in the value.
        {2,
         [](Db& db, QStringList*) {
             createSearchIndexes(db, {{QStringLiteral("客户姓名"), QStringLiteral("name")},
                                      {QStringLiteral("联系电话"), QStringLiteral("phone")},
                                      {QStringLiteral("手工编码"), QStringLiteral("code")},
                                      {QStringLiteral("联系地址"), QStringLiteral("address")}});
         }},
        // Two-character names and addresses found from an index of their own.
        {8, [](Db& db, QStringList*) { createShortTermIndex(db); }},
        // The reminders' lists.
        {18,
         [](Db& db, QStringList*) {
             createIndex(db, index("ix_kehu_cleaning", "客户资料", "下次洗机时间"));
             createIndex(db, index("ix_kehu_overdue", "客户资料", "客户地区, 小区域, 最后订水时间, id"));
         }},
    };
    return p;
}

} // namespace ts
