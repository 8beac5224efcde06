/*
 * Sets up the goods-out document form in the Out direction, with its object name and title.
 */
#include "stock/Uchuku.h"

namespace ts {

Tchuku::Tchuku(QWidget* parent) : StockDocumentForm(StockDirection::Out, parent)
{
    setObjectName(QStringLiteral("Tchuku"));
    setWindowTitle(QStringLiteral("产品出库"));
}

} // namespace ts
