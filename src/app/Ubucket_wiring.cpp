/*
 * Registers the bucket forms with the form registry and hooks them to each place that opens them.
 * These places are the main window's menu entries, the board's pop-up on an order line, the
 * customer list's actions, the order form's owed-bucket detail, and the board's lists of the day.
 * Each opener fetches its form from the registry and prepares it: a preset customer, a fresh
 * start, one customer's loans, the return part shown or hidden, or today's list. It then hands the
 * form to execOver with the calling widget.
 */
#include "app/Ubucket_wiring.h"

#include "app/Umain.h"
#include "app/Umain_board.h"
#include "buckets/Uhuantong_chaxun.h"
#include "buckets/Uqiantong_guihuan.h"
#include "buckets/Utong_chuzu.h"
#include "buckets/Utong_chuzu_chaxun.h"
#include "buckets/Utong_guihuan_chaxun.h"
#include "buckets/Utong_huishou.h"
#include "buckets/Utong_qiantong.h"
#include "customers/Ukehu_list.h"
#include "orders/Uxiaoshou.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

namespace ts {

namespace {

// Opens the handover or the return form for `customerId` (0: none chosen).
template <class T> void openFor(qint64 customerId, QWidget* parent)
{
    // If the registry has no form of this type, nothing opens.
    if (auto* form = FormRegistry::instance().get<T>()) {
        // Menu openings pass 0, so the form starts with no customer preset.
        form->setPresetCustomer(customerId);
        execOver(form, parent);
    }
}

} // namespace

void wireBucketForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Ttong_chuzu>();
    forms.add<Ttong_huishou>();
    forms.add<Ttong_qiantong>();
    forms.add<TFqiantong_guihuan>();
    forms.add<Ttong_chuzu_chaxun>();
    forms.add<Ttong_guihuan_chaxun>();
    forms.add<TFhuantong_chaxun>();

    // From the menu with no customer; from the board's pop-up with the
    // selected line's.
    main.registerForm(QStringLiteral("Ttong_chuzu"), Tmain::Opener([](QWidget* parent) { openFor<Ttong_chuzu>(0, parent); }));
    main.registerForm(QStringLiteral("Ttong_huishou"), Tmain::Opener([](QWidget* parent) { openFor<Ttong_huishou>(0, parent); }));
    main.registerLineForm(QStringLiteral("Ttong_chuzu"), [](QWidget* parent, const QVariantMap& line, const QString&) {
        // toLongLong gives 0 when the line has no 客户编号 or the value is not a number, and the form
        // then opens with no customer.
        openFor<Ttong_chuzu>(line.value(QStringLiteral("客户编号")).toLongLong(), parent);
    });
    main.registerLineForm(QStringLiteral("Ttong_huishou"), [](QWidget* parent, const QVariantMap& line, const QString&) {
        openFor<Ttong_huishou>(line.value(QStringLiteral("客户编号")).toLongLong(), parent);
    });
    Tkehu_list::setCustomerAction(QStringLiteral("空桶出租"), [](const QVariantMap& customer, QWidget* list) {
        // The customer list passes its selected row, whose key here is "id" rather than 客户编号.
        openFor<Ttong_chuzu>(customer.value(QStringLiteral("id")).toLongLong(), list);
    });
    Tkehu_list::setCustomerAction(QStringLiteral("空桶回收"), [](const QVariantMap& customer, QWidget* list) {
        openFor<Ttong_huishou>(customer.value(QStringLiteral("id")).toLongLong(), list);
    });

    main.registerForm(QStringLiteral("Ttong_qiantong"), Tmain::Opener([](QWidget* parent) {
                          if (auto* form = FormRegistry::instance().get<Ttong_qiantong>()) {
                              // Opened from the menu, the loans form is reset with startAfresh.
                              // The order form's detail action below opens the same type narrowed
                              // to one customer with showCustomer.
                              form->startAfresh();
                              execOver(form, parent);
                          }
                      }));
    // The order form's 查看详细 beside the owed buckets.
    Txiaoshou::setCustomerAction(QStringLiteral("欠桶查看详细"), [](qint64 id, const QString&, QWidget* form) {
        if (auto* loans = FormRegistry::instance().get<Ttong_qiantong>()) {
            loans->showCustomer(id);
            execOver(loans, form);
        }
    });

    // 借桶归还 returns buckets; 借桶情况查询 only lists the loans.
    main.registerForm(QStringLiteral("TFqiantong_guihuan"), Tmain::EntryOpener([](QWidget* parent, const QString& entry) {
                          if (auto* form = FormRegistry::instance().get<TFqiantong_guihuan>()) {
                              // Two menu entries share this form. Only the entry 借桶归还 shows the
                              // return part; any other entry text hides it.
                              form->setReturnShown(entry == QStringLiteral("借桶归还"));
                              execOver(form, parent);
                          }
                      }));

    // The board's "..." beside the day's bucket figures: each list as it
    // stands today.
    if (MainBoard* board = main.board()) {
        board->setTodaysList(QStringLiteral("今日租桶"), [](QWidget* parent) {
            if (auto* form = FormRegistry::instance().get<Ttong_chuzu_chaxun>()) {
                form->showTodaysJournal();
                execOver(form, parent);
            }
        });
        board->setTodaysList(QStringLiteral("租桶回收"), [](QWidget* parent) { openToday<Ttong_guihuan_chaxun>(parent); });
        board->setTodaysList(QStringLiteral("今日借桶"), [](QWidget* parent) {
            if (auto* form = FormRegistry::instance().get<TFqiantong_guihuan>()) {
                // Today's loans are listed with the return part hidden.
                form->setReturnShown(false);
                form->showToday();
                execOver(form, parent);
            }
        });
        board->setTodaysList(QStringLiteral("借桶归还"), [](QWidget* parent) { openToday<TFhuantong_chaxun>(parent); });
    }

    // These three list forms open by name through openModal with no preparation. Each lambda
    // captures its own QString copy of the name, so it still holds the right name after the loop.
    for (const char* name : {"Ttong_chuzu_chaxun", "Ttong_guihuan_chaxun", "TFhuantong_chaxun"}) {
        const QString form = QString::fromLatin1(name);
        main.registerForm(form, Tmain::Opener([form](QWidget* parent) { openModal(form, parent); }));
    }
}

} // namespace ts
