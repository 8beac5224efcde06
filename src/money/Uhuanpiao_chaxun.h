#pragma once

#include "money/Uhuankuan_chaxun.h"

namespace ts {

// "还票查询": IOUs repaid in water tickets.
class TFhuanpiao_chaxun : public RepaymentHistoryForm {
    Q_OBJECT
public:
    explicit TFhuanpiao_chaxun(QWidget* parent = nullptr);
};

} // namespace ts
