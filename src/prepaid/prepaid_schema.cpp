#include "prepaid/prepaid_schema.h"

#include "storage/schema_version.h"

namespace ts {

SchemaPart prepaidSchemaPart()
{
    using namespace schema;
    SchemaPart p;
    p.folder = QStringLiteral("prepaid");
    p.tables = {
        table("水票库存表", {
            text("商品名称"),
            integer("数量"),
        }),
        table("客户水票总表", {
            counter("id"),
            integer("客户编号"),
            text("客户名称"),
            text("产品名称"),
            integer("还剩数量"),
        }),
        table("客户水卡总表", {
            integer("客户编号"),
            text("客户名称"),
            text("产品名称"),
            integer("还剩数量"),
            text("手工编号"),
            text("联系地址", 255),
        }),
        table("水票销售明细", {
            integer("客户编号"),
            text("商品名称"),
            integer("购买数量"),
            currency("应付货款"),
            currency("实付货款"),
            dateTime("时间"),
            text("客户名称"),
            text("时间编号"),
            currency("单价"),
            text("备注", 255),
            text("联系地址", 255),
            text("赠送水票名称"),
            integer("赠送水票数量"),
            text("赠送饮水机名称"),
            integer("赠送饮水机数量"),
            text("赠送饮水机库房"),
        }),
        table("水卡销售明细", {
            integer("客户编号"),
            text("商品名称"),
            integer("购买数量"),
            currency("应付货款"),
            currency("实付货款"),
            dateTime("时间"),
            text("客户名称"),
            text("时间编号"),
        }),
        table("水票回收表", {
            integer("客户编号"),
            text("客户姓名"),
            text("客户电话"),
            text("商品名称"),
            integer("回收数量"),
            text("收票人"),
            dateTime("日期"),
            text("时间"),
            currency("返还现金"),
        }),
        table("水票跟踪", {
            text("水票号码"),
            text("购买人"),
            text("销售人"),
            dateTime("购买时间"),
            integer("购买人编号"),
            text("购买人地址", 255),
            text("销售编号"),
            dateTime("消费时间"),
            text("消费人"),
            text("消费地址", 255),
            text("收票人"),
            text("单据编号"),
        }),
        table("水票登记表", {
            text("商品名称"),
            currency("单价"),
            integer("登记数量"),
            currency("金额"),
            text("起始号码"),
        }),
        table("水票打印临时表", {
            text("号码"),
        }),
        table("水票数量修改记录", {
            integer("客户编号"),
            text("客户名称"),
            text("产品名称"),
            integer("还剩数量"),
            integer("修改后数量"),
            text("修改原因", 255),
            dateTime("时间"),
        }),
        table("积分兑换记录", {
            integer("客户编号"),
            text("客户姓名"),
            dateTime("兑换日期"),
            text("兑换礼品"),
            currency("兑换积分"),
            text("备注", 255),
            text("兑换编号"),
        }),
        table("预付款流水帐", {
            integer("客户编号"),
            text("客户姓名"),
            text("操作员"),
            dateTime("操作时间"),
            currency("充值金额"),
        }),
    };
    p.indexes = {
        index("ix_tickets_customer", "客户水票总表", "客户编号, 产品名称"),
        index("ix_cards_customer", "客户水卡总表", "客户编号, 产品名称"),
        index("ix_ticket_number", "水票跟踪", "水票号码"),
        index("ix_ticket_sale", "水票跟踪", "销售编号"),
        // The day's figures of the order board sum each day book by its date.
        index("ix_ticket_sales_day", "水票销售明细", "时间"),
        index("ix_tickets_collected_day", "水票回收表", "日期"),
        uniqueIndex("ux_ticket_balances", "客户水票总表", "客户编号, 产品名称"),
        uniqueIndex("ux_ticket_stock", "水票库存表", "商品名称"),
        // A card is paid from by one conditional update of its row.
        uniqueIndex("ux_card_balances", "客户水卡总表", "客户编号, 产品名称"),
        // Deleting a sale finds its money row and numbers by the key alone.
        uniqueIndex("ux_ticket_sales_key", "水票销售明细", "时间编号"),
        uniqueIndex("ux_card_sales_key", "水卡销售明细", "时间编号"),
        index("ix_redemption_key", "积分兑换记录", "兑换编号"),
        // Correcting an order releases the ticket numbers it consumed.
        index("ix_ticket_order", "水票跟踪", "单据编号"),
    };
    p.steps = {
        {1,
         [](Db& db, QStringList* skipped) {
             createUniqueIndex(db, uniqueIndex("ux_ticket_balances", "客户水票总表", "客户编号, 产品名称"), skipped);
             createUniqueIndex(db, uniqueIndex("ux_ticket_stock", "水票库存表", "商品名称"), skipped);
             for (const IndexDef& i : {index("ix_tickets_customer", "客户水票总表", "客户编号, 产品名称"),
                                       index("ix_cards_customer", "客户水卡总表", "客户编号, 产品名称"),
                                       index("ix_ticket_number", "水票跟踪", "水票号码"),
                                       index("ix_ticket_sale", "水票跟踪", "销售编号"),
                                       index("ix_ticket_sales_key", "水票销售明细", "时间编号"),
                                       index("ix_card_sales_key", "水卡销售明细", "时间编号")})
                 createIndex(db, i);
         }},
        // The order board's day figures read each day book by its date.
        {4,
         [](Db& db, QStringList*) {
             createIndex(db, index("ix_ticket_sales_day", "水票销售明细", "时间"));
             createIndex(db, index("ix_tickets_collected_day", "水票回收表", "日期"));
         }},
        // A card is paid from by one conditional update of its row: a
        // customer holds one row per product.
        {6,
         [](Db& db, QStringList* skipped) {
             createUniqueIndex(db, uniqueIndex("ux_card_balances", "客户水卡总表", "客户编号, 产品名称"), skipped);
         }},
        // Deleting a sale finds its money row and numbers by the key alone:
        // no two sales may share one. Keys an earlier build gave out from the
        // uptime clock may repeat; such a table keeps its plain index, and
        // new keys stay unique through their lock.
        {9,
         [](Db& db, QStringList* skipped) {
             const std::pair<IndexDef, const char*> keys[] = {
                 {uniqueIndex("ux_ticket_sales_key", "水票销售明细", "时间编号"), "drop index if exists ix_ticket_sales_key"},
                 {uniqueIndex("ux_card_sales_key", "水卡销售明细", "时间编号"), "drop index if exists ix_card_sales_key"}};
             for (const auto& [unique, dropPlain] : keys) {
                 const qsizetype before = skipped->size();
                 createUniqueIndex(db, unique, skipped);
                 if (skipped->size() == before)
                     db.run(QString::fromLatin1(dropPlain));
             }
         }},
        // A redemption is deleted, and its points given back, by a key of its
        // own: the table had nothing to tell two alike rows apart.
        {11,
         [](Db& db, QStringList*) {
             addColumn(db, QStringLiteral("积分兑换记录"), text("兑换编号"));
             createIndex(db, index("ix_redemption_key", "积分兑换记录", "兑换编号"));
         }},
        // Correcting an order releases the ticket numbers it consumed.
        {18, [](Db& db, QStringList*) { createIndex(db, index("ix_ticket_order", "水票跟踪", "单据编号")); }},
    };
    return p;
}

} // namespace ts
