#pragma once

#include "buckets/bucket_desk.h"
#include "widgets/form_registry.h"

class QComboBox;
class QHBoxLayout;
class QDateEdit;
class QTableWidget;

namespace ts {

// Empty buckets booked in or out by hand, several products at once. The
// lines are this window's own: two stations where the same operator name
// is logged in never see or book each other's lines.
class EmptyBucketLines : public Form {
    Q_OBJECT
public:
    static constexpr int kLines = 11;

    QTableWidget* lines() const { return lines_; }

public slots:
    void save();  // 确定

protected:
    EmptyBucketLines(const QString& objectName, const QString& caption, const QString& dateLabel, QWidget* parent);
    void reload() override;
    virtual Outcome book(BucketDesk& desk, const QString& warehouse, const QDateTime& at,
                         const BucketDesk::Lines& lines) = 0;

    // The row under the lines, for what a window books besides them.
    QHBoxLayout* below() const { return below_; }

private:
    void resetLines();

    QHBoxLayout* below_;

    QDateEdit* day_;
    QComboBox* warehouse_;
    QTableWidget* lines_;
    QStringList products_;
};

// "空桶入库"
class Tkongtong_ruku : public EmptyBucketLines {
    Q_OBJECT
public:
    explicit Tkongtong_ruku(QWidget* parent = nullptr);

protected:
    Outcome book(BucketDesk& desk, const QString& warehouse, const QDateTime& at,
                 const BucketDesk::Lines& lines) override;
};

} // namespace ts
