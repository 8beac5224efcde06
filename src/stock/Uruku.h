#pragma once

#include "stock/stock_movements.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace ts {

class DataGrid;

// A receipt or an issue being written: the document's head, its basket of
// lines and their totals. The basket is the window's own and lives only
// while the window is open: closing it, booked or not, drops the lines.
class StockDocumentForm : public Form {
    Q_OBJECT
public:
    // The document as the inputs and the basket hold it now.
    StockDocument document() const;
    DataGrid* basket() const { return basket_; }

    void addLine();     // 添加: a line from the line form
    void deleteLine();  // 删除: the current basket row
    void confirm();     // 确定: book, show the slip, close

    // Appends a line as the line form gives it.
    void append(const StockLine& line);

    // However the window closes, its basket goes with it.
    void done(int result) override;

protected:
    StockDocumentForm(StockDirection direction, QWidget* parent);

    void reload() override;

private:
    void showBasket();

    StockDirection direction_;
    QLineEdit* sourceNumber_;
    QDateEdit* documentDate_;
    QLineEdit* remark_;
    QComboBox* warehouse_;
    QCheckBox* returnEmpties_ = nullptr;
    QComboBox* emptiesWarehouse_ = nullptr;
    DataGrid* basket_;
    QLineEdit* units_;
    QLineEdit* total_;
    QList<StockLine> lines_;
};

// "产品入库": goods in from a supplier, and if asked as many empty buckets
// back to him.
class Truku : public StockDocumentForm {
    Q_OBJECT
public:
    explicit Truku(QWidget* parent = nullptr);
};

} // namespace ts
