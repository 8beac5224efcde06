#include "buckets/bucket_schema.h"

#include "storage/db.h"
#include "storage/schema_version.h"

#include <cstdio>

namespace ts {

namespace {

// Two stations of an earlier build could each make the first row of a
// product's empty buckets in a warehouse; their counts are summed into one
// row before the key that keeps them one is made, and each merge is told on
// standard error.
void mergeDuplicateEmptyStockRows(Db& db)
{
    const Rows groups = db.select(QStringLiteral("select 产品名称 as p, 库房名称 as w, count(*) as c, sum(数量) as n "
                                                 "from 空桶库存表 where 产品名称 is not null and 库房名称 is not null "
                                                 "group by 产品名称, 库房名称 having count(*)>1"));
    for (int i = 0; i < groups.size(); ++i) {
        const Binds key{{QStringLiteral("p"), groups.value(i, QStringLiteral("p"))},
                        {QStringLiteral("w"), groups.value(i, QStringLiteral("w"))},
                        {QStringLiteral("n"), groups.value(i, QStringLiteral("n")).toLongLong()}};
        db.run(QStringLiteral("delete from 空桶库存表 where 产品名称=:p and 库房名称=:w"), key);
        db.run(QStringLiteral("insert into 空桶库存表 (库房名称,产品名称,数量) values (:w,:p,:n)"), key);
        std::fprintf(stderr, "tongshui: 空桶库存表: %lld rows of %s in %s merged into one, %lld buckets\n",
                     groups.value(i, QStringLiteral("c")).toLongLong(), groups.text(i, QStringLiteral("p")).toLocal8Bit().constData(),
                     groups.text(i, QStringLiteral("w")).toLocal8Bit().constData(), groups.value(i, QStringLiteral("n")).toLongLong());
    }
}

} // namespace

SchemaPart bucketsSchemaPart()
{
    using namespace schema;
    SchemaPart p;
    p.folder = QStringLiteral("buckets");
    p.tables = {
        // 出租桶 and 欠桶 carry the open balance that returns reduce; their
        // journals keep every movement unchanged, hence no id and no 未还数量.
        table("出租桶", {
            counter("id"),
            text("产品名称"),
            integer("客户编号"),
            integer("桶数"),
            dateTime("时间"),
            text("单据编号"),
            text("客户姓名"),
            text("联系地址", 255),
            text("联系电话"),
            text("客户地区"),
            currency("收取押金"),
            integer("未还数量"),
            text("库房名称"),
            text("租桶编号"),
        }),
        table("出租桶明细", {
            text("产品名称"),
            integer("客户编号"),
            integer("桶数"),
            dateTime("时间"),
            text("单据编号"),
            text("客户姓名"),
            text("联系地址", 255),
            text("联系电话"),
            text("客户地区"),
            currency("收取押金"),
            text("库房名称"),
            text("租桶编号"),
        }),
        table("欠桶", {
            counter("id"),
            text("产品名称"),
            integer("客户编号"),
            integer("桶数"),
            dateTime("时间"),
            text("单据编号"),
            text("客户姓名"),
            text("联系地址", 255),
            text("联系电话"),
            text("客户地区"),
            integer("未还数量"),
            text("库房名称"),
        }),
        table("欠桶明细表", {
            text("产品名称"),
            integer("客户编号"),
            integer("桶数"),
            dateTime("时间"),
            text("单据编号"),
            text("客户姓名"),
            text("联系地址", 255),
            text("联系电话"),
            text("客户地区"),
        }),
        table("还桶", {
            text("产品名称"),
            integer("客户编号"),
            integer("桶数"),
            dateTime("时间"),
            text("单据编号"),
            text("客户姓名"),
            text("联系地址", 255),
            text("联系电话"),
            text("客户地区"),
            text("库房名称"),
        }),
        table("回收桶", {
            text("产品名称"),
            integer("客户编号"),
            integer("桶数"),
            text("客户姓名"),
            text("联系地址", 255),
            text("联系电话"),
            text("客户地区"),
            currency("收取押金"),
            text("库房名称"),
            dateTime("收押金时间"),
            dateTime("回收桶时间"),
            currency("收取租金"),
            currency("返还押金"),
            text("租桶编号"),
            text("回收编号"),
        }),
        // Only 时间 is ever named; the rest mirrors a loan row so the table
        // could hold one.
        table("欠桶转借表", {
            counter("id"),
            text("产品名称"),
            integer("客户编号"),
            integer("桶数"),
            dateTime("时间"),
            text("客户姓名"),
        }),
        table("空桶库存表", {
            text("库房名称"),
            text("产品名称"),
            integer("数量"),
        }),
        table("空桶入库明细表", {
            text("产品名称"),
            integer("数量"),
            dateTime("时间"),
            text("操作员"),
            text("库房名称"),
            text("订水单据编号"),
            integer("销售开票id"),
        }),
        table("空桶出库明细表", {
            text("产品名称"),
            integer("数量"),
            dateTime("时间"),
            text("操作员"),
            text("库房名称"),
            text("出库备注", 255),
        }),
        table("空桶入库临时表", {
            text("产品名称"),
            integer("数量"),
            text("操作员"),
        }),
        table("空桶出库临时表", {
            text("产品名称"),
            integer("数量"),
            text("操作员"),
        }),
        table("饮水机销售", {
            text("品牌"),
            text("类型"),
            text("型号"),
            currency("单价"),
            integer("数量"),
            currency("金额"),
            integer("客户编号"),
            text("客户姓名"),
            text("联系电话"),
            text("联系地址", 255),
            dateTime("销售日期"),
            text("销售人员"),
            text("备注", 255),
        }),
        table("饮水机租借表", {
            counter("id"),
            text("品牌"),
            integer("数量"),
            integer("未还数量"),
            integer("客户编号"),
            text("客户姓名"),
            text("联系电话"),
            text("联系地址", 255),
            dateTime("日期"),
            currency("押金"),
            currency("租金"),
            text("租借人员"),
            text("备注", 255),
            text("租借编号"),
        }),
        table("饮水机租借明细表", {
            text("品牌"),
            integer("数量"),
            integer("客户编号"),
            text("客户姓名"),
            text("联系电话"),
            text("联系地址", 255),
            dateTime("日期"),
            currency("押金"),
            currency("租金"),
            text("租借人员"),
            text("备注", 255),
            text("租借编号"),
        }),
        table("饮水机归还明细表", {
            text("品牌"),
            text("型号"),
            integer("数量"),
            integer("客户编号"),
            text("客户姓名"),
            text("联系电话"),
            text("联系地址", 255),
            dateTime("租借日期"),
            dateTime("归还日期"),
            currency("押金"),
            currency("租金"),
            text("租借人员"),
            text("租借编号"),
        }),
        table("饮水机清洗记录表", {
            dateTime("日期"),
            integer("清洗台数"),
            currency("收取费用"),
            text("送水员"),
            currency("提成"),
            integer("客户编号"),
            text("客户名称"),
        }),
    };
    p.indexes = {
        index("ix_rented_customer", "出租桶", "客户编号"),
        index("ix_lent_customer", "欠桶", "客户编号"),
        // One row per warehouse and product: returns add to it with one
        // "insert, or add on conflict" statement.
        uniqueIndex("ux_empty_stock", "空桶库存表", "库房名称, 产品名称"),
        index("ix_dispenser_loan_customer", "饮水机租借表", "客户编号"),
        // The day's figures of the order board sum each day book by its date.
        index("ix_rented_day", "出租桶明细", "时间"),
        index("ix_unrented_day", "回收桶", "回收桶时间"),
        index("ix_lent_day", "欠桶明细表", "时间"),
        index("ix_returned_day", "还桶", "时间"),
        index("ix_rental_key", "出租桶", "租桶编号"),
        index("ix_rental_journal_key", "出租桶明细", "租桶编号"),
        index("ix_rental_return_key", "回收桶", "回收编号"),
        index("ix_dispenser_loan_key", "饮水机租借表", "租借编号"),
        index("ix_dispenser_journal_key", "饮水机租借明细表", "租借编号"),
        // Correcting an order finds the buckets and empties it moved by its
        // document number.
        index("ix_lent_order", "欠桶", "单据编号"),
        index("ix_lent_journal_order", "欠桶明细表", "单据编号"),
        index("ix_rented_order", "出租桶", "单据编号"),
        index("ix_rented_journal_order", "出租桶明细", "单据编号"),
        index("ix_empty_in_order", "空桶入库明细表", "订水单据编号"),
    };
    p.steps = {
        {1,
         [](Db& db, QStringList*) {
             for (const IndexDef& i : {index("ix_rented_customer", "出租桶", "客户编号"),
                                       index("ix_lent_customer", "欠桶", "客户编号"),
                                       index("ix_empty_stock", "空桶库存表", "库房名称, 产品名称"),
                                       index("ix_dispenser_loan_customer", "饮水机租借表", "客户编号")})
                 createIndex(db, i);
         }},
        // The order board's day figures read each day book by its date.
        {4,
         [](Db& db, QStringList*) {
             for (const IndexDef& i : {index("ix_rented_day", "出租桶明细", "时间"),
                                       index("ix_unrented_day", "回收桶", "回收桶时间"),
                                       index("ix_lent_day", "欠桶明细表", "时间"),
                                       index("ix_returned_day", "还桶", "时间")})
                 createIndex(db, i);
         }},
        {7,
         [](Db& db, QStringList* skipped) {
             mergeDuplicateEmptyStockRows(db);
             createUniqueIndex(db, uniqueIndex("ux_empty_stock", "空桶库存表", "库房名称, 产品名称"), skipped);
             db.run(QStringLiteral("drop index if exists ix_empty_stock"));
         }},
        // A rental's rows (open row, journal, returns, money) carry its key,
        // and a return's rows the return's: deleting either finds exactly its
        // own rows. Rows an earlier build wrote have none and stay as they are.
        {10,
         [](Db& db, QStringList*) {
             addColumn(db, QStringLiteral("出租桶"), text("租桶编号"));
             addColumn(db, QStringLiteral("出租桶明细"), text("租桶编号"));
             addColumn(db, QStringLiteral("回收桶"), text("租桶编号"));
             addColumn(db, QStringLiteral("回收桶"), text("回收编号"));
             for (const IndexDef& i : {index("ix_rental_key", "出租桶", "租桶编号"),
                                       index("ix_rental_journal_key", "出租桶明细", "租桶编号"),
                                       index("ix_rental_return_key", "回收桶", "回收编号")})
                 createIndex(db, i);
         }},
        // A dispenser loan's rows (open row, journal, returns, money) carry its
        // key: deleting a journal row reverses exactly its own loan.
        {12,
         [](Db& db, QStringList*) {
             for (const char* t : {"饮水机租借表", "饮水机租借明细表", "饮水机归还明细表"})
                 addColumn(db, QString::fromUtf8(t), text("租借编号"));
             for (const IndexDef& i : {index("ix_dispenser_loan_key", "饮水机租借表", "租借编号"),
                                       index("ix_dispenser_journal_key", "饮水机租借明细表", "租借编号")})
                 createIndex(db, i);
         }},
        // Correcting an order finds the buckets and empties it moved by its
        // document number.
        {18,
         [](Db& db, QStringList*) {
             for (const IndexDef& i : {index("ix_lent_order", "欠桶", "单据编号"),
                                       index("ix_lent_journal_order", "欠桶明细表", "单据编号"),
                                       index("ix_rented_order", "出租桶", "单据编号"),
                                       index("ix_rented_journal_order", "出租桶明细", "单据编号"),
                                       index("ix_empty_in_order", "空桶入库明细表", "订水单据编号")})
                 createIndex(db, i);
         }},
    };
    return p;
}

} // namespace ts
