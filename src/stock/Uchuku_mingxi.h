/*
 * Declares the outgoing movement list, which adds only an Out-direction constructor.
 */
#pragma once

#include "stock/Uruku_mingxi.h"

namespace ts {

// "出库明细查询"
class Tchuku_mingxi : public StockMovementListForm {
    Q_OBJECT
public:
    explicit Tchuku_mingxi(QWidget* parent = nullptr);
};

} // namespace ts
