#pragma once

namespace ts {

class Tmain;

// Advance payments and points: the payment form behind the customer list's
// "预交货款", the redemption form and the two journals.
void wireCustomerMoneyForms(Tmain& main);

} // namespace ts
