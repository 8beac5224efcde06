/*
 * Top-level wiring of every form into the main window. It registers the operator, password,
 * station-info, work-mode and data-management forms, gives them entries, then calls each area's
 * wiring function once.
 */
#include "app/Uwiring.h"

#include "app/Ubucket_wiring.h"
#include "app/Ucall_wiring.h"
#include "app/Ucard_wiring.h"
#include "app/Uclosing_wiring.h"
#include "app/Ucustomer_money_wiring.h"
#include "app/Udispenser_wiring.h"
#include "app/Uempty_wiring.h"
#include "app/Ucaozuoyuan_add.h"
#include "app/Ucaozuoyuan_list.h"
#include "app/Ucustomer_wiring.h"
#include "app/Ugongzuo_moshi.h"
#include "app/Uinitialisation_wiring.h"
#include "app/Uiou_wiring.h"
#include "app/Umain.h"
#include "app/Umoney_wiring.h"
#include "app/Uorder_wiring.h"
#include "app/Ureminder_wiring.h"
#include "app/Ushuizhan_xinxi.h"
#include "app/Ushujv_guanli.h"
#include "app/Usms_wiring.h"
#include "app/Ustaff_wiring.h"
#include "app/Ustatistics_wiring.h"
#include "app/Ustock_wiring.h"
#include "app/Uticket_wiring.h"
#include "app/Uxiugai_mima.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

namespace ts {

void wireForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Txiugai_mima>();
    forms.add<Tcaozuoyuan_list>();
    forms.add<Tcaozuoyuan_add>();
    forms.add<TFshuizhan_xinxi>();
    forms.add<TFgongzuo_moshi>();
    forms.add<Tshujv_guanli>();
    // These plain lambdas open their forms modally by registry name.
    main.registerForm(QStringLiteral("Tcaozuoyuan_list"),
                      [](QWidget* parent) { openModal(QStringLiteral("Tcaozuoyuan_list"), parent); });
    main.registerForm(QStringLiteral("Txiugai_mima"),
                      [](QWidget* parent) { openModal(QStringLiteral("Txiugai_mima"), parent); });
    // The names are copied into the lambdas by value, like the other wiring loops.
    for (const char* name : {"TFshuizhan_xinxi", "TFgongzuo_moshi"}) {
        const QString form = QString::fromLatin1(name);
        main.registerForm(form, [form](QWidget* parent) { openModal(form, parent); });
    }

    // The data window for one use at a time: 数据备份 or 数据恢复.
    main.registerForm(QStringLiteral("Tshujv_guanli"), Tmain::EntryOpener([](QWidget* parent, const QString& entry) {
                          if (auto* form = FormRegistry::instance().get<Tshujv_guanli>()) {
                              form->setUse(entry == QStringLiteral("数据恢复") ? Tshujv_guanli::Use::Restore
                                                                              : Tshujv_guanli::Use::Backup);
                              // setUse runs before execOver, so only the matching button is
                              // enabled when the window appears.
                              execOver(form, parent);
                          }
                      }));

    // Each area registers its own forms and entries. Some also add customer-list, board or picker
    // actions; the ticket and statistics wirings both add customer-list actions under different
    // names.
    wireStockForms(main);
    wireCardForms(main);
    wireTicketForms(main);
    wireCustomerMoneyForms(main);
    wireDispenserForms(main);
    wireEmptyForms(main);
    wireBucketForms(main);
    wireStaffForms(main);
    wireCustomerForms(main);
    wireOrderForms(main);
    wireIouForms(main);
    wireMoneyForms(main);
    wireClosingForms(main);
    wireCallForms(main);
    wireReminderForms(main);
    wireStatisticsForms(main);
    wireSmsForms(main);
    wireInitialisationForms(main);
}

} // namespace ts
