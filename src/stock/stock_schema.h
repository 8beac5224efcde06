#pragma once

#include "storage/schema.h"

namespace ts {

// Products and their types, warehouses, suppliers and the stock slips.
SchemaPart stockSchemaPart();

} // namespace ts
