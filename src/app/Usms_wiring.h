#pragma once

namespace ts {

class Tmain;

// The SMS windows and their entries, and the main window's SMS timer, which
// hands the station's queued messages to its gateway once a second.
void wireSmsForms(Tmain& main);

} // namespace ts
