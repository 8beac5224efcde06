#include "money/money_schema.h"

#include "money/money_categories.h"
#include "storage/dates.h"
#include "storage/schema_version.h"

#include <QHash>

#include <cstdio>

namespace ts {

namespace {

// Earlier builds let two stations (or a checkout stopped half-way and run
// again) store a date twice. The newest checkout of each date stays, by its
// 操作时间, under the date alone; the snapshots are left as they are.
void keepNewestCheckoutPerDay(Db& db)
{
    const Rows rows = db.select(QStringLiteral("select * from 结帐总表 where 日期 is not null order by 操作时间"));
    QHash<QString, int> newest;  // day → row
    QHash<QString, int> count;
    for (int i = 0; i < rows.size(); ++i) {
        const QString day = rows.text(i, QStringLiteral("日期")).left(10);
        // Ordered by 操作时间 (nulls first on one engine, last on the other),
        // so compare again: a row without a time never wins over one with it.
        const auto at = newest.constFind(day);
        if (at == newest.constEnd()
            || rows.text(i, QStringLiteral("操作时间")) >= rows.text(*at, QStringLiteral("操作时间")))
            newest.insert(day, i);
        count[day] += 1;
    }
    for (auto it = newest.constBegin(); it != newest.constEnd(); ++it) {
        const QString& day = it.key();
        const QString stored = rows.text(it.value(), QStringLiteral("日期"));
        if (count.value(day) == 1 && stored == day)
            continue;
        const QDate d = parseDateText(day).date();
        if (!d.isValid())
            continue;
        db.run(QStringLiteral("delete from 结帐总表 where 日期>=:d1 and 日期<:d2"),
               {{QStringLiteral("d1"), dbDate(d)}, {QStringLiteral("d2"), dbDate(d.addDays(1))}});
        QStringList columns;
        QStringList values;
        Binds b;
        for (int c = 0; c < rows.fields().size(); ++c) {
            const QString p = QStringLiteral("v%1").arg(c);
            columns << rows.fields().at(c);
            values << QLatin1Char(':') + p;
            b.insert(p, rows.fields().at(c) == QStringLiteral("日期") ? QVariant(dbDate(d)) : rows.value(it.value(), c));
        }
        db.run(QStringLiteral("insert into 结帐总表 (%1) values (%2)")
                   .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
               b);
        std::fprintf(stderr, "tongshui: 结帐总表: %d rows of %s kept as one, the newest\n", count.value(day),
                     day.toLocal8Bit().constData());
    }
}

// A month saved twice for a product (two stations copying the shared
// scratch table at once) keeps one line per product, the first found.
void keepOneMonthLinePerProduct(Db& db)
{
    const Rows groups = db.select(QStringLiteral("select 结算年份 as y,结算月份 as m,产品名称 as p,count(*) as c from 月结明细表 "
                                                 "where 结算年份 is not null and 结算月份 is not null and 产品名称 is not null "
                                                 "group by 结算年份,结算月份,产品名称 having count(*)>1"));
    for (int i = 0; i < groups.size(); ++i) {
        const Binds key{{QStringLiteral("y"), groups.value(i, QStringLiteral("y"))},
                        {QStringLiteral("m"), groups.value(i, QStringLiteral("m"))},
                        {QStringLiteral("p"), groups.value(i, QStringLiteral("p"))}};
        const Rows first = db.select(QStringLiteral("select 上月结存,本月入库,本月出库,本月销售,本月结存 from 月结明细表 "
                                                    "where 结算年份=:y and 结算月份=:m and 产品名称=:p limit 1"),
                                     key);
        db.run(QStringLiteral("delete from 月结明细表 where 结算年份=:y and 结算月份=:m and 产品名称=:p"), key);
        Binds row = key;
        for (const char* c : {"上月结存", "本月入库", "本月出库", "本月销售", "本月结存"})
            row.insert(QStringLiteral("c%1").arg(row.size()), first.value(0, QString::fromUtf8(c)));
        db.run(QStringLiteral("insert into 月结明细表 (结算年份,结算月份,产品名称,上月结存,本月入库,本月出库,本月销售,本月结存) "
                              "values (:y,:m,:p,:c3,:c4,:c5,:c6,:c7)"),
               row);
        std::fprintf(stderr, "tongshui: 月结明细表: %lld lines of %s in %lld-%lld kept as one\n",
                     groups.value(i, QStringLiteral("c")).toLongLong(),
                     groups.text(i, QStringLiteral("p")).toLocal8Bit().constData(),
                     groups.value(i, QStringLiteral("y")).toLongLong(), groups.value(i, QStringLiteral("m")).toLongLong());
    }
}

} // namespace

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
        // One checkout per date and one month-end line per product, also
        // when two stations store them at once.
        uniqueIndex("ux_checkout_day", "结帐总表", "日期"),
        uniqueIndex("ux_month_end", "月结明细表", "结算年份, 结算月份, 产品名称"),
        // A checkout's snapshots are read and replaced by its date.
        index("ix_checkout_stock_day", "结帐明细表", "日期"),
        index("ix_checkout_empty_day", "空桶结账明细表", "日期"),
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
        {13,
         [](Db& db, QStringList* skipped) {
             keepNewestCheckoutPerDay(db);
             keepOneMonthLinePerProduct(db);
             createUniqueIndex(db, uniqueIndex("ux_checkout_day", "结帐总表", "日期"), skipped);
             createUniqueIndex(db, uniqueIndex("ux_month_end", "月结明细表", "结算年份, 结算月份, 产品名称"), skipped);
             createIndex(db, index("ix_checkout_stock_day", "结帐明细表", "日期"));
             createIndex(db, index("ix_checkout_empty_day", "空桶结账明细表", "日期"));
         }},
    };
    return p;
}

} // namespace ts
