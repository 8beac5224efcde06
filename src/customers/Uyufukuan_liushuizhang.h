#pragma once

#include "prepaid/prepaid_queries.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace ts {

class DataGrid;

// "预付款流水帐": the advance payments by customer name and period.
class TFyufukuan_liushuizhang : public Form {
    Q_OBJECT
public:
    explicit TFyufukuan_liushuizhang(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

public slots:
    void search();  // 查询

private:
    QCheckBox* byName_;
    QLineEdit* name_;
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
};

} // namespace ts
