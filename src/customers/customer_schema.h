#pragma once

#include "storage/schema.h"

#include <QString>

namespace ts {

// A customer some of whose running totals are null: what the login repairs.
QString customerNullTotalsCondition();

// The customers with their types, districts and special prices, and the
// index the customer searches use.
SchemaPart customersSchemaPart();

} // namespace ts
