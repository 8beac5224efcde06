/*
 * Registers the customer list, region and customer-type forms and the main window's openers for
 * them. The list opens modeless and the other two modal.
 */
#include "app/Ucustomer_wiring.h"

#include "app/Umain.h"
#include "widgets/form_registry.h"
#include "customers/Ukehu_leixing.h"
#include "customers/Ukehu_list.h"
#include "customers/Uqvyu_shezhi.h"
#include "widgets/form_registry.h"

namespace ts {

void wireCustomerForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Tkehu_list>();
    forms.add<Tqvyu_shezhi>();
    forms.add<TFkehu_leixing>();

    // From the main window the list manages; whoever picked last leaves no
    // mode behind.
    main.registerForm(QStringLiteral("Tkehu_list"), Tmain::Opener([](QWidget* parent) {
                          // setPickMode runs before openModeless so the list is already in
                          // managing mode when it appears. A list left open by a picker is
                          // switched too.
                          if (auto* list = FormRegistry::instance().get<Tkehu_list>())
                              list->setPickMode(QString());
                          openModeless(QStringLiteral("Tkehu_list"), parent);
                      }));
    // Regions and customer types open modally under the given parent.
    main.registerForm(QStringLiteral("Tqvyu_shezhi"),
                      Tmain::Opener([](QWidget* parent) { openModal(QStringLiteral("Tqvyu_shezhi"), parent); }));
    main.registerForm(QStringLiteral("TFkehu_leixing"),
                      Tmain::Opener([](QWidget* parent) { openModal(QStringLiteral("TFkehu_leixing"), parent); }));
}

} // namespace ts
