#pragma once

#include "printing/order_note.h"
#include "storage/outcome.h"
#include "storage/rows.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ts {

class Db;

// The order as the delivery form shows it: its undelivered lines and the
// customer they go to.
struct DeliveryOrder {
    QString document;
    // 时间,id,产品名称,数量,已发数量,客户编号,配送工,销售单价,电话,地址,单位,应付货款
    // of the lines not delivered yet.
    Rows lines;
    qint64 customerId = 0;
    QString customerName;  // 客户姓名
    QString district;      // 客户地区
    QString manualCode;    // 手工编码
    QString company;       // 客户单位
    QString remark;        // 发货备注 of the first line
};

// What confirming a delivery came to: the time written on the lines.
struct DeliveryConfirmation {
    Outcome outcome;
    QDateTime deliveredAt;
    int lines = 0;  // lines marked delivered
};

// Delivery confirmation: one worker and one time on the order's lines that
// are still undelivered.
class Delivery {
public:
    explicit Delivery(Db& db) : db_(db) {}

    DeliveryOrder load(const QString& document);
    // Every delivery worker's 姓名.
    QStringList workers();
    // Workers who delivered to the customer before, each once.
    QStringList previousWorkers(qint64 customerId);

    // Marks delivered, with the worker and now, every line of the order not
    // delivered yet; lines delivered before keep their worker and time. An
    // order with no such line any more (another station or an earlier click
    // delivered it) is refused with "已经发货完毕了"; an empty worker with
    // "请选择配送工！！".
    DeliveryConfirmation confirm(const QString& document, const QString& worker);

    // The slip that goes out with the water: the order as delivered, with
    // the order time of its lines, the delivery time and the operator who
    // prints it.
    printing::OrderNote slip(const QString& document, const printing::StationInfo& station,
                             const QString& worker, const QDateTime& deliveredAt, const QString& operatorName);

private:
    Db& db_;
};

} // namespace ts
