/*
 * Registers the four checkout and month-end forms and gives the main window a modal opener for
 * each.
 */
#include "app/Uclosing_wiring.h"

#include "app/Umain.h"
#include "money/Ujiezhang.h"
#include "money/Ujiezhang_chaxun.h"
#include "money/Uyuejie.h"
#include "money/Uyuejie_chaxun.h"
#include "widgets/form_registry.h"

namespace ts {

void wireClosingForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<TFjiezhang>();
    forms.add<TFjiezhang_chaxun>();
    forms.add<TFyuejie>();
    forms.add<TFyuejie_chaxun>();
    // openModal looks each form up by this string, so every entry has to equal the name the
    // registry holds for it.
    for (const char* name : {"TFjiezhang", "TFjiezhang_chaxun", "TFyuejie", "TFyuejie_chaxun"}) {
        const QString form = QString::fromLatin1(name);
        main.registerForm(form, [form](QWidget* parent) { openModal(form, parent); });
    }
}

} // namespace ts
