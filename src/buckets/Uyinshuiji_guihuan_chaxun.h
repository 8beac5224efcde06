/*
 * Declares the period query of dispenser returns: the two date edits feed search, which fills the
 * grid that grid() exposes.
 */
#pragma once

#include "buckets/bucket_queries.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace ts {

class DataGrid;

// "饮水机归还查询": the returns of a period.
class Tyinshuiji_guihuan_chaxun : public Form {
    Q_OBJECT
public:
    explicit Tyinshuiji_guihuan_chaxun(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }
public slots:
    void search();

private:
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
};

} // namespace ts
