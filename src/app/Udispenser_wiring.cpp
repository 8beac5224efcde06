/*
 * Registers the dispenser lending, return, cleaning and journal forms, each with a modal opener on
 * the main window. Customers picked in the 饮水机借用 and 饮水机清洗 modes go to the lending and cleaning
 * forms. The order form's 饮水机查看详细 action shows the return form narrowed to the customer whose id
 * it passes.
 */
#include "app/Udispenser_wiring.h"

#include "app/Umain.h"
#include "buckets/Uyinshuiji_guihuan.h"
#include "buckets/Uyinshuiji_guihuan_chaxun.h"
#include "buckets/Uyinshuiji_jieyong.h"
#include "buckets/Uyinshuiji_qingxi_chaxun.h"
#include "buckets/Uyinshuiji_zujie_liushuizhang.h"
#include "customers/Uyinshuiji_qingxi.h"
#include "customers/customer_picker.h"
#include "orders/Uxiaoshou.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

namespace ts {

void wireDispenserForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Tyinshuiji_jieyong>();
    forms.add<Tyinshuiji_guihuan>();
    forms.add<TFyinshuiji_zujie_liushuizhang>();
    forms.add<Tyinshuiji_guihuan_chaxun>();
    forms.add<TFyinshuiji_qingxi>();
    forms.add<TFyinshuiji_qingxi_chaxun>();

    // Runs when a customer is picked in this mode. If the registry yields no form, the pick is
    // dropped.
    CustomerPicker::instance().receive(QStringLiteral("饮水机借用"), [](const PickedCustomer& c) {
        if (auto* form = FormRegistry::instance().get<Tyinshuiji_jieyong>())
            form->fillCustomer(c.row);
    });
    CustomerPicker::instance().receive(QStringLiteral("饮水机清洗"), [](const PickedCustomer& c) {
        if (auto* form = FormRegistry::instance().get<TFyinshuiji_qingxi>())
            form->fillCustomer(c.row);
    });
    // The order form's status panel: the dispensers this customer holds.
    Txiaoshou::setCustomerAction(QStringLiteral("饮水机查看详细"), [](qint64 id, const QString&, QWidget* form) {
        if (auto* returns = FormRegistry::instance().get<Tyinshuiji_guihuan>()) {
            returns->showCustomer(id);
            execOver(returns, form);
        }
    });
    // Each name gets the same modal opener, so these strings must match the registry's names for
    // the forms added above.
    for (const char* name : {"Tyinshuiji_jieyong", "Tyinshuiji_guihuan", "TFyinshuiji_zujie_liushuizhang",
                             "Tyinshuiji_guihuan_chaxun", "TFyinshuiji_qingxi", "TFyinshuiji_qingxi_chaxun"}) {
        const QString form = QString::fromLatin1(name);
        main.registerForm(form, Tmain::Opener([form](QWidget* parent) { openModal(form, parent); }));
    }
}

} // namespace ts
