/*
 * Registers the empty-bucket forms, gives each a modal opener on the main window and connects
 * customer picking. The exchange form gets a hook that opens the customer list in a pick mode. The
 * picker then hands the chosen row to the sales or exchange form, matched by mode string.
 */
#include "app/Uempty_wiring.h"

#include "app/Umain.h"
#include "buckets/Ukongtong_chuku.h"
#include "buckets/Ukongtong_duihuan.h"
#include "buckets/Ukongtong_kucun.h"
#include "buckets/Ukongtong_ruku.h"
#include "buckets/Utong_chuku_mingxi.h"
#include "buckets/Utong_ruku_mingxi.h"
#include "customers/Ukehu_list.h"
#include "customers/customer_picker.h"
#include "orders/Ukongtong_xiaoshou.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

namespace ts {

void wireEmptyForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Tkongtong_ruku>();
    forms.add<Tkongtong_chuku>();
    forms.add<Tkongtong_kucun>();
    forms.add<TFtong_ruku_mingxi>();
    forms.add<TFtong_chuku_mingxi>();
    forms.add<TFkongtong_xiaoshou>();
    forms.add<TFkongtong_duihuan>();

    // The exchange form reaches the customer list only through this hook. The mode it passes has
    // to equal the 空桶对换 receiver below for the choice to arrive.
    TFkongtong_duihuan::setCustomerPick([](const QString& mode, QWidget* parent) { Tkehu_list::pick(mode, parent); });
    // Picks in the 空桶销售 mode fill the sales form. A missing form drops the pick.
    CustomerPicker::instance().receive(QStringLiteral("空桶销售"), [](const PickedCustomer& c) {
        if (auto* form = FormRegistry::instance().get<TFkongtong_xiaoshou>())
            form->fillCustomer(c.row);
    });
    CustomerPicker::instance().receive(QStringLiteral("空桶对换"), [](const PickedCustomer& c) {
        if (auto* form = FormRegistry::instance().get<TFkongtong_duihuan>())
            form->fillCustomer(c.row);
    });
    for (const char* name : {"Tkongtong_ruku", "Tkongtong_chuku", "Tkongtong_kucun", "TFtong_ruku_mingxi",
                             "TFtong_chuku_mingxi", "TFkongtong_xiaoshou", "TFkongtong_duihuan"}) {
        const QString form = QString::fromLatin1(name);
        main.registerForm(form, Tmain::Opener([form](QWidget* parent) { openModal(form, parent); }));
    }
}

} // namespace ts
