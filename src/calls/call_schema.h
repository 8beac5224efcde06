#pragma once

#include "storage/schema.h"

namespace ts {

// The log of incoming calls.
SchemaPart callsSchemaPart();

} // namespace ts
