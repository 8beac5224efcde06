#pragma once

#include "widgets/form_registry.h"

#include <QVariantMap>

class QComboBox;
class QLineEdit;

namespace ts {

// "空桶销售": empty buckets of a water sold to a customer as an order line
// of their own, paid in cash.
class TFkongtong_xiaoshou : public Form {
    Q_OBJECT
public:
    explicit TFkongtong_xiaoshou(QWidget* parent = nullptr);

    // A customer's 客户资料 row, as the customer list hands it back in mode
    // "空桶销售" or as the manual code found it.
    void fillCustomer(const QVariantMap& row);
    qint64 customerId() const { return customerId_; }

public slots:
    void findByCode();  // 查询
    void save();        // 保存

protected:
    void reload() override;

private:
    void clearCustomer();
    void clearAll();
    void computeAmount();

    qint64 customerId_ = 0;
    QLineEdit* code_;
    QLineEdit* phone_;
    QLineEdit* type_;
    QLineEdit* region_;
    QLineEdit* name_;
    QLineEdit* company_;
    QLineEdit* idCard_;
    QLineEdit* birthday_;
    QLineEdit* address_;
    QComboBox* product_;
    QLineEdit* price_;
    QLineEdit* quantity_;
    QLineEdit* due_;
    QLineEdit* paid_;
    QComboBox* warehouse_;
    QLineEdit* note_;
};

} // namespace ts
