#pragma once

#include "buckets/Utong_ruku_mingxi.h"

namespace ts {

// "空桶出库明细表"
class TFtong_chuku_mingxi : public EmptyJournal {
    Q_OBJECT
public:
    explicit TFtong_chuku_mingxi(QWidget* parent = nullptr);
};

} // namespace ts
