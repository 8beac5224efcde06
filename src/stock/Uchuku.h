#pragma once

#include "stock/Uruku.h"

namespace ts {

// "产品出库": goods out of a warehouse, never more than it holds.
class Tchuku : public StockDocumentForm {
    Q_OBJECT
public:
    explicit Tchuku(QWidget* parent = nullptr);
};

} // namespace ts
