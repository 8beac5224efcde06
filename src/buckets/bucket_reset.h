#pragma once

namespace ts {

class Db;

// The bucket and dispenser tables emptied by the data initialisation.
// Each runs inside the caller's transaction (it throws when none is open).
namespace bucketReset {

// 业务数据: the buckets rented, lent and returned, the empty-bucket stock
// and its journals, and every dispenser sale, loan, return and cleaning.
void businessData(Db& db);

} // namespace bucketReset
} // namespace ts
