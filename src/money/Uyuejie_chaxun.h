#pragma once

#include "widgets/form_registry.h"

class QSpinBox;

namespace ts {

class DataGrid;

// "月结查询": a stored month's lines, and their export to a spreadsheet.
class TFyuejie_chaxun : public Form {
    Q_OBJECT
public:
    explicit TFyuejie_chaxun(QWidget* parent = nullptr);

    void search();  // 查询
    // "导出到EXCEL" into a chosen file.
    void exportTo(const QString& path);

    DataGrid* grid() const { return grid_; }

protected:
    void reload() override;

private:
    void exportList();

    QSpinBox* year_;
    QSpinBox* month_;
    DataGrid* grid_;
};

} // namespace ts
