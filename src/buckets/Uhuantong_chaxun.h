#pragma once

#include "widgets/form_registry.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace ts {

class DataGrid;

// "还桶查询": lent buckets that came back, by period and by customer name.
class TFhuantong_chaxun : public Form {
    Q_OBJECT
public:
    explicit TFhuantong_chaxun(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

    // The day's returns, listed at once (the board's 借桶归还).
    void showToday();

public slots:
    void search();  // 查找

private:
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* byName_;
    QLineEdit* name_;
    DataGrid* grid_;
};

} // namespace ts
