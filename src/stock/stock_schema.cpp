/*
 * Declares the stock folder's part of the database: the tables of products, product types,
 * warehouses, receipt and issue rows with their two baskets, and suppliers, plus their indexes,
 * two seed rows and one numbered step. The step builds the same five indexes that p.indexes lists.
 */
#include "stock/stock_schema.h"

#include "storage/schema_version.h"

namespace ts {

SchemaPart stockSchemaPart()
{
    using namespace schema;
    SchemaPart p;
    p.folder = QStringLiteral("stock");
    // The receipt tables carry 规格, and the receipt basket also carries 业务员提成, matching StockLine's
    // receipt-only fields; 出库明细表 and 出库临时表 have neither. Only 备注 and 地址 are given a length, 255.
    p.tables = {
        table("产品列表", {
            counter("id"),
            text("产品编号"),
            text("产品类型"),
            text("产品名称"),
            text("产品单位"),
            currency("单价"),
            currency("进货价"),
            currency("水票优惠单价"),
            currency("业务员提成"),
        }),
        table("商品类型", {
            text("类型"),
        }),
        table("库房名称", {
            counter("id"),
            text("库房名称"),
        }),
        table("入库明细表", {
            integer("产品编号"),
            text("产品名称"),
            text("规格"),
            currency("单价"),
            integer("数量"),
            currency("金额"),
            text("原始单据编号"),
            dateTime("单据日期"),
            text("备注", 255),
            text("入库单号"),
            dateTime("入库时间"),
            text("库房名称"),
        }),
        table("出库明细表", {
            integer("产品编号"),
            text("产品名称"),
            currency("单价"),
            integer("数量"),
            currency("金额"),
            text("原始单据编号"),
            dateTime("单据日期"),
            text("备注", 255),
            text("出库单号"),
            dateTime("出库时间"),
            text("库房名称"),
        }),
        table("入库临时表", {
            integer("产品编号"),
            text("产品名称"),
            currency("单价"),
            integer("数量"),
            currency("金额"),
            text("规格"),
            currency("业务员提成"),
        }),
        table("出库临时表", {
            integer("产品编号"),
            text("产品名称"),
            currency("单价"),
            integer("数量"),
            currency("金额"),
        }),
        table("供货商列表", {
            text("供货商"),
            text("联系人"),
            text("电话"),
            text("手机"),
            text("地址", 255),
        }),
    };
    // 产品名称 of 产品列表 gets both a plain and a unique index; the unique ones make a second product, or
    // a second product type, with a name already taken fail at insert.
    p.indexes = {
        index("ix_products_name", "产品列表", "产品名称"),
        // Document numbers are allocated from the maximum per warehouse and
        // documents are listed by number.
        index("ix_stock_in_doc", "入库明细表", "入库单号"),
        index("ix_stock_out_doc", "出库明细表", "出库单号"),
        uniqueIndex("ux_products_name", "产品列表", "产品名称"),
        uniqueIndex("ux_product_types", "商品类型", "类型"),
    };
    // Other windows look for these two product types by name; they cannot
    // be deleted, so a new station starts with them.
    p.seed = [](Db& db) {
        // With 类型 unique, inserting these rows into a table that already holds them would fail.
        db.exec(QStringLiteral("insert into 商品类型 (类型) values ('水')"));
        db.exec(QStringLiteral("insert into 商品类型 (类型) values ('饮水机')"));
    };
    p.steps = {
        {1,
         [](Db& db, QStringList* skipped) {
             // Only the two unique indexes are given `skipped`; the three plain ones are built
             // without it.
             createUniqueIndex(db, uniqueIndex("ux_products_name", "产品列表", "产品名称"), skipped);
             createUniqueIndex(db, uniqueIndex("ux_product_types", "商品类型", "类型"), skipped);
             for (const IndexDef& i : {index("ix_products_name", "产品列表", "产品名称"),
                                       index("ix_stock_in_doc", "入库明细表", "入库单号"),
                                       index("ix_stock_out_doc", "出库明细表", "出库单号")})
                 createIndex(db, i);
         }},
    };
    return p;
}

} // namespace ts
