#pragma once

#include "stock/stock_movements.h"
#include "widgets/form_registry.h"

class QLineEdit;
class QPushButton;

namespace ts {

class DataGrid;

// One line of a receipt or an issue: a grid to pick the goods from and the
// line's count, price and amount. 确定 accepts the form with the line read;
// any other way out leaves the basket as it was.
class StockLineForm : public Form {
    Q_OBJECT
public:
    DataGrid* grid() const { return grid_; }
    // What a click on a row of the grid does: the line for those goods.
    void pick(int row);
    void confirm();  // 确定
    // The line read by the last 确定.
    const StockLine& line() const { return line_; }

protected:
    StockLineForm(StockDirection direction, QWidget* parent);

    void reload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual Rows goods() = 0;

private:
    void follow();
    void showLine();

    StockDirection direction_;
    DataGrid* grid_;
    QLineEdit* productId_;
    QLineEdit* product_;
    QLineEdit* quantity_;
    QLineEdit* price_;
    QLineEdit* amount_;
    QLineEdit* commission_ = nullptr;
    QPushButton* ok_;
    StockLine line_;
    qint64 onHand_ = 0;
};

// "入库添加": a product of the list at its purchase price.
class Truku_add : public StockLineForm {
    Q_OBJECT
public:
    explicit Truku_add(QWidget* parent = nullptr);

protected:
    Rows goods() override;
};

} // namespace ts
