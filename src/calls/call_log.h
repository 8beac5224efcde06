#pragma once

#include "storage/rows.h"

#include <QDateTime>
#include <QString>

namespace ts {

class Db;

// The call rows of 来电历史记录表 are written here only. Every function needs
// the caller's open transaction (it throws when none is open).
namespace calls {

// The row of a call as its order window opens, "直接关闭" until an order is
// taken; its 编号. customerId is the window's text ("无" for no customer).
qint64 logCall(Db& db, const QString& phone, const QDateTime& at, const QString& name, const QString& customerId,
               const QString& address);
// The call led to an order: "订水", and the order's number and the recording
// when given (empty ones leave what the row holds).
void markOrdered(Db& db, qint64 callRow, const QString& documentNumber = {}, const QString& recordingFile = {});
// The call's window closed: "订水" with the order's number when one was
// confirmed, else "直接关闭" and no number; the recording is written either way.
void closeCall(Db& db, qint64 callRow, bool ordered, const QString& documentNumber, const QString& recordingFile);

} // namespace calls

// The call history 来电历史记录表 as the call log lists it: newest first.
class CallLog {
public:
    explicit CallLog(Db& db) : db_(db) {}

    // Every call, or those whose number contains `phone` (an empty text lists
    // every call); what a grid loads page by page.
    Query list(const QString& phone = {}) const;
    Rows rows(const QString& phone = {}) const;

    // Deletes one call; false when another station deleted it first.
    bool remove(qint64 id);
    // Deletes every call; gives how many there were.
    int clear();

private:
    Db& db_;
};

// The file to play for a call's stored recording name. The Q-type box stores
// whole paths, used as they are; every other mode stores a name under the
// program folder, written with the old backslash separator.
QString recordingPath(const QString& stored, const QString& callerIdMode, const QString& programDir);

} // namespace ts
