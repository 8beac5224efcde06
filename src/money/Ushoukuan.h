#pragma once

#include "money/receipts.h"
#include "widgets/form_registry.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace ts {

// "收款": the receipt of one order, in cash, tickets, IOU or card, or the
// return of a prepaid order's slip, with the empty buckets that came back
// and the buckets lent or rented out. The lines being paid are kept in the
// form, not in a table every station shares.
class Tshoukuan : public Form {
    Q_OBJECT
public:
    explicit Tshoukuan(QWidget* parent = nullptr);

    // The order and the board entry that opened the form ("收款", "收票",
    // "签单", "卡付款", "预付回单"), which decides the methods offered.
    void prepare(const QString& document, const QString& entry);

    // The lines as the grid shows them now; a deposit that is no amount
    // counts as none here.
    QList<ReceiptLine> lines() const;

public slots:
    void receiveClick();  // 收款
    void addTicketClick();     // 添加
    void removeTicketClick();  // 删除

protected:
    void reload() override;

private:
    // The lines, refused when a typed deposit is no amount.
    Outcome readLines(QList<ReceiptLine>* out) const;
    void methodChosen();
    void updateSums();
    ReceiptMethod method() const;

    QString document_;
    ReceiptOrder order_;

    QLineEdit* name_;
    QLineEdit* district_;
    QLineEdit* phone_;
    QLineEdit* address_;
    QLineEdit* code_;
    QTableWidget* grid_;
    QLabel* sums_;
    QLineEdit* due_;
    QGroupBox* methods_;
    QButtonGroup* methodGroup_;
    QComboBox* worker_;
    QComboBox* warehouse_;
    QGroupBox* tracking_;
    QCheckBox* track_;
    QLineEdit* ticketNumber_;
    QPushButton* addTicket_;
    QPushButton* removeTicket_;
    QListWidget* tickets_;
    QStringList products_;
};

} // namespace ts
