#pragma once

#include "stock/stock_movements.h"
#include "widgets/form_registry.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace ts {

class DataGrid;

// The lines of receipts or issues, over a period of days or of one
// document, to look at, print and export.
class StockMovementListForm : public Form {
    Q_OBJECT
public:
    DataGrid* grid() const { return grid_; }

    void search();  // 查询
    void print();   // 打印: the list as searched, in a preview
    // 导出到EXCEL into a chosen file.
    bool exportTo(const QString& path);

protected:
    StockMovementListForm(StockDirection direction, QWidget* parent);

    void reload() override;

private:
    void chooseMode();
    QStringList columns() const;

    StockDirection direction_;
    QRadioButton* byDate_;
    QRadioButton* byNumber_;
    QDateEdit* from_;
    QDateEdit* to_;
    QLineEdit* number_;
    DataGrid* grid_;
    QString searched_;  // the period or number the grid shows, for the printout
};

// "入库明细查询"
class Truku_mingxi : public StockMovementListForm {
    Q_OBJECT
public:
    explicit Truku_mingxi(QWidget* parent = nullptr);
};

} // namespace ts
