/*
 * Registers the data-initialisation window and its three entry forms, plus the main-window opener
 * for the first. The initialisation window comes from a factory so it can receive its backup step
 * before being returned.
 */
#include "app/Uinitialisation_wiring.h"

#include "app/Ukongtong_chushihua.h"
#include "app/Ukucun_chushihua.h"
#include "app/Umain.h"
#include "app/Uqiandan_chushihua.h"
#include "app/Ushujv_chushihua.h"
#include "app/Ushujv_guanli.h"
#include "widgets/form_registry.h"

namespace ts {

void wireInitialisationForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    // Nothing is cleared before a copy of everything is made.
    forms.add(QStringLiteral("Tshujv_chushihua"), []() -> QWidget* {
        auto* form = new Tshujv_chushihua;
        // The step calls Tshujv_guanli::backupFirst with the form as parent and the 初始化前 label,
        // and hands its result back to the form.
        form->setBackupStep([form] { return Tshujv_guanli::backupFirst(form, QString::fromUtf8("初始化前")); });
        return form;
    });
    // These three are only registered here; no main-window entry opens them.
    forms.add<Tkongtong_chushihua>();
    forms.add<Tkucun_chushihua>();
    forms.add<Tqiandan_chushihua>();
    main.registerForm(QStringLiteral("Tshujv_chushihua"),
                      [](QWidget* parent) { openModal(QStringLiteral("Tshujv_chushihua"), parent); });
}

} // namespace ts
