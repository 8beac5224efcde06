#pragma once

namespace ts {

class Db;

// The prepaid tables emptied by the data initialisation, one function per
// group of data it clears. The customers' water-card balances stay.
// Each runs inside the caller's transaction (it throws when none is open).
namespace prepaidReset {

// 订水数据: the water-card sales and the prepayment journal.
void orderData(Db& db);
// 业务数据: the water tickets, their balances, stock, sales, returns and tracking.
void businessData(Db& db);

} // namespace prepaidReset
} // namespace ts
