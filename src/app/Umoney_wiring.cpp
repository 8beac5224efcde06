#include "app/Umoney_wiring.h"

#include "app/Umain.h"
#include "money/Ushoukuan.h"
#include "orders/Ufahuo.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

namespace ts {

void wireMoneyForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Tfahuo>();
    forms.add<Tshoukuan>();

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
        form->prepare(line.value(QStringLiteral("单据编号")).toString(), entry);
        execOver(form, parent);
    });
}

} // namespace ts
