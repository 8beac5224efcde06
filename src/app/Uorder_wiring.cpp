#include "app/Uorder_wiring.h"

#include "app/Umain.h"
#include "app/Umain_board.h"
#include "widgets/form_registry.h"
#include "customers/Ukehu_list.h"
#include "orders/Ufdingdan_xiugai.h"
#include "orders/Utuidan.h"
#include "orders/Utuihuo.h"
#include "orders/Utuikuan.h"
#include "orders/Uxiaoshou.h"
#include "orders/Uxiaoshou2.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

namespace ts {

namespace {

// An order form already open holds the operator's work: another entry
// brings it to the front instead of starting it again.
bool bringToFront(Txiaoshou* form)
{
    if (!form->isVisible())
        return false;
    form->raise();
    form->activateWindow();
    return true;
}

} // namespace

void wireOrderForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Txiaoshou>();

    // The menu takes one order and comes back; the toolbar button leaves the
    // form open beside the board.
    main.registerForm(QStringLiteral("Txiaoshou"), Tmain::EntryOpener([](QWidget* parent, const QString& entry) {
                          auto* form = FormRegistry::instance().get<Txiaoshou>();
                          if (!form || bringToFront(form))
                              return;
                          form->prepare();
                          if (entry.startsWith(QStringLiteral("toolbar/")))
                              openModeless(QStringLiteral("Txiaoshou"), parent);
                          else
                              openModal(QStringLiteral("Txiaoshou"), parent);
                      }));

    // A double click on the board's order: the order form on its lines.
    forms.add<Tfdingdan_xiugai>();
    main.registerLineForm(QStringLiteral("Tfdingdan_xiugai"), [](QWidget* parent, const QVariantMap& line, const QString&) {
        auto* form = FormRegistry::instance().get<Tfdingdan_xiugai>();
        if (!form)
            return;
        form->prepareOrder(line.value(QStringLiteral("单据编号")).toString());
        execOver(form, parent);
    });

    // 退货 from the board's pop-up, once the board found the line delivered.
    forms.add<Ttuihuo>();
    main.registerLineForm(QStringLiteral("Ttuihuo"), [](QWidget* parent, const QVariantMap& line, const QString&) {
        auto* form = FormRegistry::instance().get<Ttuihuo>();
        if (!form)
            return;
        form->prepare(line.value(QStringLiteral("单据编号")).toString(), line.value(QStringLiteral("客户姓名")).toString(),
                      line.value(QStringLiteral("区域")).toString());
        execOver(form, parent);
    });

    // 退款 from the board's pop-up, once the board found the line settled
    // other than from the balance.
    forms.add<Ttuikuan>();
    main.registerLineForm(QStringLiteral("Ttuikuan"), [](QWidget* parent, const QVariantMap& line, const QString&) {
        auto* form = FormRegistry::instance().get<Ttuikuan>();
        if (!form)
            return;
        form->prepare(line.value(QStringLiteral("单据编号")).toString(), line.value(QStringLiteral("收款方式")).toString());
        execOver(form, parent);
    });

    // 删除订货单 from the toolbar or the board's pop-up, once the board found
    // the selected line neither delivered nor paid other than from the balance.
    forms.add<Ttuidan>();
    main.registerLineForm(QStringLiteral("Ttuidan"), [](QWidget* parent, const QVariantMap& line, const QString&) {
        auto* form = FormRegistry::instance().get<Ttuidan>();
        if (!form)
            return;
        form->prepare(line.value(QStringLiteral("单据编号")).toString(), line.value(QStringLiteral("收款方式")).toString());
        execOver(form, parent);
    });

    // 快速开单 is a call that did not ring: the same window, no call row.
    main.board()->setQuickOrder([](const QString& number) { Txiaoshou2::open(number, Txiaoshou2::Opening::Quick); });
    QObject::connect(&main, &QObject::destroyed, [] { Txiaoshou2::closeAll(); });

    Tkehu_list::setCustomerAction(QStringLiteral("手工开单"), [](const QVariantMap& customer, QWidget* list) {
        auto* form = FormRegistry::instance().get<Txiaoshou>();
        if (!form)
            return;
        const qint64 id = customer.value(QStringLiteral("id")).toLongLong();
        if (form->isVisible()) {
            form->showCustomer(id);
            return;
        }
        form->prepare(id);
        execOver(form, list);
    });
}

} // namespace ts
