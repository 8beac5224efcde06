#include "books/books_schema.h"

#include "storage/db.h"
#include "storage/money.h"
#include "storage/schema_version.h"

#include <cstdio>

namespace ts {

namespace {

// An earlier build could leave two rows of one product in one warehouse
// (two stations receiving its first goods at once). Their counts and values
// are summed into one row, the first row's other columns kept, before the
// unique key is made; each merge is told on standard error.
void mergeDuplicateStockRows(Db& db)
{
    const Rows groups = db.select(QStringLiteral("select 产品名称 as p, 库房名称 as w, count(*) as c, sum(数量) as n, "
                                                 "sum(金额) as a from 库存总表 "
                                                 "where 产品名称 is not null and 库房名称 is not null "
                                                 "group by 产品名称, 库房名称 having count(*)>1"));
    for (int i = 0; i < groups.size(); ++i) {
        const Binds key{{QStringLiteral("p"), groups.value(i, QStringLiteral("p"))},
                        {QStringLiteral("w"), groups.value(i, QStringLiteral("w"))}};
        const Rows first = db.select(QStringLiteral("select 产品编号,规格,单价,业务员提成 from 库存总表 "
                                                    "where 产品名称=:p and 库房名称=:w limit 1"),
                                     key);
        db.run(QStringLiteral("delete from 库存总表 where 产品名称=:p and 库房名称=:w"), key);
        Binds row = key;
        row.insert(QStringLiteral("id"), first.value(0, QStringLiteral("产品编号")));
        row.insert(QStringLiteral("size"), first.value(0, QStringLiteral("规格")));
        row.insert(QStringLiteral("price"), first.value(0, QStringLiteral("单价")));
        row.insert(QStringLiteral("commission"), first.value(0, QStringLiteral("业务员提成")));
        row.insert(QStringLiteral("n"), groups.value(i, QStringLiteral("n")).toLongLong());
        row.insert(QStringLiteral("amount"), Money::fromVariant(groups.value(i, QStringLiteral("a"))).toVariant());
        db.run(QStringLiteral("insert into 库存总表 (库房名称,产品编号,产品名称,规格,单价,数量,金额,业务员提成) "
                              "values (:w,:id,:p,:size,:price,:n,:amount,:commission)"),
               row);
        std::fprintf(stderr, "tongshui: 库存总表: %lld rows of %s in %s merged into one, %lld units\n",
                     groups.value(i, QStringLiteral("c")).toLongLong(), groups.text(i, QStringLiteral("p")).toLocal8Bit().constData(),
                     groups.text(i, QStringLiteral("w")).toLocal8Bit().constData(), groups.value(i, QStringLiteral("n")).toLongLong());
    }
}

} // namespace

SchemaPart booksSchemaPart()
{
    using namespace schema;
    SchemaPart p;
    p.folder = QStringLiteral("books");
    p.tables = {
        table("库存总表", {
            text("库房名称"),
            integer("产品编号"),
            text("产品名称"),
            text("规格"),
            currency("单价"),
            integer("数量"),
            currency("金额"),
            currency("业务员提成"),
        }),
        table("费用登记表", {
            counter("编号"),
            text("资金名称"),
            currency("金额"),
            text("经手人"),
            dateTime("时间"),
            text("资金类型"),
            text("录入类型"),
            text("单据编号"),
            integer("开票id"),
        }),
    };
    p.indexes = {
        // One row per product and warehouse: receipts add to it with one
        // "insert, or add on conflict" statement.
        uniqueIndex("ux_stock_product", "库存总表", "产品名称, 库房名称"),
        // A period's rows newest first, their sum and their sums by type and
        // name, read from the index alone.
        index("ix_ledger_period", "费用登记表", "时间, 编号, 金额, 资金类型, 资金名称"),
        index("ix_ledger_doc", "费用登记表", "单据编号"),
    };
    p.steps = {
        {1,
         [](Db& db, QStringList*) {
             for (const IndexDef& i : {index("ix_stock_product", "库存总表", "产品名称, 库房名称"),
                                       index("ix_ledger_day", "费用登记表", "时间"),
                                       index("ix_ledger_doc", "费用登记表", "单据编号")})
                 createIndex(db, i);
         }},
        {7,
         [](Db& db, QStringList* skipped) {
             mergeDuplicateStockRows(db);
             createUniqueIndex(db, uniqueIndex("ux_stock_product", "库存总表", "产品名称, 库房名称"), skipped);
             db.run(QStringLiteral("drop index if exists ix_stock_product"));
         }},
        // The ledger by period: the index on the day alone is the first part
        // of the new one.
        {8,
         [](Db& db, QStringList*) {
             db.run(QStringLiteral("drop index if exists ix_ledger_day"));
             createIndex(db, index("ix_ledger_period", "费用登记表", "时间, 编号, 金额, 资金类型, 资金名称"));
         }},
    };
    return p;
}

} // namespace ts
