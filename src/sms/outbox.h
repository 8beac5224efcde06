#pragma once

#include <QString>

namespace ts {

class Db;

// The SMS outbox fasongneirong, which the SMS platform's sender empties. Its
// rows are written here only.
namespace sms {

// One message waiting to be sent: its text, the number it goes to and the
// name of whom it goes to; not sent yet. Inside the caller's transaction
// (throws when none is open), so the message goes out only if what it tells
// of was saved.
void queue(Db& db, const QString& text, const QString& phone, const QString& name);

} // namespace sms
} // namespace ts
