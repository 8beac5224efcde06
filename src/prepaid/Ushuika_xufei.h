#pragma once

#include "widgets/form_registry.h"

#include <QVariantMap>

class QComboBox;
class QLineEdit;

namespace ts {

// "水卡续费": a customer pays ahead for units of a product; the form stays
// open for the next top-up.
class TFshuika_xufei : public Form {
    Q_OBJECT
public:
    explicit TFshuika_xufei(QWidget* parent = nullptr);

    // A customer's 客户资料 row (as the customer list hands it back in mode
    // "水卡销售"): the customer block and the hidden id, then the IOU notice.
    void fillCustomer(const QVariantMap& row);
    qint64 customerId() const { return customerId_; }

public slots:
    void findByCode();  // 查询 beside 手工编码
    void save();        // 保存

protected:
    void reload() override;

private:
    void clearCustomer();
    void clearAll();
    void showIouNotice();
    void computeAmount();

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
    qint64 customerId_ = 0;
    bool filling_ = false;  // the product list is being refilled, nobody picked
};

} // namespace ts
