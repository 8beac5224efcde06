#include "reminders/reminder_schema.h"

#include "storage/schema_version.h"

namespace ts {

SchemaPart remindersSchemaPart()
{
    using namespace schema;
    SchemaPart p;
    p.folder = QStringLiteral("reminders");
    p.tables = {
        table("未订水提醒天数", {
            integer("超时天数"),
            yesNo("包含未订水"),
        }),
        table("预约设置", {
            integer("提前分钟"),
            integer("间隔分钟"),
        }),
        table("饮水机清洗提醒", {
            integer("天数"),
        }),
    };
    // Settings tables are only ever read and updated, never inserted into,
    // so each needs its one row from the start.
    p.seed = [](Db& db) {
        db.exec(QStringLiteral("insert into 未订水提醒天数 (超时天数, 包含未订水) values (0, :off)"),
                {{QStringLiteral("off"), false}});
        db.exec(QStringLiteral("insert into 预约设置 (提前分钟, 间隔分钟) values (0, 10)"));
        db.exec(QStringLiteral("insert into 饮水机清洗提醒 (天数) values (0)"));
    };
    p.steps = {
        {1,
         [](Db& db, QStringList*) {
             defaultYesNoToFalse(db, QStringLiteral("未订水提醒天数"), {QStringLiteral("包含未订水")});
         }},
    };
    return p;
}

} // namespace ts
