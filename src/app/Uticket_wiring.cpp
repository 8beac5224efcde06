/*
 * Wires the water-ticket forms. Registration, correction and manual use go into the registry, and
 * two of them get plain modal menu entries. Sale and take-back each get a menu opener for no
 * customer, a board-line opener for the line's customer, and a customer-list action. The order
 * form gets a sale action for its customer, and the customer picker's results fill whichever of
 * the two forms it was opened for. Last, the prepaid forms get hooks that reach the customer list.
 */
#include "app/Uticket_wiring.h"

#include "app/Umain.h"
#include "customers/Ukehu_list.h"
#include "customers/customer_picker.h"
#include "orders/Uxiaoshou.h"
#include "prepaid/Uprepaid_customer.h"
#include "prepaid/Ushuipiao_dengji.h"
#include "prepaid/Ushuipiao_genzong_luru.h"
#include "prepaid/Ushuipiao_guanli.h"
#include "prepaid/Ushuipiao_huishou.h"
#include "prepaid/Ushuipiao_shengyu_genggai.h"
#include "session/app_context.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

namespace ts {

namespace {

// Opens the sale or take-back form for `customerId` (0: nobody yet) over
// `parent`, modally.
template <class T> void openFor(qint64 customerId, QWidget* parent)
{
    // Nothing happens when the registry cannot produce the form. prepare runs before execOver, so
    // the form opens on the given customer, or on none for 0.
    if (auto* form = FormRegistry::instance().get<T>()) {
        form->prepare(customerId);
        execOver(form, parent);
    }
}

template <class T> void openerFor(Tmain& main)
{
    FormRegistry::instance().add<T>();
    // The menu opener and the board-line opener share the name from nameOf<T>. The menu passes 0,
    // and the line passes its 客户编号, which is 0 when missing.
    main.registerForm(FormRegistry::nameOf<T>(), Tmain::Opener([](QWidget* parent) { openFor<T>(0, parent); }));
    main.registerLineForm(FormRegistry::nameOf<T>(), [](QWidget* parent, const QVariantMap& line, const QString&) {
        openFor<T>(line.value(QStringLiteral("客户编号")).toLongLong(), parent);
    });
}

} // namespace

void wireTicketForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Tshuipiao_dengji>();
    forms.add<Tshuipiao_shengyu_genggai>();
    forms.add<TFshuipiao_genzong_luru>();
    // The balance-correction form is registered but gets no menu entry here.
    for (const char* form : {"Tshuipiao_dengji", "TFshuipiao_genzong_luru"}) {
        const QString name = QString::fromLatin1(form);
        main.registerForm(name, Tmain::Opener([name](QWidget* parent) { openModal(name, parent); }));
    }

    // The menu opens them for nobody; the board's pop-up for the customer of
    // the selected line.
    openerFor<Tshuipiao_guanli>(main);
    openerFor<Tshuipiao_huishou>(main);

    // The same form and customer id path as the menu opener, but the id comes from the list row's
    // "id".
    Tkehu_list::setCustomerAction(QStringLiteral("水票销售"), [](const QVariantMap& customer, QWidget* list) {
        openFor<Tshuipiao_guanli>(customer.value(QStringLiteral("id")).toLongLong(), list);
    });
    Tkehu_list::setCustomerAction(QStringLiteral("水票回收"), [](const QVariantMap& customer, QWidget* list) {
        openFor<Tshuipiao_huishou>(customer.value(QStringLiteral("id")).toLongLong(), list);
    });
    // The order form sells tickets to the customer it shows.
    Txiaoshou::setCustomerAction(QStringLiteral("水票销售"), [](qint64 id, const QString&, QWidget* form) {
        openFor<Tshuipiao_guanli>(id, form);
    });

    // Picker results go to the form the registry already holds, keyed by the mode string the pick
    // was made with. Nothing happens when there is no form.
    CustomerPicker::instance().receive(QStringLiteral("水票销售"), [](const PickedCustomer& c) {
        if (auto* form = FormRegistry::instance().get<Tshuipiao_guanli>())
            form->fillCustomer(c.row);
    });
    CustomerPicker::instance().receive(QStringLiteral("回收水票"), [](const PickedCustomer& c) {
        if (auto* form = FormRegistry::instance().get<Tshuipiao_huishou>())
            form->fillCustomer(c.row);
    });

    // The prepaid forms sit below the customer list; they reach it here.
    PrepaidCustomerHooks hooks;
    // The mode is passed through unchanged, so it must match one of the keys given to receive
    // above.
    hooks.pick = [](const QString& mode, QWidget* parent) { Tkehu_list::pick(mode, parent); };
    // The IOU notice is read from the application database for the customer and product given.
    hooks.iouNotice = [](qint64 customerId, const QString& product) {
        return CustomerPicker::iouNotice(appDb(), customerId, product);
    };
    // The hooks are moved in whole; each field set here replaces whatever hooks were there before.
    setPrepaidCustomerHooks(std::move(hooks));
}

} // namespace ts
