/*
 * Declares the 支出类别设置 screen, a category list form adding only a constructor.
 */
#pragma once

#include "money/Ushouru_lb.h"

namespace ts {

// "支出类别设置".
class TFzhichu_lb : public CategoryListForm {
    Q_OBJECT
public:
    explicit TFzhichu_lb(QWidget* parent = nullptr);
};

} // namespace ts
