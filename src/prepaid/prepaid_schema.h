#pragma once

#include "storage/schema.h"

namespace ts {

// Water tickets and water cards, prepayments and points.
SchemaPart prepaidSchemaPart();

} // namespace ts
