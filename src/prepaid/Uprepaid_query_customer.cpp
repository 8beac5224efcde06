/*
 * Builds the customer criterion's widgets as children of the form and routes the button to the
 * pick hook with the stored mode. It keeps the id that fill takes from the row the list hands
 * back.
 */
#include "prepaid/Uprepaid_query_customer.h"

#include "prepaid/Uprepaid_customer.h"
#include "session/login_values.h"
#include "widgets/form_helpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>

namespace ts {

QueryCustomer::QueryCustomer(const QString& pickMode, const QString& buttonCaption, QWidget* form)
    : QObject(form), mode_(pickMode), form_(form)
{
    phone_ = makeReadOnlyLineEdit(QStringLiteral("联系电话"), form);
    phone_->setPlaceholderText(QStringLiteral("联系电话"));
    // Sized so that either a mobile number or a landline with its area code fits.
    fitWidthTo(phone_, QStringLiteral("13912345678, 0571-88886666"));
    button_ = makeButton(buttonCaption, [this] {
        // With no pick hook registered, the click does nothing.
        if (const auto& pick = prepaidCustomerHooks().pick)
            pick(mode_, form_);
    }, form);
    // The bare "..." caption gets a narrow button: the width of six dots plus 16 pixels of margin.
    if (buttonCaption == QStringLiteral("..."))
        button_->setMaximumWidth(button_->fontMetrics().horizontalAdvance(QStringLiteral("......")) + 16);
    // Hidden while the criterion is off, the inputs still hold their place,
    // so the filter row does not jump when it is switched.
    for (QWidget* w : {static_cast<QWidget*>(phone_), static_cast<QWidget*>(button_)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
}

void QueryCustomer::fill(const QVariantMap& row)
{
    phone_->setText(row.value(QStringLiteral("联系电话")).toString());
    // A row without id gives 0, which the forms treat as nobody picked.
    id_ = row.value(QStringLiteral("id")).toLongLong();
}

void QueryCustomer::setShown(bool shown)
{
    phone_->setVisible(shown);
    button_->setVisible(shown);
}

QString QueryCustomer::noneText()
{
    return QStringLiteral("请先选择一个客户");
}

QString prepaidQuestionCaption()
{
    return LoginValues::current().companyShortName + QStringLiteral("rivodaz");
}

} // namespace ts
