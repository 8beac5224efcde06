#pragma once

#include "widgets/form_registry.h"

namespace ts {

class DataGrid;

// "剩余水票查询": the station's unsold tickets per product and their total,
// read afresh every time the window opens.
class Tshuipiao_chaxun : public Form {
    Q_OBJECT
public:
    explicit Tshuipiao_chaxun(QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }

public slots:
    void search();

protected:
    void reload() override;

private:
    DataGrid* grid_;
};

} // namespace ts
