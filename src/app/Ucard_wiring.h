#pragma once

namespace ts {

class Tmain;

// The ticket queries and the water-card forms: their forms in the registry,
// the main-window entries that open them, and the customer list's picking
// modes that hand them a customer.
void wireCardForms(Tmain& main);

} // namespace ts
