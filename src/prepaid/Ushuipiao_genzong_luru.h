#pragma once

#include "widgets/form_registry.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace ts {

// "水票消费跟踪录入": a tracked ticket that came in without an order (a
// worker brought it back) is marked used by hand.
class TFshuipiao_genzong_luru : public Form {
    Q_OBJECT
public:
    explicit TFshuipiao_genzong_luru(QWidget* parent = nullptr);

public slots:
    void lookUp();   // Enter in 水票号码
    void confirm();  // 确定

protected:
    void reload() override;

private:
    void clearInputs();

    QLineEdit* number_;
    QLineEdit* buyer_;
    QLineEdit* buyerAddress_;
    QLineEdit* user_;
    QLineEdit* userAddress_;
    QComboBox* employee_;
    QDateEdit* day_;
};

} // namespace ts
