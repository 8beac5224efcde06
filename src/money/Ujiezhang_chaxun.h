#pragma once

#include "widgets/form_registry.h"

class QDateEdit;
class QLabel;
class QTabWidget;

namespace ts {

class CheckoutFiguresPanel;
class DataGrid;

// "结帐情况查询": a date's stored checkout with its figures, and on tabs its
// stock snapshots and the day's deliveries, card prepayments and stock
// receipts by product; "删除" takes the checkout away again.
class TFjiezhang_chaxun : public Form {
    Q_OBJECT
public:
    explicit TFjiezhang_chaxun(QWidget* parent = nullptr);

    void search();       // 查询
    void removeShown();  // 删除

    QTabWidget* tabs() const { return tabs_; }

protected:
    void reload() override;

private:
    QDateEdit* date_;
    QLabel* state_;
    CheckoutFiguresPanel* figures_;
    QTabWidget* tabs_;
    DataGrid* stock_;
    DataGrid* empties_;
    DataGrid* deliveries_;
    DataGrid* prepayments_;
    DataGrid* receipts_;
};

} // namespace ts
