#pragma once

#include "storage/schema.h"

namespace ts {

// Order lines and the basket, the delivery workers and salespeople, and the
// order settings.
SchemaPart ordersSchemaPart();

} // namespace ts
