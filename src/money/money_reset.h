#pragma once

namespace ts {

class Db;

// The money tables emptied by the data initialisation. The month-end
// results and the income and expense categories stay.
// Each runs inside the caller's transaction (it throws when none is open).
namespace moneyReset {

// 业务数据: the IOU repayments and the daily checkouts.
void businessData(Db& db);

} // namespace moneyReset
} // namespace ts
