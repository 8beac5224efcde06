#pragma once

#include "storage/schema.h"

namespace ts {

// Receipts, IOU repayments, income and expense categories, the day's and
// the month's closing.
SchemaPart moneySchemaPart();

} // namespace ts
