#pragma once

#include "prepaid/prepaid_queries.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace ts {

class DataGrid;

// "水票回收查询": the tickets taken back, by period and by the employee who
// took them, with the count and the cash returned summed.
class Tshuipiao_huishou_chaxun : public Form {
    Q_OBJECT
public:
    explicit Tshuipiao_huishou_chaxun(QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }

public slots:
    void search();  // 查询
    // The board's "..." beside 水票回收: the period on, today alone, run.
    void showToday();

protected:
    void reload() override;

private:
    prepaid_queries::TakeBackFilter filter() const;

    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* byEmployee_;
    QComboBox* employee_;
    DataGrid* grid_;
};

} // namespace ts
