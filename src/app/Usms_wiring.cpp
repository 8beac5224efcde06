#include "app/Usms_wiring.h"

#include "app/Umain.h"
#include "session/app_context.h"
#include "sms/Uduanxin_fasong.h"
#include "sms/Uduanxin_fasong_xiangxi.h"
#include "sms/Uduanxin_zhanghu.h"
#include "sms/sms_sender.h"
#include "storage/db.h"
#include "widgets/form_registry.h"

#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace ts {

namespace {

const QString kTimer = QStringLiteral("Timer_duanxin");

QTimer* smsTimer(const QPointer<Tmain>& window)
{
    return window ? window->timer(kTimer) : nullptr;
}

// The station's sender, made on the first tick: the window exists before
// the program has its database.
struct SenderHolder {
    QPointer<sms::Sender> sender;
    // The database failure last told, so that a failing database is not
    // written to standard error once a second.
    QString told;
};

void tick(const QPointer<Tmain>& window, SenderHolder& holder)
{
    if (!window || !hasAppDb())
        return;
    if (!holder.sender)
        holder.sender = new sms::Sender(appDb(), programDir(), window);
    try {
        if (holder.sender->tick() == sms::Sender::Tick::NoAccount) {
            if (QTimer* t = smsTimer(window))
                t->stop();
        }
        holder.told.clear();
    } catch (const DbError& e) {
        // Nobody asked for this tick: a box every second would bury the
        // operator. The next tick tries again.
        if (e.message() != holder.told) {
            holder.told = e.message();
            std::fprintf(stderr, "tongshui: SMS sender: %s\n", e.message().toLocal8Bit().constData());
        }
    }
}

} // namespace

void wireSmsForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    QPointer<Tmain> window(&main);
    forms.add(QStringLiteral("TFduanxin_zhanghu"), [window]() -> QWidget* {
        auto* form = new TFduanxin_zhanghu;
        QObject::connect(form, &TFduanxin_zhanghu::accountSaved, form, [window] {
            if (QTimer* t = smsTimer(window))
                t->start();
        });
        QObject::connect(form, &TFduanxin_zhanghu::accountRemoved, form, [window] {
            if (QTimer* t = smsTimer(window))
                t->stop();
        });
        return form;
    });
    forms.add<TFduanxin_fasong>();
    forms.add<TFduanxin_fasong_xiangxi>();

    for (const char* name : {"TFduanxin_zhanghu", "TFduanxin_fasong_xiangxi"}) {
        const QString form = QString::fromLatin1(name);
        main.registerForm(form, Tmain::Opener([form](QWidget* parent) { openModal(form, parent); }));
    }
    // Messages are written beside the customer list and the board.
    main.registerForm(QStringLiteral("TFduanxin_fasong"), Tmain::Opener([](QWidget* parent) {
                          openModeless(QStringLiteral("TFduanxin_fasong"), parent);
                      }));

    auto holder = std::make_shared<SenderHolder>();
    main.setTimerWork(kTimer, [window, holder] { tick(window, *holder); });
}

} // namespace ts
