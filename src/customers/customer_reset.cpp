#include "customers/customer_reset.h"

#include "storage/db.h"

#include <initializer_list>

namespace ts::customerReset {

namespace {

void runAll(Db& db, std::initializer_list<const char*> statements)
{
    for (const char* sql : statements)
        db.run(QString::fromUtf8(sql));
}

} // namespace

void customerData(Db& db)
{
    db.requireTransaction("customerReset::customerData");
    // The rows go one by one through the triggers that keep the search
    // tables in step: the full-text table of SQLite must be told of every
    // row it holds, or it no longer answers truly.
    runAll(db, {"delete from 区域", "delete from 小区域", "delete from 客户资料"});
    db.restartCounter(QStringLiteral("客户资料"), QStringLiteral("Id"));
    // Whatever the triggers left (an index written by an earlier build)
    // goes too: a new customer 1 must not be found by an old customer 1's
    // words.
    if (db.engine() == Engine::Sqlite)
        db.run(QStringLiteral("insert into kehu_fts(kehu_fts) values ('delete-all')"));
    runAll(db, {"delete from 客户短词"});
}

void productData(Db& db)
{
    db.requireTransaction("customerReset::productData");
    runAll(db, {"delete from 优惠单价"});
}

void orderData(Db& db)
{
    db.requireTransaction("customerReset::orderData");
    runAll(db, {"update 客户资料 set 订水总数量=0,订水总金额=0,订水总次数=0,预付款剩余=0,积分=0,最后订水时间=null"});
}

void businessData(Db& db)
{
    db.requireTransaction("customerReset::businessData");
    runAll(db, {"delete from 特价表"});
}

} // namespace ts::customerReset
