#pragma once

#include "widgets/form_registry.h"

#include <QVariantMap>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace ts {

// "饮水机借用": dispensers lent to a customer against a deposit, or free.
class Tyinshuiji_jieyong : public Form {
    Q_OBJECT
public:
    explicit Tyinshuiji_jieyong(QWidget* parent = nullptr);

    // A customer's 客户资料 row, as the customer list hands it back in mode
    // "饮水机借用".
    void fillCustomer(const QVariantMap& row);
    qint64 customerId() const { return customerId_; }

public slots:
    void lend();  // 确定

protected:
    void reload() override;

private:
    void fillWarehouses();
    void clearInputs();

    qint64 customerId_ = 0;
    QComboBox* product_;
    QLineEdit* count_;
    QLineEdit* name_;
    QLineEdit* phone_;
    QLineEdit* address_;
    QDateEdit* day_;
    QLineEdit* deposit_;
    QComboBox* warehouse_;
    QLineEdit* note_;
};

} // namespace ts
