#pragma once

#include "widgets/form_registry.h"

namespace ts {

class DataGrid;

// "空桶库存查询": the empty buckets of every product in every warehouse.
class Tkongtong_kucun : public Form {
    Q_OBJECT
public:
    explicit Tkongtong_kucun(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

    // Every column of the list as shown (titles, order, sort) into a new
    // spreadsheet; false when it was not written.
    bool exportTo(const QString& path);

public slots:
    void exportAsked();  // 导出到EXCEL

protected:
    void reload() override;

private:
    DataGrid* grid_;
};

} // namespace ts
