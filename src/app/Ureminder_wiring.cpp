#include "app/Ureminder_wiring.h"

#include "app/Umain.h"
#include "reminders/Utixing_shezhi.h"
#include "reminders/Uweidingshi_chaoshi_kehu.h"
#include "reminders/Uyinshuiji_qingxi_tixing.h"
#include "reminders/Uyuyue_tixing.h"
#include "reminders/Uyuyue_xinxi.h"
#include "reminders/reminders.h"
#include "session/app_context.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// How long a reminder waits when its timer fired in the middle of another
// operation's write.
constexpr int kRetryMs = 1000;

// A timer may fire while a progress box of an open write runs the event
// loop: a reminder then would read inside that write and show its window
// there. It waits until the write is over instead.
void whenNoWrite(Tmain& main, const std::function<void()>& work)
{
    if (hasAppDb() && appDb().inTransaction()) {
        QPointer<Tmain> window(&main);
        QTimer::singleShot(kRetryMs, &main, [window, work] {
            if (window)
                whenNoWrite(*window, work);
        });
        return;
    }
    runAction(&main, work);
}

// The window a reminder shows itself over: a modal form that is open, else
// the main window.
QWidget* over(Tmain& main)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : &main;
}

// The overdue customers: at start-up silent when off or when nobody is
// overdue; from the menu it says so.
void overdueCheck(Tmain& main, bool fromMenu)
{
    const Reminders::Settings s = Reminders(appDb()).settings();
    if (s.overdueDays == 0) {
        if (fromMenu)
            Messages::instance().information(&main, str("请先进行未订水超时设置！！"));
        return;
    }
    auto* form = FormRegistry::instance().get<TFweidingshi_chaoshi_kehu>();
    if (!form)
        return;
    if (!form->showOverdue(s.overdueDays, s.includeNeverOrdered)) {
        if (fromMenu)
            Messages::instance().information(&main, str("未发现超时未订水客户！！"));
        return;
    }
    openModeless(QStringLiteral("TFweidingshi_chaoshi_kehu"), &main);
}

// The bookings due. While the reminder is up a new check only refreshes it.
void bookingCheck(Tmain& main)
{
    const Reminders::Settings s = Reminders(appDb()).settings();
    if (s.bookingMinutes == 0)
        return;
    auto* form = FormRegistry::instance().get<TFyuyue_tixing>();
    if (!form)
        return;
    const bool any = form->check(s.bookingMinutes);
    if (any && !form->isVisible())
        execOver(form, over(main));
}

void cleaningCheck(Tmain& main)
{
    if (Reminders(appDb()).settings().cleaningDays == 0)
        return;
    auto* form = FormRegistry::instance().get<TFyinshuiji_qingxi_tixing>();
    if (form && form->check() && !form->isVisible())
        execOver(form, over(main));
}

} // namespace

void wireReminderForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    QPointer<Tmain> window(&main);
    forms.add(QStringLiteral("TFtixing_shezhi"), [window]() -> QWidget* {
        auto* form = new TFtixing_shezhi;
        // The repeating booking check follows the saved interval; one that
        // was not running waits for the next start of the program.
        QObject::connect(form, &TFtixing_shezhi::bookingIntervalChanged, form, [window](int minutes) {
            QTimer* timer = window ? window->timer(QStringLiteral("Timer4")) : nullptr;
            if (!timer)
                return;
            if (minutes == 0) {
                timer->stop();
            } else {
                const bool running = timer->isActive();
                timer->setInterval(minutes * 60000);
                if (running)
                    timer->start();
            }
        });
        return form;
    });
    forms.add<TFweidingshi_chaoshi_kehu>();
    forms.add<TFyuyue_tixing>();
    forms.add<TFyinshuiji_qingxi_tixing>();
    forms.add<TFyuyue_xinxi>();

    for (const char* name : {"TFtixing_shezhi", "TFyuyue_tixing", "TFyinshuiji_qingxi_tixing"}) {
        const QString form = QString::fromLatin1(name);
        main.registerForm(form, Tmain::Opener([form](QWidget* parent) { openModal(form, parent); }));
    }
    main.registerForm(QStringLiteral("TFyuyue_xinxi"), Tmain::Opener([](QWidget* parent) {
                          openModeless(QStringLiteral("TFyuyue_xinxi"), parent);
                      }));
    main.setEntryHandler(str("超时订水客户提醒"), [window] {
        if (window)
            overdueCheck(*window, true);
    });

    const auto work = [window](void (*check)(Tmain&)) {
        return [window, check] {
            if (window)
                whenNoWrite(*window, [window, check] {
                    if (window)
                        check(*window);
                });
        };
    };
    main.setTimerWork(QStringLiteral("Timer2"), work([](Tmain& m) { overdueCheck(m, false); }));
    main.setTimerWork(QStringLiteral("Timer3"), work(bookingCheck));
    main.setTimerWork(QStringLiteral("Timer4"), work(bookingCheck));
    main.setTimerWork(QStringLiteral("Timer5"), work(cleaningCheck));
}

} // namespace ts
