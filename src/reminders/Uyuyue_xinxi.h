#pragma once

#include "widgets/form_registry.h"

class QCheckBox;
class QDateEdit;

namespace ts {

class DataGrid;

// "预约信息查看及管理": the booked order lines, by the day they were
// entered, and the release of a booking that has not gone out yet.
class TFyuyue_xinxi : public Form {
    Q_OBJECT
public:
    explicit TFyuyue_xinxi(QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }

public slots:
    void search();   // 查询
    void release();  // 解除预约

protected:
    void reload() override;

private:
    void runSearch();

    QCheckBox* period_;
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
};

} // namespace ts
