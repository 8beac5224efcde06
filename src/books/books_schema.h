#pragma once

#include "storage/schema.h"

namespace ts {

// The books that several subsystems write through this folder: the money
// ledger and the stock totals.
SchemaPart booksSchemaPart();

} // namespace ts
