#pragma once

#include "widgets/form_registry.h"

#include <QVariantMap>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace ts {

// "积分兑换": a customer spends points on a gift.
class TFjifen_duihuan : public Form {
    Q_OBJECT
public:
    explicit TFjifen_duihuan(QWidget* parent = nullptr);

    // Every input emptied, no customer, today's date: what the menu opens.
    void start();
    // A customer's 客户资料 row, as the customer list hands it back in mode
    // "积分兑换".
    void fillCustomer(const QVariantMap& row);
    qint64 customerId() const { return customerId_; }

public slots:
    void findByCode();  // 查询
    void redeem();      // 兑换

protected:
    void reload() override;

private:
    void clearCustomer();

    qint64 customerId_ = 0;
    QLineEdit* level_;
    QLineEdit* code_;
    QLineEdit* name_;
    QLineEdit* company_;
    QLineEdit* address_;
    QLineEdit* phone_;
    QLineEdit* points_;
    QComboBox* gift_;
    QLineEdit* spend_;
    QDateEdit* day_;
    QLineEdit* note_;
};

} // namespace ts
