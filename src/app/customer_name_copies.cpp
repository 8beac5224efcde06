/*
 * Pairs what customerNameCopies() returns for order lines, buckets and prepaid tickets with the
 * matching renameCustomer function. The list is built once, on the first call, and the same object
 * is returned afterwards.
 */
#include "buckets/customer_names.h"
#include "customers/customer_records.h"
#include "orders/order_lines.h"
#include "prepaid/tickets.h"

namespace ts {

const QList<CustomerNameOwner>& customerNameOwners()
{
    static const QList<CustomerNameOwner> owners{
        {orderLines::customerNameCopies(), &orderLines::renameCustomer},
        {buckets::customerNameCopies(), &buckets::renameCustomer},
        {tickets::customerNameCopies(), &tickets::renameCustomer},
    };
    return owners;
}

} // namespace ts
