/*
 * The empty-bucket issue window. EmptyBucketLines supplies the dated lines and the warehouse, and
 * this subclass adds a remark in the row below them and books through BucketDesk::bookOut.
 */
#include "buckets/Ukongtong_chuku.h"

#include "widgets/form_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace ts {

Tkongtong_chuku::Tkongtong_chuku(QWidget* parent)
    : EmptyBucketLines(QStringLiteral("Tkongtong_chuku"), QStringLiteral("空桶出库"), QStringLiteral("出库日期"), parent)
{
    remark_ = makeLineEdit(QStringLiteral("出库备注"), this);
    below()->addWidget(new QLabel(QStringLiteral("出库备注"), this));
    below()->addWidget(remark_, 1);
}

Outcome Tkongtong_chuku::book(BucketDesk& desk, const QString& warehouse, const QDateTime& at,
                              const BucketDesk::Lines& lines)
{
    // The remark is read when booking happens, so the text typed last is the one booked.
    return desk.bookOut(warehouse, at, remark_->text(), lines);
}

} // namespace ts
