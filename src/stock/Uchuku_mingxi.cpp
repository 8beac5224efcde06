/*
 * The movement list form in the Out direction, with its object name and title.
 */
#include "stock/Uchuku_mingxi.h"

namespace ts {

Tchuku_mingxi::Tchuku_mingxi(QWidget* parent) : StockMovementListForm(StockDirection::Out, parent)
{
    setObjectName(QStringLiteral("Tchuku_mingxi"));
    setWindowTitle(QStringLiteral("出库明细查询"));
}

} // namespace ts
