#pragma once

#include "widgets/form_registry.h"

namespace ts {

class DataGrid;

// "总库存查询": what each warehouse holds, bottled water apart from the
// other goods.
class Tzongkucun : public Form {
    Q_OBJECT
public:
    explicit Tzongkucun(QWidget* parent = nullptr);

    DataGrid* water() const { return water_; }
    DataGrid* others() const { return others_; }

    void refresh();  // 刷新
    // 水倒出到EXCEL and 其他倒出到EXCEL into a chosen file.
    bool exportTo(DataGrid* grid, const QString& path);

protected:
    void reload() override;

private:
    void exportGrid(DataGrid* grid);

    DataGrid* water_;
    DataGrid* others_;
};

} // namespace ts
