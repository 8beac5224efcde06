#include "sms/sms_schema.h"

#include "storage/schema_version.h"

namespace ts {

SchemaPart smsSchemaPart()
{
    using namespace schema;
    SchemaPart p;
    p.folder = QStringLiteral("sms");
    p.tables = {
        table("短信帐户", {
            text("用户名"),
            text("密码"),
            text("短信尾", 255),
            text("网关"),
        }),
        table("fasongneirong", {
            counter("zdid"),
            memo("neirong"),
            text("shouji"),
            text("xingming"),
            text("fssj"),
            yesNo("fasongwanbi"),
            text("zt", 255),
            text("ygid"),
        }),
    };
    p.indexes = {
        index("ix_sms_sent", "fasongneirong", "fasongwanbi"),
    };
    p.steps = {
        {1,
         [](Db& db, QStringList*) {
             defaultYesNoToFalse(db, QStringLiteral("fasongneirong"), {QStringLiteral("fasongwanbi")});
             createIndex(db, index("ix_sms_sent", "fasongneirong", "fasongwanbi"));
         }},
    };
    return p;
}

} // namespace ts
