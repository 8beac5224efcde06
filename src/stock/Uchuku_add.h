#pragma once

#include "stock/Uruku_add.h"

namespace ts {

// "出库物品添加": goods the warehouse holds, at their stock price;
// no more than it holds.
class Tchuku_add : public StockLineForm {
    Q_OBJECT
public:
    explicit Tchuku_add(QWidget* parent = nullptr);

    // The warehouse whose stock the grid lists at the next showing.
    void prepare(const QString& warehouse) { warehouse_ = warehouse; }

protected:
    Rows goods() override;

private:
    QString warehouse_;
};

} // namespace ts
