#pragma once

#include "app/Uopening_grid.h"

namespace ts {

// "本店库存产品初始化": the stock each warehouse holds on the day the station
// starts with the program, typed row by row into 库存总表.
class Tkucun_chushihua : public OpeningGridForm {
    Q_OBJECT
public:
    explicit Tkucun_chushihua(QWidget* parent = nullptr);

protected:
    Listed list() override;
    QMap<QString, QStringList> pickLists() override;
    Outcome write(int row, const QVariant& key, QVariant* saved) override;
    Outcome erase(const QVariant& key) override;
};

} // namespace ts
