#pragma once

#include "widgets/form_registry.h"

#include <QVariantMap>

#include <functional>

class QComboBox;
class QLineEdit;

namespace ts {

class DataGrid;

// "空桶对换": a customer hands in rented buckets of one product and takes
// buckets of another on a new rental.
class TFkongtong_duihuan : public Form {
    Q_OBJECT
public:
    explicit TFkongtong_duihuan(QWidget* parent = nullptr);

    // Opens the customer list in picking mode `mode` over `parent`; the
    // composition root hands it in, the list sits above this folder.
    using CustomerPick = std::function<void(const QString& mode, QWidget* parent)>;
    static void setCustomerPick(CustomerPick pick);

    // A customer's 客户资料 row, as the customer list hands it back in mode
    // "空桶对换" or as the manual code found it.
    void fillCustomer(const QVariantMap& row);
    qint64 customerId() const { return customerId_; }
    DataGrid* rentals() const { return rentals_; }

public slots:
    void findByCode();  // 查询
    void exchange();    // 确定

protected:
    void reload() override;

private:
    void clearCustomer();
    void showRentals();

    qint64 customerId_ = 0;
    QStringList products_;
    QLineEdit* code_;
    QLineEdit* type_;
    QLineEdit* region_;
    QLineEdit* name_;
    QLineEdit* company_;
    QLineEdit* address_;
    QLineEdit* phone_;
    DataGrid* rentals_;
    QComboBox* takenProduct_;
    QLineEdit* takenCount_;
    QLineEdit* deposit_;
    QComboBox* intoWarehouse_;
    QComboBox* givenProduct_;
    QLineEdit* givenCount_;
    QComboBox* outOfWarehouse_;
};

} // namespace ts
