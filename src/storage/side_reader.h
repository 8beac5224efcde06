#pragma once

#include "storage/db.h"
#include "storage/rows.h"

#include <QFuture>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

template <class T>
class QPromise;

namespace ts {

// Selects run on a connection of their own, in a thread of their own, for
// answers the operator does not wait for: the count and sums of a long
// list come while its first page is already on the screen. The connection
// opens at the first read and closes with the reader.
//
// What it reads is committed data at a moment of its own, a little after
// the caller's; a read that must see the caller's own open transaction
// stays on the caller's connection.
class SideReader {
public:
    explicit SideReader(const DbTarget& target);
    ~SideReader();
    SideReader(const SideReader&) = delete;
    SideReader& operator=(const SideReader&) = delete;

    // Queues the select; the future holds its rows or the DbError it threw.
    // A read whose future was cancelled before it started is skipped.
    QFuture<Rows> read(const Query& q);

private:
    struct Job {
        Query query;
        std::shared_ptr<QPromise<Rows>> promise;
    };

    void run();

    DbTarget target_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace ts
