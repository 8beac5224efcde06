/*
 * Describes the calls schema part: the call history table, its two lookup indexes, and a step
 * numbered 1 that creates the same indexes on an existing database.
 */
#include "calls/call_schema.h"

#include "storage/schema_version.h"

namespace ts {

SchemaPart callsSchemaPart()
{
    using namespace schema;
    SchemaPart p;
    p.folder = QStringLiteral("calls");
    p.tables = {
        table("来电历史记录表", {
            counter("编号"),
            text("电话号码"),
            dateTime("来电时间"),
            text("客户名称"),
            text("客户编号"),  // text on purpose: holds "无" for unknown callers
            text("联系地址", 255),
            text("处理结果"),
            text("订单编号"),
            text("录音文件", 255),
        }),
    };
    p.indexes = {
        index("ix_calls_phone", "来电历史记录表", "电话号码"),
        index("ix_calls_order", "来电历史记录表", "订单编号"),
    };
    // Step 1 repeats the two index definitions, so a name change must be made in both lists.
    p.steps = {
        {1,
         [](Db& db, QStringList*) {
             createIndex(db, index("ix_calls_phone", "来电历史记录表", "电话号码"));
             createIndex(db, index("ix_calls_order", "来电历史记录表", "订单编号"));
         }},
    };
    return p;
}

} // namespace ts
