#include "orders/order_schema.h"

#include "storage/schema_version.h"

namespace ts {

SchemaPart ordersSchemaPart()
{
    using namespace schema;
    SchemaPart p;
    p.folder = QStringLiteral("orders");
    p.tables = {
        table("产品销售开票", {
            counter("id"),
            text("单据编号"),
            dateTime("购物日期"),
            text("产品名称"),
            integer("数量"),
            currency("应付货款"),
            text("配送工"),
            integer("客户编号"),
            currency("提成"),
            currency("欠款"),
            text("区域"),
            text("地址", 255),
            text("电话"),
            text("时间"),
            text("收款方式"),
            text("客户姓名"),
            text("小区域"),
            currency("销售单价"),
            integer("已发数量"),
            yesNo("发货完毕"),
            integer("售前库存"),
            integer("售后库存"),
            yesNo("是否预约"),
            dateTime("预约时间"),
            text("发货备注", 255),
            yesNo("交款完毕"),
            text("手工编号"),
            text("操作员"),
            text("单位"),
            text("发货时间"),
            text("录音文件", 255),
            text("回单登记"),
            text("客户类型"),
            text("库房名称"),
            integer("订水间隔天数"),
            text("产品类型"),
            text("销售类型"),
            currency("实付货款"),
            integer("实付票数"),
            integer("签单数"),
            dateTime("签单日期"),
            text("签单人姓名"),
            dateTime("结算日期"),
            text("回桶名称"),
            integer("回桶数量"),
            integer("租桶数"),
            integer("借桶数"),
            currency("租桶押金"),
            // The program's own: the points a receipt gave for the line,
            // which a refund takes back.
            currency("所得积分"),
        }),
        // Every column is text, the numeric ones too: the order forms sum
        // 总金额 and 数量 and rely on the engine converting the text.
        table("销售临时表", {
            text("电话号码"),
            text("产品编号"),
            text("产品名称"),
            text("数量"),
            text("销售单价"),
            text("总金额"),
            text("提成"),
            text("产品类型"),
            // The program's own: a basket may hold one product twice, and
            // the table has no other way to tell its lines apart or keep
            // their order.
            integer("行号"),
        }),
        table("员工列表", {
            text("姓名"),
            text("电话"),
            text("所用车辆"),
            text("配送提成"),
        }),
        table("业务员表", {
            text("姓名"),
        }),
        table("提成方式", {
            text("方式"),
        }),
        table("颜色显示", {
            yesNo("需要颜色"),
        }),
    };
    p.indexes = {
        // An order is the set of its lines, so nearly every order operation
        // selects by document number; the lists filter by the dates.
        index("ix_xiaoshou_doc", "产品销售开票", "单据编号"),
        index("ix_xiaoshou_day", "产品销售开票", "购物日期"),
        // The customer load reads a customer's last line and his lines on
        // IOU: the first from the id's end of his lines (PostgreSQL would
        // otherwise step back through every line of the table until one is
        // his), the second from the index alone.
        index("ix_xiaoshou_customer_id", "产品销售开票", "客户编号, id"),
        index("ix_xiaoshou_customer_iou", "产品销售开票", "客户编号, 收款方式, 签单数"),
        index("ix_xiaoshou_settled", "产品销售开票", "结算日期"),
        index("ix_xiaoshou_iou_day", "产品销售开票", "签单日期"),
        // The booking reminder looks a few minutes ahead.
        index("ix_xiaoshou_booking", "产品销售开票", "预约时间"),
        index("ix_basket_key", "销售临时表", "电话号码"),
        uniqueIndex("ux_workers", "员工列表", "姓名"),
        uniqueIndex("ux_salespeople", "业务员表", "姓名"),
    };
    // Settings tables are only ever read and updated, never inserted into,
    // so each needs its one row from the start.
    p.seed = [](Db& db) {
        db.exec(QStringLiteral("insert into 提成方式 (方式) values ('产品')"));
        db.exec(QStringLiteral("insert into 颜色显示 (需要颜色) values (:on)"), {{QStringLiteral("on"), true}});
    };
    p.steps = {
        {1,
         [](Db& db, QStringList* skipped) {
             defaultYesNoToFalse(db, QStringLiteral("产品销售开票"),
                                 {QStringLiteral("发货完毕"), QStringLiteral("是否预约"), QStringLiteral("交款完毕")});
             defaultYesNoToFalse(db, QStringLiteral("颜色显示"), {QStringLiteral("需要颜色")});
             createUniqueIndex(db, uniqueIndex("ux_workers", "员工列表", "姓名"), skipped);
             createUniqueIndex(db, uniqueIndex("ux_salespeople", "业务员表", "姓名"), skipped);
             for (const IndexDef& i : {index("ix_xiaoshou_doc", "产品销售开票", "单据编号"),
                                       index("ix_xiaoshou_day", "产品销售开票", "购物日期"),
                                       index("ix_xiaoshou_customer", "产品销售开票", "客户编号"),
                                       index("ix_xiaoshou_settled", "产品销售开票", "结算日期"),
                                       index("ix_xiaoshou_iou_day", "产品销售开票", "签单日期"),
                                       index("ix_basket_key", "销售临时表", "电话号码")})
                 createIndex(db, i);
         }},
        // The order basket numbers its lines.
        {3, [](Db& db, QStringList*) { addColumn(db, QStringLiteral("销售临时表"), integer("行号")); }},
        // The customer load's indexes on a customer's lines; the one on the
        // customer alone is the first part of the new one.
        {5,
         [](Db& db, QStringList*) {
             db.run(QStringLiteral("drop index if exists ix_xiaoshou_customer"));
             createIndex(db, index("ix_xiaoshou_customer_id", "产品销售开票", "客户编号, id"));
             createIndex(db, index("ix_xiaoshou_customer_iou", "产品销售开票", "客户编号, 收款方式, 签单数"));
         }},
        // A refund takes back the points the line's receipt gave, and only
        // those: a batch receipt gives none.
        {17, [](Db& db, QStringList*) { addColumn(db, QStringLiteral("产品销售开票"), currency("所得积分")); }},
        // The booking reminder looks a few minutes ahead.
        {18, [](Db& db, QStringList*) { createIndex(db, index("ix_xiaoshou_booking", "产品销售开票", "预约时间")); }},
    };
    return p;
}

} // namespace ts
