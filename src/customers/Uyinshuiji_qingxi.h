#pragma once

#include "widgets/form_registry.h"

#include <QVariantMap>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace ts {

// "饮水机清洗": a cleaning at a customer's with its fee and the worker's
// commission; the customer's next cleaning date follows from his interval.
class TFyinshuiji_qingxi : public Form {
    Q_OBJECT
public:
    explicit TFyinshuiji_qingxi(QWidget* parent = nullptr);

    // A customer's 客户资料 row, as the customer list hands it back in mode
    // "饮水机清洗".
    void fillCustomer(const QVariantMap& row);
    qint64 customerId() const { return customerId_; }

public slots:
    void record();  // 确定

protected:
    void reload() override;

private:
    qint64 customerId_ = 0;
    QLineEdit* count_;
    QLineEdit* fee_;
    QComboBox* worker_;
    QLineEdit* commission_;
    QDateEdit* day_;
};

} // namespace ts
