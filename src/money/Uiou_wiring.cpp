/*
 * Registers the IOU and repayment forms with the form registry and gives the main window openers
 * for some of them. Three forms are opened by name as modal windows. TFchengpi_shoukuan is opened
 * from a board line instead and receives that line's ids before it is shown over the caller.
 */
#include "money/Uiou_wiring.h"

#include "app/Umain.h"
#include "app/Uwiring.h"
#include "money/Uchengpi_shoukuan.h"
#include "money/Uhuankuan_chaxun.h"
#include "money/Uhuankuan_huanpiao.h"
#include "money/Uhuanpiao_chaxun.h"
#include "money/Uqiandan_chaxun.h"
#include "money/Uqiandan_huizong.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

namespace ts {

void wireIouForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<TFchengpi_shoukuan>();
    forms.add<Tqiandan_chaxun>();
    // Opened from the IOU query only.
    forms.add<TFhuankuan_huanpiao>();
    forms.add<TFqiandan_huizong>();
    forms.add<TFhuankuan_chaxun>();
    forms.add<TFhuanpiao_chaxun>();

    // Each lambda captures its own copy of name, so every opener still opens its own form after
    // the loop has ended.
    for (const QString& name : {QStringLiteral("Tqiandan_chaxun"), QStringLiteral("TFhuankuan_chaxun"),
                                QStringLiteral("TFhuanpiao_chaxun")})
        main.registerForm(name, Tmain::Opener([name](QWidget* parent) { openModal(name, parent); }));

    // The board hands over the ids of the unpaid lines it shows.
    main.registerLineForm(QStringLiteral("TFchengpi_shoukuan"),
                          [](QWidget* parent, const QVariantMap& line, const QString&) {
                              // If the registry has no instance of the form, nothing opens.
                              auto* form = FormRegistry::instance().get<TFchengpi_shoukuan>();
                              if (!form)
                                  return;
                              QList<qint64> ids;
                              // A line without an "ids" entry gives an empty list, so the form
                              // gets no ids; each value is converted to a 64-bit id.
                              for (const QVariant& id : line.value(QStringLiteral("ids")).toList())
                                  ids << id.toLongLong();
                              form->setLines(ids);
                              execOver(form, parent);
                          });
}

} // namespace ts
