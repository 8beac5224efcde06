/*
 * Registers the fourteen stock forms with FormRegistry and gives nine of them main-window entries
 * that open them modally by name. The two add forms for stock movements, the product and supplier
 * add forms and the product-type form get no entry here.
 */
#include "app/Ustock_wiring.h"

#include "app/Umain.h"
#include "widgets/form_registry.h"
#include "stock/Ugonghuoshang_add.h"
#include "stock/Ugonghuoshang_list.h"
#include "stock/Ukufang_guanli.h"
#include "stock/Ushangpin_add.h"
#include "stock/Ushangpin_leixing.h"
#include "stock/Ushangpin_list.h"
#include "stock/Uchuku.h"
#include "stock/Uchuku_add.h"
#include "stock/Uchuku_mingxi.h"
#include "stock/Uruku.h"
#include "stock/Uruku_add.h"
#include "stock/Uruku_huizong.h"
#include "stock/Uruku_mingxi.h"
#include "stock/Uzongkucun.h"
#include "widgets/form_registry.h"

namespace ts {

void wireStockForms(Tmain& main)
{
    // Every form is registered before any entry that names it.
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Tshangpin_list>();
    forms.add<Tshangpin_add>();
    forms.add<Tkufang_guanli>();
    forms.add<TFshangpin_leixing>();
    forms.add<TFgonghuoshang_add>();
    forms.add<TFgonghuoshang_list>();
    forms.add<Tzongkucun>();
    forms.add<Truku>();
    forms.add<Truku_add>();
    forms.add<Tchuku>();
    forms.add<Tchuku_add>();
    forms.add<Truku_mingxi>();
    forms.add<Tchuku_mingxi>();
    forms.add<TFruku_huizong>();

    for (const char* form : {"Tshangpin_list", "Tkufang_guanli", "TFgonghuoshang_list", "Truku", "Tchuku", "Tzongkucun",
                             "Truku_mingxi", "Tchuku_mingxi", "TFruku_huizong"}) {
        // Each name is turned into a QString once and copied by value into its opener lambda.
        const QString name = QString::fromLatin1(form);
        main.registerForm(name, Tmain::Opener([name](QWidget* parent) { openModal(name, parent); }));
    }
}

} // namespace ts
