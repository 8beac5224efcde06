#pragma once

#include <QString>

#include <functional>

namespace ts {

class Tmain;
struct LoginValues;

// The call log: registered with the form registry and the main window's
// 历史来电记录 entries; the recording player it shares with the board.
void wireCallForms(Tmain& main);

// Starts the caller-ID receiver the login chose (mode "来电登陆": the serial
// modem for "MODEM", the USB box for "一路", "二路", "四路"). Every calling
// number reaches `arrive` one at a time, after the event that brought it; a
// serial number also goes to the board's quick-entry box. Failures are shown
// as messages once the event that found them is over.
//
// A recording box ("录音登陆H型", "录音登陆H型无录音", "录音登陆Q型") opens
// the number's call window itself and leaves an open one as it is, puts the
// number in the quick-entry box, and hands each recording to the window of
// the line's caller; `arrive` is not used. The Q-type box shows its panel.
void wireCallReceivers(Tmain& main, const LoginValues& login, std::function<void(const QString& number)> arrive);

// --simulated-caller-id FILE: the USB box is a simulated one fed from FILE,
// one line a second ("2 13912345678": line 2 rings with that number). With a
// recording box chosen at login the same file drives a simulated recording
// box, which also reads "<line> 摘机", "<line> 挂机" and "等待" (see
// SimulatedRecordingBox).
void setSimulatedCallerIdScript(const QString& file);

} // namespace ts
