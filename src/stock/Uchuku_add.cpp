/*
 * A stock line form in the Out direction, whose goods grid lists the stock StockMovements reports
 * for the warehouse prepare() last set.
 */
#include "stock/Uchuku_add.h"

#include "session/app_context.h"

namespace ts {

Tchuku_add::Tchuku_add(QWidget* parent) : StockLineForm(StockDirection::Out, parent)
{
    setObjectName(QStringLiteral("Tchuku_add"));
    setWindowTitle(QStringLiteral("出库物品添加"));
}

Rows Tchuku_add::goods()
{
    return StockMovements(appDb(), {}).stockIn(warehouse_);
}

} // namespace ts
