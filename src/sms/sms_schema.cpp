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
            text("lingqu"),
            text("lingquzhe"),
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
        // A station takes a message before it sends it (when, and which
        // station), so that two stations never send one message twice and
        // a message a station died holding is taken again later.
        {14,
         [](Db& db, QStringList*) {
             addColumn(db, QStringLiteral("fasongneirong"), text("lingqu"));
             addColumn(db, QStringLiteral("fasongneirong"), text("lingquzhe"));
         }},
    };
    return p;
}

} // namespace ts
