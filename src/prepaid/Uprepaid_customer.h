#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ts {

// The ticket and card forms pick their customer from the customer list, whose
// folder sits above this one (a new customer's ticket sale is booked here).
// The composition root hands them the list and the IOU notice instead, and
// registers each form's receiver for its picking mode with the picker.
struct PrepaidCustomerHooks {
    // Opens the customer list in picking mode `mode` over `parent`.
    std::function<void(const QString& mode, QWidget* parent)> pick;
    // "该用户该产品签单数为：n" when the customer owes n > 0 units of the
    // product on IOU; empty otherwise.
    std::function<QString(qint64 customerId, const QString& product)> iouNotice;
};

void setPrepaidCustomerHooks(PrepaidCustomerHooks hooks);
const PrepaidCustomerHooks& prepaidCustomerHooks();

} // namespace ts
