#pragma once

#include <QString>

namespace ts {

class Db;

// The caller-ID and recording hardware the last login chose, kept in the
// database (串口编号, 来电路数, 录音设备) so the next login window shows it.
// Written here only, inside the caller's transaction (it throws when none is
// open).
namespace hardwareSettings {

// The serial caller-ID box on `port` of the given type, or none.
void saveCallerIdBox(Db& db, int port, const QString& boxType);
void clearCallerIdBox(Db& db);
// The USB recording box of the model with its channels, or none (the
// channels stay as they were).
void saveRecordingBox(Db& db, const QString& model, int channels);
void clearRecordingBox(Db& db);

} // namespace hardwareSettings
} // namespace ts
