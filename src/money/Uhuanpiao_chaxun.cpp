/*
 * Gives the shared repayment list its ticket variant, with its own name and title.
 */
#include "money/Uhuanpiao_chaxun.h"

namespace ts {

TFhuanpiao_chaxun::TFhuanpiao_chaxun(QWidget* parent) : RepaymentHistoryForm(true, parent)
{
    setObjectName(QStringLiteral("TFhuanpiao_chaxun"));
    setWindowTitle(QStringLiteral("还票查询"));
}

} // namespace ts
