#pragma once

#include "widgets/form_registry.h"

class QComboBox;
class QLineEdit;

namespace ts {

class DataGrid;

// "桶的回收": rented buckets coming back, with the rent kept and the part of
// the deposit given back.
class Ttong_huishou : public Form {
    Q_OBJECT
public:
    explicit Ttong_huishou(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

    // The customer whose rentals the next opening lists; 0 lists none.
    void setPresetCustomer(qint64 customerId) { preset_ = customerId; }

public slots:
    void search();    // 查找
    void takeBack();  // 确定

protected:
    void reload() override;

private:
    void listRentals();  // the preset customer's, or what 查找 finds
    void showRow();
    void proposeRefund();
    void showDepositLeft();
    void resetInputs();

    qint64 preset_ = 0;
    qint64 customer_ = 0;  // the preset customer, while his rentals are listed
    qint64 rentalId_ = 0;
    QLineEdit* phone_;
    QLineEdit* name_;
    QLineEdit* district_;
    QLineEdit* code_;
    DataGrid* grid_;
    QLineEdit* rowDistrict_;
    QLineEdit* rowName_;
    QLineEdit* rowAddress_;
    QLineEdit* rowPhone_;
    QLineEdit* held_;
    QLineEdit* first_;
    QLineEdit* rentedAt_;
    QLineEdit* product_;
    QLineEdit* out_;
    QLineEdit* rent_;
    QLineEdit* refund_;
    QLineEdit* count_;
    QLineEdit* left_;
    QComboBox* warehouse_;
};

} // namespace ts
