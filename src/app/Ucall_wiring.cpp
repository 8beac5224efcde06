#include "app/Ucall_wiring.h"

#include "app/Umain.h"
#include "app/Umain_board.h"
#include "widgets/form_registry.h"
#include "session/app_context.h"
#include "calls/Ubofang.h"
#include "calls/Ulaidian_jilu.h"
#include "calls/Ulaidian_luyin_q2.h"
#include "calls/call_arrival.h"
#include "calls/call_recorder.h"
#include "calls/caller_id_box.h"
#include "orders/Uxiaoshou2.h"
#include "calls/serial_modem.h"
#include "session/login_values.h"
#include "widgets/form_registry.h"
#include "widgets/messages.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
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

// The recording box the login chose: its model, and whether it records.
struct RecorderChoice {
    RecorderModel model;
    bool record;
};

std::optional<RecorderChoice> recorderChoice(const QString& mode)
{
    if (mode == QStringLiteral("录音登陆H型"))
        return RecorderChoice{RecorderModel::H, true};
    if (mode == QStringLiteral("录音登陆H型无录音"))
        return RecorderChoice{RecorderModel::H, false};
    if (mode == QStringLiteral("录音登陆Q型"))
        return RecorderChoice{RecorderModel::Q, true};
    return std::nullopt;
}

// 回拨 on the board: with the Q-type box it dials the quick-entry number on
// the first line and hangs up again; every other mode keeps the board's own
// refusal.
void wireCallBack(Tmain& main, CallRecorder& recorder)
{
    auto* back = main.findChild<QPushButton*>(QStringLiteral("回拨"));
    auto* quick = main.findChild<QLineEdit*>(QStringLiteral("快速手工开单"));
    if (!back || !quick)
        return;
    QObject::disconnect(back, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(back, &QPushButton::clicked, &recorder, [back, quick, &recorder] {
        if (!recorder.isStarted())
            return;
        RecordingBox& box = recorder.box();
        if (back->text() == QStringLiteral("回拨")) {
            const QString number = quick->text().trimmed();
            if (number.isEmpty())
                return;
            box.setSwitch(0, LineSwitch::OffHook, true);
            box.dial(0, number);
            back->setText(QStringLiteral("挂断"));
        } else {
            box.setSwitch(0, LineSwitch::OffHook, false);
            back->setText(QStringLiteral("回拨"));
        }
    });
}

void wireRecordingBox(Tmain& main, const LoginValues& login, RecorderChoice choice)
{
    RecordingBox* box = nullptr;
    SimulatedRecordingBox* simulated = nullptr;
    if (!simulatedScript().isEmpty()) {
        simulated = new SimulatedRecordingBox;
        box = simulated;
    } else {
        box = new NoRecordingBox;
    }

    // The Q-type box has its panel beside the board, which owns it; the
    // H-type box works unseen and tells its lines in the status bar.
    auto* recorder = new CallRecorder(*box, choice.model, programDir());
    TFlaidian_luyin_q2* panel = nullptr;
    if (choice.model == RecorderModel::Q) {
        panel = new TFlaidian_luyin_q2(*recorder, login.recordingChannels, &main);
        recorder->setParent(panel);
    } else {
        recorder->setParent(&main);
    }
    // The box lives as long as the recorder that reads it.
    QObject::connect(recorder, &QObject::destroyed, [box] { delete box; });

    // A recording that begins before its caller's window is open (number
    // and handset in the same second) waits here for the window.
    auto waiting = std::make_shared<QHash<QString, QString>>();
    auto* queue = new ArrivalQueue(
        [waiting](const QString& number) {
            Txiaoshou2::open(number, Txiaoshou2::Opening::Recording);
            if (Txiaoshou2* w = Txiaoshou2::find(number); w && waiting->contains(number))
                w->setRecordingFile(waiting->take(number));
        },
        recorder);
    QPointer<Tmain> window = &main;
    QObject::connect(recorder, &CallRecorder::number, queue, [window, queue](const QString& n) {
        if (window && window->board())
            window->board()->setQuickPhone(n);
        queue->push(n);
    });
    QObject::connect(recorder, &CallRecorder::recordingStarted, recorder,
                     [waiting](const QString& number, const QString& stored) {
                         // Answered before its number came: the name stays on the device only.
                         if (number.isEmpty())
                             return;
                         if (Txiaoshou2* w = Txiaoshou2::find(number))
                             w->setRecordingFile(stored);
                         else
                             waiting->insert(number, stored);
                     });
    if (!panel) {
        QObject::connect(recorder, &CallRecorder::message, &main, [window](const QString& text) {
            if (window)
                window->statusBar()->showMessage(text);
        });
        QObject::connect(recorder, &CallRecorder::failed, &main, [&main](const QString& m) { tellLater(main, m); });
    }

    if (simulated) {
        auto* script = new RecordingBoxScript(*simulated, recorder);
        QString error;
        if (!script->load(simulatedScript(), &error))
            qWarning("%s: %s", qPrintable(simulatedScript()), qPrintable(error));
        script->start();
    }

    if (panel) {
        wireCallBack(main, *recorder);
        panel->openDevice();
        panel->show();
    } else {
        recorder->start(login.recordingChannels, choice.record);
    }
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
    if (const std::optional<RecorderChoice> recorder = recorderChoice(login.callerIdMode)) {
        wireRecordingBox(main, login, *recorder);
        return;
    }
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
