#pragma once

#include "storage/rows.h"

#include <QString>

namespace ts {

class Db;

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
