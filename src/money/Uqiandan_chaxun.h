#pragma once

#include "money/iou.h"
#include "widgets/form_registry.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace ts {

// "签单查询": the IOU lines of a customer in a period, their totals, and the
// way to their repayment.
class Tqiandan_chaxun : public Form {
    Q_OBJECT
public:
    explicit Tqiandan_chaxun(QWidget* parent = nullptr);

    // A customer and period given by the caller (the order form's
    // "查看详细"); search() then lists them.
    void prepare(const QString& name, qint64 customerId, const QDate& from, const QDate& to);
    void search();
    // "导出到EXCEL" into a chosen file.
    void exportTo(const QString& path);

    QTreeWidget* list() const { return list_; }
    QList<qint64> checkedIds() const;

private:
    Ious::Filter filter() const;
    void repay();
    void print();
    void exportList();

    QLineEdit* name_;
    QLineEdit* customerId_;
    QDateEdit* from_;
    QDateEdit* to_;
    QTreeWidget* list_;
    QLabel* units_;
    QLabel* due_;
    Ious::List shown_;
};

} // namespace ts
