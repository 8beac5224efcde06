#pragma once

#include "widgets/form_registry.h"

#include <QVariantMap>

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace ts {

class DataGrid;

// "桶的出租及借用": buckets handed to a customer, rented against a deposit
// or lent when the deposit is 0.
class Ttong_chuzu : public Form {
    Q_OBJECT
public:
    explicit Ttong_chuzu(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

    // The customer the next opening starts with (the board's or the customer
    // list's selected one); 0 starts with none.
    void setPresetCustomer(qint64 customerId) { preset_ = customerId; }
    qint64 customerId() const { return customerId_; }

public slots:
    void search();    // 查找
    void handOver();  // 确定

protected:
    void reload() override;

private:
    QVariantMap currentCustomer() const;
    void fillCustomer(const QVariantMap& row);
    void clearDetails();

    qint64 preset_ = 0;
    qint64 customerId_ = 0;
    bool loading_ = false;
    QLineEdit* phone_;
    QLineEdit* name_;
    QLineEdit* district_;
    QLineEdit* code_;
    DataGrid* grid_;
    QGroupBox* details_;
    QList<QLineEdit*> shown_;  // the customer's fields, named after their columns
    QComboBox* product_;
    QComboBox* warehouse_;
    QLineEdit* count_;
    QLineEdit* deposit_;
};

} // namespace ts
