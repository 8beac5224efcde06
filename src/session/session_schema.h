#pragma once

#include "storage/schema.h"

#include <QString>

namespace ts {

// Initial password of the admin operator of a new database; the login
// window's hint names it.
inline const QString kInitialAdminPassword = QStringLiteral("admin");

// Nine rights strings of the admin operator: everything allowed.
QString fullRights();

// The operators who log in, with the admin operator of a new database, and
// the devices chosen at login.
SchemaPart sessionSchemaPart();

} // namespace ts
