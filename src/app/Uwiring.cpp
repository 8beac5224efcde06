#include "app/Uwiring.h"

#include "app/Ucaozuoyuan_add.h"
#include "app/Ucaozuoyuan_list.h"
#include "app/Umain.h"
#include "app/Uxiugai_mima.h"
#include "app/Ucall_wiring.h"
#include "app/Ucustomer_wiring.h"
#include "app/Uiou_wiring.h"
#include "app/Umoney_wiring.h"
#include "app/Uorder_wiring.h"
#include "app/Ustaff_wiring.h"
#include "app/Ustock_wiring.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

namespace ts {

void wireForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Txiugai_mima>();
    forms.add<Tcaozuoyuan_list>();
    forms.add<Tcaozuoyuan_add>();
    main.registerForm(QStringLiteral("Tcaozuoyuan_list"),
                      [](QWidget* parent) { openModal(QStringLiteral("Tcaozuoyuan_list"), parent); });
    main.registerForm(QStringLiteral("Txiugai_mima"),
                      [](QWidget* parent) { openModal(QStringLiteral("Txiugai_mima"), parent); });

    wireStockForms(main);
    wireStaffForms(main);
    wireCustomerForms(main);
    wireOrderForms(main);
    wireIouForms(main);
    wireMoneyForms(main);
    wireCallForms(main);
}

} // namespace ts
