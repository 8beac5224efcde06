#pragma once

#include "widgets/form_registry.h"

#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ts {

class TicketNumbers;

// "水票回收": tickets a customer bought and never used come back to the
// station for cash.
class Tshuipiao_huishou : public Form {
    Q_OBJECT
public:
    explicit Tshuipiao_huishou(QWidget* parent = nullptr);

    // The customer the next opening starts with (0: none).
    void prepare(qint64 customerId = 0);
    // A customer's 客户资料 row, as the customer list hands it back in mode
    // "回收水票": name, telephone, address and the hidden number.
    void fillCustomer(const QVariantMap& row);
    qint64 customerId() const { return customerId_; }
    QStringList numbers() const;

public slots:
    void takeBack();      // 确定

protected:
    void reload() override;

private:
    qint64 preset_ = 0;
    qint64 customerId_ = 0;
    QComboBox* employee_;
    QLineEdit* name_;
    QLineEdit* phone_;
    QLineEdit* address_;
    QComboBox* product_;
    QLineEdit* count_;
    QLineEdit* cash_;
    QCheckBox* tracking_;
    TicketNumbers* numbers_;
};

} // namespace ts
