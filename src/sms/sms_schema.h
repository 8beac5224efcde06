#pragma once

#include "storage/schema.h"

namespace ts {

// The SMS gateway account and the messages waiting to be sent.
SchemaPart smsSchemaPart();

} // namespace ts
