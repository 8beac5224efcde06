#pragma once

#include "storage/schema.h"

namespace ts {

// Rented, lent and returned buckets, empty buckets in store, and the water
// dispensers sold, lent and cleaned.
SchemaPart bucketsSchemaPart();

} // namespace ts
