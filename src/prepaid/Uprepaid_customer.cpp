/*
 * Holds the one process-wide PrepaidCustomerHooks in a function-local static; the setter replaces
 * it and the getter reads it.
 */
#include "prepaid/Uprepaid_customer.h"

namespace ts {

namespace {
PrepaidCustomerHooks& hooks()
{
    static PrepaidCustomerHooks h;
    return h;
}
} // namespace

void setPrepaidCustomerHooks(PrepaidCustomerHooks h)
{
    hooks() = std::move(h);
}

const PrepaidCustomerHooks& prepaidCustomerHooks()
{
    return hooks();
}

} // namespace ts
