#pragma once

namespace ts {

class Tmain;

// Products, product types, warehouses, suppliers and the stock movements:
// their forms in the registry and the 基本数据 and 库存管理 entries that
// open them.
void wireStockForms(Tmain& main);

} // namespace ts
