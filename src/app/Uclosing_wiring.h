#pragma once

namespace ts {

class Tmain;

// The checkout and month-end windows, from the menu "收支管理" and the
// toolbar's "当日结帐".
void wireClosingForms(Tmain& main);

} // namespace ts
