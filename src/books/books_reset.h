#pragma once

namespace ts {

class Db;

// The shared books emptied by the data initialisation.
// Each runs inside the caller's transaction (it throws when none is open).
namespace booksReset {

// 业务数据: the stock on hand and the money ledger.
void businessData(Db& db);

} // namespace booksReset
} // namespace ts
