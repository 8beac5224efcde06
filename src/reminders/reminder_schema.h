#pragma once

#include "storage/schema.h"

namespace ts {

// When the program reminds of customers who stopped ordering, of booked
// deliveries and of dispensers due for cleaning.
SchemaPart remindersSchemaPart();

} // namespace ts
