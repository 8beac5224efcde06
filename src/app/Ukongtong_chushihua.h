#pragma once

#include "app/Uopening_grid.h"

namespace ts {

// "空桶数据初始化": the empty buckets on hand on the day the station starts
// with the program, typed row by row into 空桶库存表.
class Tkongtong_chushihua : public OpeningGridForm {
    Q_OBJECT
public:
    explicit Tkongtong_chushihua(QWidget* parent = nullptr);

protected:
    Listed list() override;
    QMap<QString, QStringList> pickLists() override;
    Outcome write(int row, const QVariant& key, QVariant* saved) override;
    Outcome erase(const QVariant& key) override;
};

} // namespace ts
