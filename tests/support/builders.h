#pragma once

#include "storage/db.h"
#include "storage/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace ts::test {

// Rows a test needs before it starts, written in one place instead of as
// SQL in every test file. Each builder fills the columns a test does not
// care about with a plausible value; `columns` overrides or adds any column
// of the table by its name. Returns the new row's id where the table has one.

// 客户资料: 客户姓名 "客户<n>", 联系电话 and 联系地址 unique per call.
qint64 addCustomer(Db& db, const QVariantMap& columns = {});
// 产品列表: 产品名称 "产品<n>".
qint64 addProduct(Db& db, const QVariantMap& columns = {});
// 员工列表 (delivery workers): 姓名 as given.
void addWorker(Db& db, const QString& name, const QVariantMap& columns = {});
// 业务员表.
void addSalesperson(Db& db, const QString& name);
// 区域 and its 小区域.
void addRegion(Db& db, const QString& region, const QStringList& subAreas = {});
// 客户类型 with its commission.
void addCustomerType(Db& db, const QString& type, Money commission = Money());

// 产品销售开票: one line of order 202612110001 of 2026-12-11, 2 buckets of
// 桶装水 (水) at 10 yuan paid in cash, neither delivered nor paid.
qint64 addOrderLine(Db& db, const QVariantMap& columns = {});

// 库房名称, and 库存总表 holding `units` of a product there.
void addWarehouse(Db& db, const QString& name);
void addStock(Db& db, const QString& warehouse, const QString& product, int units);

// What most order, receipt and delivery tests start from, written in one
// call: a warehouse, the products it stocks, the delivery workers and the
// customers.
struct Depot {
    struct Product {
        QString name;
        QString price = {};             // 单价, an amount as typed; empty: none
        QString commission = {};        // 业务员提成, the same
        std::optional<int> units = {};  // in 库存总表 of the warehouse; none: no stock row
        QString type = QStringLiteral("水");
    };
    struct Worker {
        QString name;
        QVariantMap columns = {};  // more columns of 员工列表 (电话, 配送提成)
    };
    QString warehouse = QStringLiteral("一号库");  // empty: none
    QList<Product> products = {};
    QList<Worker> workers = {};
    QList<QVariantMap> customers = {};  // as addCustomer takes them
};

// Writes the depot: the warehouse, each product and its stock, the workers,
// the customers, in that order. Returns the ids of the customers.
QList<qint64> addDepot(Db& db, const Depot& depot);

// Keeps the program's clock at one moment while it lives; a fixture holds
// one to put every test on the same day and puts the clock back after.
class HeldClock {
public:
    explicit HeldClock(const QDateTime& now);
    ~HeldClock();
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;
};

// An amount written as text ("12.5"); a text that is no amount fails the test.
Money money(const QString& text);

// Inserts one row of `table` with `columns`; the id for tables with one.
qint64 insertRow(Db& db, const QString& table, const QVariantMap& columns, const QString& idColumn = {});

} // namespace ts::test
