#pragma once

namespace ts {

class Db;

// The call tables emptied by the data initialisation.
// Each runs inside the caller's transaction (it throws when none is open).
namespace callReset {

// 业务数据: the call history.
void businessData(Db& db);

} // namespace callReset
} // namespace ts
