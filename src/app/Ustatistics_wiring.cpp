/*
 * Registers the statistics forms and the customer follow-up with FormRegistry and hooks them to
 * the main window. Three statistics open modally from the menu, and the purchase statistics open
 * modeless. The follow-up form opens for a customer id taken either from the board's selected line
 * or from the customer list.
 */
#include "app/Ustatistics_wiring.h"

#include "app/Umain.h"
#include "customers/Uchaxun.h"
#include "customers/Ukehu_goumai_chaxun.h"
#include "customers/Ukehu_list.h"
#include "customers/Ukehu_zhuizong.h"
#include "money/Uchanpin_xiaoshou_tongji.h"
#include "money/Udangri_yeji.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

namespace ts {

namespace {

void followUp(qint64 customerId, QWidget* parent)
{
    // When the registry cannot produce the form, nothing is opened. The customer is set before
    // execOver, so the form opens on that customer.
    auto* form = FormRegistry::instance().get<TFkehu_zhuizong>();
    if (!form)
        return;
    form->setCustomer(customerId);
    execOver(form, parent);
}

} // namespace

void wireStatisticsForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Tchanpin_xiaoshou_tongji>();
    forms.add<Tdangri_yeji>();
    forms.add<Tkehu_goumai_chaxun>();
    forms.add<Tchaxun>();
    forms.add<TFkehu_zhuizong>();

    // Each name here must match a form registered above, because openModal finds the form by that
    // name.
    for (const QString& name : {QStringLiteral("Tchanpin_xiaoshou_tongji"), QStringLiteral("Tdangri_yeji"),
                                QStringLiteral("Tchaxun")})
        main.registerForm(name, Tmain::Opener([name](QWidget* parent) { openModal(name, parent); }));
    // The purchase statistics stay open beside the board.
    main.registerForm(QStringLiteral("Tkehu_goumai_chaxun"), Tmain::Opener([](QWidget* parent) {
                          openModeless(QStringLiteral("Tkehu_goumai_chaxun"), parent);
                      }));

    // The board's 客户追踪 (pop-up and toolbar) follows the customer of the
    // selected order line.
    main.registerLineForm(QStringLiteral("TFkehu_zhuizong"),
                          [](QWidget* parent, const QVariantMap& line, const QString&) {
                              // The id comes from the line's 客户编号 column. A missing or non-numeric
                              // value becomes 0 through toLongLong.
                              followUp(line.value(QStringLiteral("客户编号")).toLongLong(), parent);
                          });
    Tkehu_list::setCustomerAction(QStringLiteral("客户追踪"), [](const QVariantMap& customer, QWidget* list) {
        // Customer-list rows carry the id under the key "id", not 客户编号.
        followUp(customer.value(QStringLiteral("id")).toLongLong(), list);
    });
}

} // namespace ts
