#pragma once

namespace ts {

class Tmain;

// The batch receipt, the IOU query with its repayment and summary, and the
// two repayment lists: registered with the form registry and hooked to the
// main menu and the board.
void wireIouForms(Tmain& main);

} // namespace ts
