#include "buckets/Utong_chuku_mingxi.h"

namespace ts {

// The warehouse too: buckets leave from one warehouse or another, by hand
// or with a delivery from the maker.
TFtong_chuku_mingxi::TFtong_chuku_mingxi(QWidget* parent)
    : EmptyJournal(QStringLiteral("TFtong_chuku_mingxi"), QStringLiteral("空桶出库明细表"),
                   {QStringLiteral("产品名称"), QStringLiteral("数量"), QStringLiteral("操作员"), QStringLiteral("时间"),
                    QStringLiteral("出库备注"), QStringLiteral("库房名称")},
                   &bucket_queries::emptyOut, parent)
{
}

} // namespace ts
