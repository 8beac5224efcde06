/*
 * Builds the 支出类别设置 screen as a category list over the expense kind, named and titled.
 */
#include "money/Uzhichu_lb.h"

namespace ts {

TFzhichu_lb::TFzhichu_lb(QWidget* parent) : CategoryListForm(MoneyCategories::Kind::Expense, parent)
{
    setObjectName(QStringLiteral("TFzhichu_lb"));
    setWindowTitle(QStringLiteral("支出类别设置"));
}

} // namespace ts
