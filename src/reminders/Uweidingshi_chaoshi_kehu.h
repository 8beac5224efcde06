#pragma once

#include "widgets/form_registry.h"

namespace ts {

class DataGrid;

// "未订水超时客户查看": the customers the overdue reminder found, beside the
// order board, with their export to a spreadsheet.
class TFweidingshi_chaoshi_kehu : public Form {
    Q_OBJECT
public:
    explicit TFweidingshi_chaoshi_kehu(QWidget* parent = nullptr);

    // Lists the customers overdue by more than `days` days; false when
    // there are none.
    bool showOverdue(int days, bool includeNeverOrdered);
    // 导出到EXCEL into a chosen file.
    bool exportTo(const QString& path);

    DataGrid* grid() const { return grid_; }

private:
    void exportGrid();

    DataGrid* grid_;
};

} // namespace ts
