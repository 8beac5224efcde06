/*
 * Registers the advance-payment, points-redemption and two journal forms and connects them to
 * their callers. The customer list's 预交货款 action loads the chosen customer into the payment form
 * before showing it. Customers picked in the 积分兑换 mode go to the redemption form. The main
 * window's redemption opener calls start before showing the form, while the two journals open as
 * they are.
 */
#include "app/Ucustomer_money_wiring.h"

#include "app/Umain.h"
#include "customers/Ujifen_duihuan.h"
#include "customers/Ukehu_list.h"
#include "customers/Ujifen_duihuan_chaxun.h"
#include "customers/Uyufukuan_liushuizhang.h"
#include "customers/Uyushou_huokuan.h"
#include "customers/customer_picker.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

namespace ts {

void wireCustomerMoneyForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<TFyushou_huokuan>();
    forms.add<TFjifen_duihuan>();
    forms.add<TFjifen_duihuan_chaxun>();
    forms.add<TFyufukuan_liushuizhang>();

    // customer is the row handed over by the list, and the payment form opens over the list, not
    // the main window.
    Tkehu_list::setCustomerAction(QStringLiteral("预交货款"), [](const QVariantMap& customer, QWidget* list) {
        if (auto* form = FormRegistry::instance().get<TFyushou_huokuan>()) {
            form->prepare(customer);
            execOver(form, list);
        }
    });
    // A form the registry cannot supply makes the pick go nowhere, silently.
    CustomerPicker::instance().receive(QStringLiteral("积分兑换"), [](const PickedCustomer& c) {
        if (auto* form = FormRegistry::instance().get<TFjifen_duihuan>())
            form->fillCustomer(c.row);
    });
    // Redemption needs start on every open from the main window, so it gets its own opener instead
    // of a plain openModal.
    main.registerForm(QStringLiteral("TFjifen_duihuan"), Tmain::Opener([](QWidget* parent) {
                          if (auto* form = FormRegistry::instance().get<TFjifen_duihuan>()) {
                              form->start();
                              execOver(form, parent);
                          }
                      }));
    for (const char* name : {"TFjifen_duihuan_chaxun", "TFyufukuan_liushuizhang"}) {
        const QString form = QString::fromLatin1(name);
        main.registerForm(form, Tmain::Opener([form](QWidget* parent) { openModal(form, parent); }));
    }
}

} // namespace ts
