#pragma once

#include "widgets/form_registry.h"

class QDateEdit;

namespace ts {

class DataGrid;

// "回收桶明细查询": the rental returns of a period, and the deletion of one,
// which gives the rental back its buckets and its deposit.
class Ttong_guihuan_chaxun : public Form {
    Q_OBJECT
public:
    explicit Ttong_guihuan_chaxun(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

    // The day's returns, listed at once (the board's 租桶回收).
    void showToday();

public slots:
    void search();         // 查找
    void removeCurrent();  // 删除

private:
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
};

} // namespace ts
