#pragma once

#include <QString>

namespace ts::sms {

// The gateway password is kept in 短信帐户.密码 in the form every earlier
// build of the program wrote, so a station's existing account keeps working:
// the GB18030 bytes cut into 6-bit groups from the most significant bit, each
// written as the character of code group + 60 ('<' … '{'). It has to be
// reversible, since the gateway wants the password itself; it is no
// protection, only keeps the password from being read at a glance.
QString encodePassword(const QString& password);
// The reverse. A character below '<' is taken as it stands and starts the
// grouping again, as the stored texts of old databases may hold such.
QString decodePassword(const QString& stored);

} // namespace ts::sms
