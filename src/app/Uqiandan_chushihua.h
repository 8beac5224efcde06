#pragma once

#include "app/Uopening_grid.h"

class QLabel;

namespace ts {

// "签单数据初始化": the IOUs still owed on the day the station starts with
// the program, typed line by line into the order lines, where the IOU
// query and its repayment find them.
class Tqiandan_chushihua : public OpeningGridForm {
    Q_OBJECT
public:
    explicit Tqiandan_chushihua(QWidget* parent = nullptr);

protected:
    Listed list() override;
    QMap<QString, QStringList> pickLists() override;
    Outcome write(int row, const QVariant& key, QVariant* saved) override;
    Outcome erase(const QVariant& key) override;
    // 客户编号 fills the customer's name, district, sub-area, address and
    // telephone.
    void edited(int row, const QString& field) override;

private:
    QLabel* note_;
};

} // namespace ts
