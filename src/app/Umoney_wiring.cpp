/*
 * Registers the delivery and money forms with the form registry, then gives the main window
 * openers for them: menu forms by class name, the board's two day's-money buttons, and line forms
 * that act on a board line. Each opener looks up its form in the registry only when it runs, and
 * does nothing if the lookup yields null.
 */
#include "app/Umoney_wiring.h"

#include "app/Umain.h"
#include "app/Umain_board.h"
#include "money/Ufeiyong_chaxun.h"
#include "money/Ufeiyong_dengji.h"
#include "money/Ushoukuan.h"
#include "money/Ushouru_lb.h"
#include "money/Uyewudan.h"
#include "money/Uzhichu_dengji.h"
#include "money/Uzhichu_lb.h"
#include "orders/Ufahuo.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

namespace ts {

void wireMoneyForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Tfahuo>();
    forms.add<Tshoukuan>();
    forms.add<Tfeiyong_dengji>();
    forms.add<Tfeiyong_chaxun>();
    forms.add<Tyewudan>();
    forms.add<Tzhichu_dengji>();
    forms.add<TFshouru_lb>();
    forms.add<TFzhichu_lb>();

    // The menu's entry forms always start a new entry; the query's 修改 is
    // the way to change one.
    main.registerForm(QStringLiteral("Tfeiyong_dengji"), [](QWidget* parent) {
        if (auto* form = FormRegistry::instance().get<Tfeiyong_dengji>()) {
            form->newEntry();
            execOver(form, parent);
        }
    });
    main.registerForm(QStringLiteral("Tzhichu_dengji"), [](QWidget* parent) {
        if (auto* form = FormRegistry::instance().get<Tzhichu_dengji>()) {
            form->newEntry();
            execOver(form, parent);
        }
    });
    // The class name is captured by value, so each opener keeps its own copy after the loop ends.
    for (const char* name : {"Tfeiyong_chaxun", "Tyewudan"}) {
        const QString form = QString::fromLatin1(name);
        main.registerForm(form, [form](QWidget* parent) { openModal(form, parent); });
    }
    // The first opener serves 今日收支汇总单 (today's Tyewudan), the second 今日收支明细单 (today's
    // Tfeiyong_chaxun). Both capture main by reference and show over it.
    main.board()->setTodaysMoney(
        [&main] {
            if (auto* form = FormRegistry::instance().get<Tyewudan>()) {
                form->showToday();
                execOver(form, &main);
            }
        },
        [&main] {
            if (auto* form = FormRegistry::instance().get<Tfeiyong_chaxun>()) {
                form->showToday();
                execOver(form, &main);
            }
        });

    // Delivery needs only the line's 单据编号. The entry caption is ignored.
    main.registerLineForm(QStringLiteral("Tfahuo"), [](QWidget* parent, const QVariantMap& line, const QString&) {
        auto* form = FormRegistry::instance().get<Tfahuo>();
        if (!form)
            return;
        form->prepare(line.value(QStringLiteral("单据编号")).toString());
        execOver(form, parent);
    });
    main.registerLineForm(QStringLiteral("Tshoukuan"), [](QWidget* parent, const QVariantMap& line, const QString& entry) {
        auto* form = FormRegistry::instance().get<Tshoukuan>();
        if (!form)
            return;
        // The entry caption goes along, so one receipt form can tell which board entry asked for
        // it.
        form->prepare(line.value(QStringLiteral("单据编号")).toString(), entry);
        execOver(form, parent);
    });
}

} // namespace ts
