#pragma once

namespace ts {

class Db;

// The customer tables emptied by the data initialisation, one function per
// group of data it clears. Each runs inside the caller's transaction (it
// throws when none is open), so the groups a station clears at once are
// cleared together or not at all.
namespace customerReset {

// 客户数据: every customer, district and sub-area. The next new customer is
// number 1 again, and the search tables kept beside the customers are
// empty with them.
void customerData(Db& db);
// 商品数据: the discount prices 优惠单价 that go with the products.
void productData(Db& db);
// 订水数据: the customers stay; their order count, amount and total, their
// prepayment and points are 0 and they have no last order date.
void orderData(Db& db);
// 业务数据: the special prices 特价表.
void businessData(Db& db);

} // namespace customerReset
} // namespace ts
