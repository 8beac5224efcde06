#pragma once

#include "widgets/form_registry.h"

#include <QList>
#include <QString>

class QLineEdit;

namespace ts {

class DataGrid;

// "退款": the settled lines of an order back to unpaid, with what their
// receipt brought in.
class Ttuikuan : public Form {
    Q_OBJECT
public:
    explicit Ttuikuan(QWidget* parent = nullptr);

    // Lists the order's settled lines before the form is shown.
    void prepare(const QString& document, const QString& paymentMethod);
    DataGrid* grid() const { return grid_; }

public slots:
    void refundClick();  // 退款

private:
    QString document_;
    QList<qint64> shown_;
    DataGrid* grid_;
    QLineEdit* name_;
    QLineEdit* number_;
    QLineEdit* method_;
};

} // namespace ts
