#pragma once

#include "printing/printout.h"
#include "stock/stock_movements.h"
#include "storage/rows.h"

namespace ts::printing {

// The slip of a booked receipt or issue: "产品入库单" / "产品出库单" with
// the document's number, days, supplier's number, warehouse, lines and
// totals, on A4.
Printout stockSlip(StockDirection direction, const StockDocument& d, const StockBooking& booking);

// A list of movement rows (入库明细表 / 出库明细表 as read) under its title
// and the period or number it was asked for, with the totals of 数量 and 金额.
Printout movementList(StockDirection direction, const Rows& rows, const QString& subtitle);

} // namespace ts::printing
