#pragma once

namespace ts {

class Tmain;

// The statistics windows (产品销售统计, 订单查询, 客户订水情况统计,
// 配送员销售情况) and the customer follow-up 客户追踪: registered with the
// form registry and hooked to the main menu, the board's pop-up and the
// customer list.
void wireStatisticsForms(Tmain& main);

} // namespace ts
