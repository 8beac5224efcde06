#include "app/Ucall_wiring.h"

#include "app/Umain.h"
#include "app/Umain_board.h"
#include "widgets/form_registry.h"
#include "session/app_context.h"
#include "calls/Ubofang.h"
#include "calls/Ulaidian_jilu.h"
#include "calls/call_arrival.h"
#include "calls/caller_id_box.h"
#include "calls/serial_modem.h"
#include "session/login_values.h"
#include "widgets/form_registry.h"
#include "widgets/messages.h"

#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace ts {

namespace {

QString& simulatedScript()
{
    static QString file;
    return file;
}

// A failure found inside a port or timer event is shown after it: a message
// box there would run the event loop inside the event.
void tellLater(Tmain& main, const QString& text)
{
    QPointer<Tmain> window = &main;
    QTimer::singleShot(0, &main, [window, text] { Messages::instance().information(window, text); });
}

} // namespace

void setSimulatedCallerIdScript(const QString& file)
{
    simulatedScript() = file;
}

void wireCallForms(Tmain& main)
{
    // The call log outlives the main window at the end of the program.
    QPointer<RecordingPlayer> player = new RecordingPlayer(&main, &main);
    auto play = [player](const QString& file) {
        if (player)
            player->play(file);
    };
    auto stop = [player] {
        if (player)
            player->stop();
    };
    if (MainBoard* board = main.board())
        board->setPlayer(play, stop);

    FormRegistry::instance().add(QStringLiteral("Tlaidian_jilu"), [play, stop]() -> QWidget* {
        auto* form = new Tlaidian_jilu;
        form->setPlayer(play, stop);
        return form;
    });
    main.registerForm(QStringLiteral("Tlaidian_jilu"),
                      [](QWidget* parent) { openModal(QStringLiteral("Tlaidian_jilu"), parent); });
}

void wireCallReceivers(Tmain& main, const LoginValues& login, std::function<void(const QString& number)> arrive)
{
    if (login.callerIdMode != QStringLiteral("来电登陆"))
        return;
    auto* queue = new ArrivalQueue(std::move(arrive), &main);
    QPointer<Tmain> window = &main;

    if (login.callerIdBoxType == QStringLiteral("MODEM")) {
        auto* modem = new SerialModem(&main);
        QObject::connect(modem, &SerialModem::failed, &main, [&main](const QString& m) { tellLater(main, m); });
        QObject::connect(modem, &SerialModem::status, &main, [window](const QString& text) {
            if (window)
                window->statusBar()->showMessage(text);
        });
        QObject::connect(modem, &SerialModem::number, queue, [window, queue](const QString& n) {
            if (window && window->board())
                window->board()->setQuickPhone(n);
            if (!n.isEmpty())
                queue->push(n);
        });
        modem->open(serialDevicePath(programDir(), login.serialPort));
        return;
    }

    CallerIdBox* box = nullptr;
    if (!simulatedScript().isEmpty()) {
        auto* simulated = new SimulatedCallerIdBox;
        auto* script = new CallerIdScript(*simulated, &main);
        QString error;
        if (!script->load(simulatedScript(), &error))
            qWarning("%s: %s", qPrintable(simulatedScript()), qPrintable(error));
        script->start();
        box = simulated;
    } else {
        box = new NoCallerIdBox;
    }
    auto* poller = new CallerIdBoxPoller(*box, &main);
    // The box lives as long as the poller that reads it.
    QObject::connect(poller, &QObject::destroyed, [box] { delete box; });
    QObject::connect(poller, &CallerIdBoxPoller::failed, &main, [&main](const QString& m) { tellLater(main, m); });
    QObject::connect(poller, &CallerIdBoxPoller::number, queue, &ArrivalQueue::push);
    poller->start(login.callerIdBoxType, login.serialPort);
}

} // namespace ts
