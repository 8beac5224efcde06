#include "session/session_schema.h"

#include "storage/passwords.h"
#include "storage/schema_version.h"

namespace ts {

QString fullRights()
{
    return QString(31, QLatin1Char('1'));
}

SchemaPart sessionSchemaPart()
{
    using namespace schema;
    SchemaPart p;
    p.folder = QStringLiteral("session");
    p.tables = {
        table("登陆", {
            counter("id"),
            text("用户"),
            // Wide enough for an Argon2 hash string, not just a typed password.
            text("密码", 255),
            text("权限"),
            text("right1"),
            text("right2"),
            text("right3"),
            text("right4"),
            text("right5"),
            text("right6"),
            text("right7"),
            text("right8"),
            text("right9"),
        }),
        table("串口编号", {
            integer("编号"),
        }),
        table("来电路数", {
            text("路数"),
        }),
        table("录音设备", {
            text("录音设备"),
            integer("路数"),
        }),
    };
    p.indexes = {
        uniqueIndex("ux_operators", "登陆", "用户"),
        index("ix_login_user", "登陆", "用户"),
    };
    // The device tables are only ever read and updated, never inserted into,
    // so each needs its one row from the start: no caller-ID box and no
    // recording box until the operator chooses one at login.
    p.seed = [](Db& db) {
        db.exec(QStringLiteral("insert into 串口编号 (编号) values (0)"));
        db.exec(QStringLiteral("insert into 来电路数 (路数) values ('MODEM')"));
        db.exec(QStringLiteral("insert into 录音设备 (录音设备, 路数) values ('', 1)"));
        Binds admin{{QStringLiteral("u"), QStringLiteral("admin")},
                    {QStringLiteral("p"), hashPassword(kInitialAdminPassword)},
                    {QStringLiteral("r"), fullRights()}};
        db.exec(QStringLiteral("insert into 登陆 (用户, 密码, 权限, right1, right2, right3, right4, right5, right6, "
                               "right7, right8, right9) values (:u, :p, '', :r, :r, :r, :r, :r, :r, :r, :r, :r)"),
                admin);
    };
    p.steps = {
        {1,
         [](Db& db, QStringList* skipped) {
             createUniqueIndex(db, uniqueIndex("ux_operators", "登陆", "用户"), skipped);
             createIndex(db, index("ix_login_user", "登陆", "用户"));
         }},
    };
    return p;
}

} // namespace ts
