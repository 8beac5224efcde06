#pragma once

namespace ts {

class Db;

// The stock tables emptied by the data initialisation, one function per group
// of data it clears.
// Each runs inside the caller's transaction (it throws when none is open).
namespace stockReset {

// 商品数据: the product list.
void productData(Db& db);
// 业务数据: the receipts and issues of goods and the baskets they are typed into.
void businessData(Db& db);

} // namespace stockReset
} // namespace ts
