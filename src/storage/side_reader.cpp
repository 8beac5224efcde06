#include "storage/side_reader.h"

#include <QPromise>

#include <cstdio>
#include <exception>

namespace ts {

SideReader::SideReader(const DbTarget& target)
    : target_(target)
    , thread_([this] { run(); })
{
}

SideReader::~SideReader()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // Reads never started are answered, so that nobody waits on them for ever.
    for (Job& job : jobs_) {
        job.promise->setException(std::make_exception_ptr(DbError(QStringLiteral("连接已关闭"), job.query.sql)));
        job.promise->finish();
    }
}

QFuture<Rows> SideReader::read(const Query& q)
{
    auto promise = std::make_shared<QPromise<Rows>>();
    // Started here, not when the thread takes it up: a future that has not
    // started is not waited for, and a reader would find no rows in it.
    promise->start();
    QFuture<Rows> future = promise->future();
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back({q, std::move(promise)});
    }
    wake_.notify_one();
    return future;
}

void SideReader::run()
{
    // The connection belongs to this thread: Qt's connections may only be
    // used by the thread that opened them.
    std::unique_ptr<Db> db;
    QString openError;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        QPromise<Rows>& promise = *job.promise;
        if (promise.isCanceled()) {
            promise.finish();
            continue;
        }
        try {
            if (!db) {
                db = Db::open(target_, &openError);
                if (!db)
                    throw DbError(openError, job.query.sql);
            }
            promise.addResult(db->select(job.query));
        } catch (const DbError&) {
            // A connection the server dropped is opened again for the next read.
            if (db && !db->handle().isOpen())
                db.reset();
            promise.setException(std::current_exception());
        } catch (...) {
            promise.setException(std::current_exception());
        }
        promise.finish();
    }
    db.reset();
}

} // namespace ts
