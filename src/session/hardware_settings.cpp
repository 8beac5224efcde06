/*
 * Writes the login window's device choices into their single-row tables; each function first
 * insists on an open transaction, then updates every row of its table with no condition.
 */
#include "session/hardware_settings.h"

#include "storage/db.h"

namespace ts::hardwareSettings {

void saveCallerIdBox(Db& db, int port, const QString& boxType)
{
    db.requireTransaction("hardwareSettings::saveCallerIdBox");
    db.run(QStringLiteral("update 串口编号 set 编号=:n"), {{QStringLiteral("n"), port}});
    db.run(QStringLiteral("update 来电路数 set 路数=:n"), {{QStringLiteral("n"), boxType}});
}

void clearCallerIdBox(Db& db)
{
    db.requireTransaction("hardwareSettings::clearCallerIdBox");
    // Only the port goes to 0; the stored box type in 来电路数 stays for the next choice.
    db.run(QStringLiteral("update 串口编号 set 编号=0"));
}

void saveRecordingBox(Db& db, const QString& model, int channels)
{
    db.requireTransaction("hardwareSettings::saveRecordingBox");
    // Model and channels go in one statement, so the row never holds one without the other.
    db.run(QStringLiteral("update 录音设备 set 录音设备=:m,路数=:n"), {{QStringLiteral("m"), model}, {QStringLiteral("n"), channels}});
}

void clearRecordingBox(Db& db)
{
    db.requireTransaction("hardwareSettings::clearRecordingBox");
    db.run(QStringLiteral("update 录音设备 set 录音设备=:m"), {{QStringLiteral("m"), QString()}});
}

} // namespace ts::hardwareSettings
