#pragma once

#include "prepaid/prepaid_queries.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QLineEdit;

namespace ts {

class DataGrid;

// "水票跟踪查询": the numbered tickets, who bought each and where and when it
// was used, found by buyer and by the order it paid.
class TFshuipiao_genzong : public Form {
    Q_OBJECT
public:
    explicit TFshuipiao_genzong(QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }

public slots:
    void search();  // 查询

private:
    QCheckBox* byBuyer_;
    QLineEdit* buyer_;
    QCheckBox* byDocument_;
    QLineEdit* document_;
    DataGrid* grid_;
};

} // namespace ts
