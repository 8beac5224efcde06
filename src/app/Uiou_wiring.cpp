/*
 * Registers the IOU forms and hooks them to the main window, the board and the order form. From
 * the menu, the IOU query is reset to no customer and today's dates. From the order form, it is
 * preset to one customer over a long range and searched before it appears. The batch receipt form
 * opens from a board line that carries the ids of unpaid lines.
 */
#include "app/Uiou_wiring.h"

#include "app/Umain.h"
#include "app/Umain_board.h"
#include "widgets/form_registry.h"
#include "money/Uchengpi_shoukuan.h"
#include "money/Uhuankuan_chaxun.h"
#include "money/Uhuankuan_huanpiao.h"
#include "money/Uhuanpiao_chaxun.h"
#include "money/Uqiandan_chaxun.h"
#include "money/Uqiandan_huizong.h"
#include "orders/Uxiaoshou.h"
#include "session/clock.h"
#include "widgets/action.h"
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

    // The two repayment lists open modally as they stand, under the given names.
    for (const QString& name : {QStringLiteral("TFhuankuan_chaxun"), QStringLiteral("TFhuanpiao_chaxun")})
        main.registerForm(name, Tmain::Opener([name](QWidget* parent) { openModal(name, parent); }));
    // The board's "..." beside the day's repayments.
    if (MainBoard* board = main.board()) {
        board->setTodaysList(QStringLiteral("今日还票"), [](QWidget* parent) { openToday<TFhuanpiao_chaxun>(parent); });
        board->setTodaysList(QStringLiteral("今日还款"), [](QWidget* parent) { openToday<TFhuankuan_chaxun>(parent); });
    }
    // From the menu the query starts afresh: no customer, today to today.
    main.registerForm(QStringLiteral("Tqiandan_chaxun"), Tmain::Opener([](QWidget* parent) {
                          if (auto* query = FormRegistry::instance().get<Tqiandan_chaxun>())
                              query->prepare(QString(), 0, clock::today(), clock::today());
                          openModal(QStringLiteral("Tqiandan_chaxun"), parent);
                      }));

    // The order form's 查看详细 beside 签单情况: the customer's IOUs of the
    // last five years, listed at once.
    Txiaoshou::setCustomerAction(QStringLiteral("签单查看详细"), [](qint64 id, const QString& name, QWidget* form) {
        auto* query = FormRegistry::instance().get<Tqiandan_chaxun>();
        if (!query)
            return;
        const QDate today = clock::today();
        // The range runs 1825 days back and ends one day after today. Today itself is therefore
        // inside the range whichever way the end is compared.
        query->prepare(name, id, today.addDays(-1825), today.addDays(1));
        // search runs before the dialog is shown, so results are already listed. Its outcome is
        // not checked, so a failed search still opens the form.
        runAction(query, [query] { query->search(); });
        execOver(query, form);
    });

    // The board hands over the ids of the unpaid lines it shows.
    main.registerLineForm(QStringLiteral("TFchengpi_shoukuan"),
                          [](QWidget* parent, const QVariantMap& line, const QString&) {
                              auto* form = FormRegistry::instance().get<TFchengpi_shoukuan>();
                              if (!form)
                                  return;
                              QList<qint64> ids;
                              // A missing "ids" entry converts to an empty list, and setLines then
                              // gets no ids.
                              for (const QVariant& id : line.value(QStringLiteral("ids")).toList())
                                  ids << id.toLongLong();
                              form->setLines(ids);
                              execOver(form, parent);
                          });
}

} // namespace ts
