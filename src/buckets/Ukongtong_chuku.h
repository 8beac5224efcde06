#pragma once

#include "buckets/Ukongtong_ruku.h"

class QLineEdit;

namespace ts {

// "空桶出库": the same lines, taken out of the warehouse with a remark.
class Tkongtong_chuku : public EmptyBucketLines {
    Q_OBJECT
public:
    explicit Tkongtong_chuku(QWidget* parent = nullptr);

protected:
    Outcome book(BucketDesk& desk, const QString& warehouse, const QDateTime& at,
                 const BucketDesk::Lines& lines) override;

private:
    QLineEdit* remark_;
};

} // namespace ts
