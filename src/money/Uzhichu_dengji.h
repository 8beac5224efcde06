#pragma once

#include "money/Ufeiyong_dengji.h"

namespace ts {

// "其他支出登记": expenses, typed negative.
class Tzhichu_dengji : public HandEntryForm {
    Q_OBJECT
public:
    explicit Tzhichu_dengji(QWidget* parent = nullptr);
};

} // namespace ts
