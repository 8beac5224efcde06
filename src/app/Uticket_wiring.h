#pragma once

namespace ts {

class Tmain;

// The water-ticket entry forms: registration and printing, sale, take-back,
// balance correction and manual use; their forms in the registry, the
// main-window entries, the order board's and the customer list's pop-up
// entries that open them for a customer, and the customer list as the
// picker of the prepaid forms.
void wireTicketForms(Tmain& main);

} // namespace ts
