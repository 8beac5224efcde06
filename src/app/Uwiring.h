#pragma once

#include <QString>

namespace ts {

class Tmain;

// Registers every form of the program with the form registry and the main
// window's entries. Each subsystem keeps its own list in a wire…Forms()
// function of its folder; this calls them all.
void wireForms(Tmain& main);

} // namespace ts
