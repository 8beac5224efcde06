/*
 * Names and titles the 其他支出登记 screen, a hand-entry form built with false.
 */
#include "money/Uzhichu_dengji.h"

namespace ts {

Tzhichu_dengji::Tzhichu_dengji(QWidget* parent) : HandEntryForm(false, parent)
{
    setObjectName(QStringLiteral("Tzhichu_dengji"));
    setWindowTitle(QStringLiteral("其他支出登记"));
}

} // namespace ts
