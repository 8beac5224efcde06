#pragma once

#include "storage/outcome.h"
#include "storage/rows.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace ts {

class Db;

// The three entry windows of "二、初始数据录入": the stock on hand, the
// empty buckets on hand and the IOUs still owed on the day a station starts
// with the program. Each window lists its rows and saves or deletes one row
// at a time, as typed; every count, amount and date is read here.
class OpeningBalances {
public:
    explicit OpeningBalances(Db& db) : db_(db) {}

    // The pick lists: every warehouse in id order, every product in the
    // order entered.
    QStringList warehouses();
    QStringList products();

    // A row of 库存总表 or 空桶库存表 by the texts it was listed with (an
    // empty text for a row without one).
    struct Key {
        QString warehouse;
        QString product;
    };

    // ---- 本店库存产品初始化: 库存总表 ----

    struct StockEntry {
        QString warehouse;  // 库房名称
        QString product;    // 产品名称
        QString count;      // 数量
    };
    // The whole table: 库房名称, 产品名称, 数量, 产品编号.
    Rows stock();
    // A new row (`listed` empty) or the listed row changed; its key as now
    // stored goes to *saved. 产品编号 follows the product's name: the id of
    // the product of that name, none for a name the list does not hold.
    Outcome saveStock(const std::optional<Key>& listed, const StockEntry& typed, Key* saved = nullptr);
    Outcome removeStock(const Key& listed);

    // ---- 空桶数据初始化: 空桶库存表 ----

    struct EmptyEntry {
        QString product;  // 产品名称
        QString count;    // 数量
    };
    // The whole table: 库房名称, 产品名称, 数量.
    Rows empties();
    Outcome saveEmpty(const std::optional<Key>& listed, const EmptyEntry& typed, Key* saved = nullptr);
    Outcome removeEmpty(const Key& listed);

    // ---- 签单数据初始化: IOU lines of 产品销售开票 ----

    struct IouEntry {
        QString day;           // 购物日期
        QString product;       // 产品名称
        QString units;         // 签单数
        QString unitPrice;     // 销售单价
        QString customerId;    // 客户编号; empty: none
        QString customerName;  // 客户姓名
        QString phone;         // 电话
        QString district;      // 区域, titled 一级区域
        QString subArea;       // 小区域, titled 二级区域
        QString address;       // 地址
    };
    // Every line with a count on IOU, with 可改 true for the lines this
    // window may change (see openingIous::list).
    Rows ious();
    // A new line (`id` 0, its id to *saved) or the line changed.
    Outcome saveIou(qint64 id, const IouEntry& typed, qint64* saved = nullptr);
    Outcome removeIou(qint64 id);

    // 客户编号 followed by Enter: the customer's name, district, sub-area,
    // address and telephone when the number names exactly one customer.
    struct Customer {
        QString name;
        QString district;
        QString subArea;
        QString address;
        QString phone;
    };
    std::optional<Customer> customer(const QString& typedId);

    static QString deleteQuestion();  // 确实要删除吗？
    static QString iouNote();         // the red note over the IOU lines

private:
    Db& db_;
};

} // namespace ts
