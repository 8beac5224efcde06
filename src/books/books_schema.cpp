#include "books/books_schema.h"

#include "storage/schema_version.h"

namespace ts {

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
        index("ix_stock_product", "库存总表", "产品名称, 库房名称"),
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
        // The ledger by period: the index on the day alone is the first part
        // of the new one.
        {7,
         [](Db& db, QStringList*) {
             db.run(QStringLiteral("drop index if exists ix_ledger_day"));
             createIndex(db, index("ix_ledger_period", "费用登记表", "时间, 编号, 金额, 资金类型, 资金名称"));
         }},
    };
    return p;
}

} // namespace ts
