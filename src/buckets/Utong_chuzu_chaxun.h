#pragma once

#include "widgets/form_registry.h"

class QDateEdit;
class QPushButton;
class QRadioButton;

namespace ts {

class DataGrid;

// "出租桶查询": the rentals still open, or every rental of a period, and the
// deletion of a rental nothing has come back from yet.
class Ttong_chuzu_chaxun : public Form {
    Q_OBJECT
public:
    explicit Ttong_chuzu_chaxun(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

    // The day's rentals from the journal, listed at once (the board's 今日租桶).
    void showTodaysJournal();

public slots:
    void search();         // 查找
    void removeCurrent();  // 删除

private:
    QRadioButton* open_;
    QRadioButton* journal_;
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
    QPushButton* remove_;
};

} // namespace ts
