#pragma once

namespace ts {

class Db;

// The order tables emptied by the data initialisation.
// Each runs inside the caller's transaction (it throws when none is open).
namespace orderReset {

// 订水数据: every order line and every basket of an order being typed.
void orderData(Db& db);

} // namespace orderReset
} // namespace ts
