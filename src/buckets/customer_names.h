#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace ts {

class Db;

// The customer's name as the bucket and dispenser rows keep it beside his
// number: renamed with him.
namespace buckets {

// Table and column of each copy.
QList<QPair<QString, QString>> customerNameCopies();
// Inside the caller's transaction (throws when none is open).
void renameCustomer(Db& db, qint64 customerId, const QString& name);

} // namespace buckets
} // namespace ts
