#pragma once

#include "buckets/bucket_queries.h"
#include "widgets/form_registry.h"

#include <functional>

class QDateEdit;

namespace ts {

class DataGrid;

// A day book of empty buckets between two dates, both today at first.
class EmptyJournal : public Form {
    Q_OBJECT
public:
    DataGrid* grid() const { return grid_; }

public slots:
    void search();  // 查询

protected:
    using Statement = std::function<Query(const bucket_queries::Period&)>;
    EmptyJournal(const QString& objectName, const QString& caption, const QStringList& columns, Statement statement,
                 QWidget* parent);
    void reload() override;

private:
    Statement statement_;
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
};

// "空桶入库明细查询"
class TFtong_ruku_mingxi : public EmptyJournal {
    Q_OBJECT
public:
    explicit TFtong_ruku_mingxi(QWidget* parent = nullptr);
};

} // namespace ts
