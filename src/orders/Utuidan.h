#pragma once

#include "widgets/form_registry.h"

#include <QList>
#include <QString>

class QLineEdit;

namespace ts {

class DataGrid;

// "退单": an order not delivered and not paid (or paid from the balance)
// goes, with the stock, totals and balance its entry moved.
class Ttuidan : public Form {
    Q_OBJECT
public:
    explicit Ttuidan(QWidget* parent = nullptr);

    // Lists the order's lines before the form is shown.
    void prepare(const QString& document, const QString& paymentMethod);
    DataGrid* grid() const { return grid_; }

public slots:
    void cancelClick();  // 退单

private:
    QString document_;
    QList<qint64> shown_;
    DataGrid* grid_;
    QLineEdit* name_;
    QLineEdit* district_;
    QLineEdit* method_;
};

} // namespace ts
