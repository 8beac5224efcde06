#pragma once

namespace ts {

class Tmain;

// Water dispensers lent, returned and cleaned, and their journals.
void wireDispenserForms(Tmain& main);

} // namespace ts
