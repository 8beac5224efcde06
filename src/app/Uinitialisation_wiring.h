#pragma once

namespace ts {

class Tmain;

// The data-initialisation window and its three entry windows, and the
// menu entry 数据初始化.
void wireInitialisationForms(Tmain& main);

} // namespace ts
