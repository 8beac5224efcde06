#pragma once

namespace ts {

class Tmain;

// The money forms: registered with the form registry and hooked to the
// main window's board entries that open them.
void wireMoneyForms(Tmain& main);

} // namespace ts
