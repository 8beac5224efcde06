#include "money/money_schema.h"

#include "money/money_categories.h"
#include "storage/schema_version.h"

namespace ts {

SchemaPart moneySchemaPart()
{
    using namespace schema;
    SchemaPart p;
    p.folder = QStringLiteral("money");
    p.tables = {
        table("收款临时表", {
            text("产品名称"),
            integer("数量"),
            integer("借桶"),
            integer("租桶"),
            currency("租桶押金"),
            integer("空桶入库"),
            text("回桶名称"),
            text("单据编号"),
            integer("销售id"),
            currency("应付货款"),
        }),
        table("签单还款明细表", {
            text("产品名称"),
            integer("客户编号"),
            text("客户名称"),
            integer("数量"),
            dateTime("日期"),
            currency("金额"),
        }),
        table("签单还票明细表", {
            text("产品名称"),
            integer("客户编号"),
            text("客户名称"),
            integer("数量"),
            dateTime("日期"),
        }),
        table("收入类别", {
            text("收入类别"),
        }),
        table("支出类别", {
            text("支出类别"),
        }),
        table("结帐总表", {
            dateTime("日期"),
            currency("总收入"),
            currency("总支出"),
            currency("送水收款"),
            currency("水票销售"),
            currency("收桶租金"),
            currency("收桶押金"),
            currency("收饮水机租金"),
            currency("收饮水机押金"),
            currency("饮水机销售"),
            currency("其他收入"),
            currency("退饮水机押金"),
            currency("退桶押金"),
            currency("水票回收支出"),
            currency("其他支出"),
            currency("收支余额"),
            dateTime("操作时间"),
            integer("今日送水"),
            integer("今日收票"),
            integer("今日签单"),
            integer("今日租桶"),
            integer("今日退桶"),
            integer("今日借桶"),
            integer("今日还桶"),
            integer("水票销售张数"),
            integer("水票回收"),
            integer("今日还票"),
            currency("饮水机清洗"),
            currency("空桶销售"),
        }),
        table("结帐明细表", {
            dateTime("日期"),
            text("产品名称"),
            integer("数量"),
            dateTime("操作时间"),
            text("库房名称"),
        }),
        table("空桶结账明细表", {
            dateTime("日期"),
            text("产品名称"),
            integer("数量"),
            dateTime("操作时间"),
            text("库房名称"),
        }),
        table("月结临时表", {
            text("产品名称"),
            integer("上月结存"),
            integer("本月入库"),
            integer("本月出库"),
            integer("本月销售"),
            integer("本月结存"),
            integer("结算年份"),
            integer("结算月份"),
        }),
        table("月结明细表", {
            text("产品名称"),
            integer("上月结存"),
            integer("本月入库"),
            integer("本月出库"),
            integer("本月销售"),
            integer("本月结存"),
            integer("结算年份"),
            integer("结算月份"),
        }),
    };
    p.indexes = {
        // The day's figures of the order board sum each day book by its date.
        index("ix_iou_tickets_day", "签单还票明细表", "日期"),
        index("ix_iou_money_day", "签单还款明细表", "日期"),
    };
    // The income and expense entry forms pick their name from these lists; a
    // new station starts with the usual ones.
    p.seed = [](Db& db) {
        using Kind = MoneyCategories::Kind;
        MoneyCategories::seedWhenEmpty(db, Kind::Income, MoneyCategories::initialNames(Kind::Income));
        MoneyCategories::seedWhenEmpty(db, Kind::Expense, MoneyCategories::initialNames(Kind::Expense));
    };
    p.steps = {
        // The order board's day figures read each day book by its date.
        {4,
         [](Db& db, QStringList*) {
             createIndex(db, index("ix_iou_tickets_day", "签单还票明细表", "日期"));
             createIndex(db, index("ix_iou_money_day", "签单还款明细表", "日期"));
         }},
        // Earlier builds left both category lists empty, so the entry forms
        // offered nothing to pick; a list the station has filled stays.
        {8,
         [](Db& db, QStringList*) {
             const auto names = [](std::initializer_list<const char*> list) {
                 QStringList out;
                 for (const char* n : list)
                     out << QString::fromUtf8(n);
                 return out;
             };
             MoneyCategories::seedWhenEmpty(db, MoneyCategories::Kind::Income, names({"其他收入"}));
             MoneyCategories::seedWhenEmpty(db, MoneyCategories::Kind::Expense,
                                            names({"水电费支出", "电话费支出", "房租支出", "运费支出", "成本支出",
                                                   "送水工工资支出", "接话员工资支出", "招待费支出", "工商税务支出",
                                                   "退桶支出"}));
         }},
    };
    return p;
}

} // namespace ts
