#pragma once

namespace ts {

class Tmain;

// The reminder windows and their entries, and the work of the main window's
// reminder timers.
void wireReminderForms(Tmain& main);

} // namespace ts
