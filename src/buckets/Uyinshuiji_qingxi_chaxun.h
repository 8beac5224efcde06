#pragma once

#include "buckets/bucket_queries.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace ts {

class DataGrid;

// "饮水机清洗查询": the cleanings, of a period while it is ticked.
class TFyinshuiji_qingxi_chaxun : public Form {
    Q_OBJECT
public:
    explicit TFyinshuiji_qingxi_chaxun(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }
public slots:
    void search();

private:
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
};

} // namespace ts
