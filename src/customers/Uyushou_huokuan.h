#pragma once

#include "widgets/form_registry.h"

#include <QVariantMap>

class QLabel;
class QLineEdit;

namespace ts {

// "预收货款": money a customer pays in ahead, opened from the customer list
// for its current customer.
class TFyushou_huokuan : public Form {
    Q_OBJECT
public:
    explicit TFyushou_huokuan(QWidget* parent = nullptr);

    // The customer's 客户资料 row as the list hands it over; the amount
    // starts at "0".
    void prepare(const QVariantMap& customer);

public slots:
    void pay();  // 确定

private:
    qint64 customerId_ = 0;
    QLabel* number_;
    QLabel* name_;
    QLabel* code_;
    QLabel* phone_;
    QLabel* address_;
    QLabel* balance_;
    QLineEdit* amount_;
};

} // namespace ts
