#pragma once

#include "widgets/form_registry.h"

#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ts {

class TicketNumbers;

// "水票管理", page "水票销售": tickets sold to a customer, with gift tickets,
// a gift dispenser and the numbers handed over.
class Tshuipiao_guanli : public Form {
    Q_OBJECT
public:
    explicit Tshuipiao_guanli(QWidget* parent = nullptr);

    // The customer the next opening starts with (0: none, every input empty).
    void prepare(qint64 customerId = 0);
    // A customer's 客户资料 row (as the customer list hands it back in mode
    // "水票销售"): the customer block and the hidden id, then the IOU notice.
    void fillCustomer(const QVariantMap& row);
    qint64 customerId() const { return customerId_; }
    // The numbers listed for tracking, top to bottom.
    QStringList numbers() const;

public slots:
    void findByPhone();    // 查询 beside 联系电话, Enter in it
    void findByAddress();  // 查询 beside 地址
    void findByCode();     // 查询 beside 手工编码
    void save();           // 保存

protected:
    void reload() override;

private:
    void clearCustomer(QLineEdit* keep = nullptr);
    void clearAll();
    void fillFound(const QList<QVariantMap>& found, QLineEdit* searched);
    void productPicked();
    void showIouNotice();
    void computeAmount();

    qint64 preset_ = 0;
    qint64 customerId_ = 0;
    QLineEdit* code_;
    QLineEdit* phone_;
    QLineEdit* type_;
    QLineEdit* region_;
    QLineEdit* name_;
    QLineEdit* company_;
    QLineEdit* idCard_;
    QLineEdit* birthday_;
    QLineEdit* address_;
    QComboBox* product_;
    QLineEdit* price_;
    QLineEdit* quantity_;
    QLineEdit* due_;
    QLineEdit* paid_;
    QCheckBox* giftTickets_;
    QComboBox* giftProduct_;
    QLineEdit* giftCount_;
    QCheckBox* giftDispenser_;
    QComboBox* dispenser_;
    QLineEdit* dispenserCount_;
    QComboBox* warehouse_;
    QLineEdit* note_;
    QCheckBox* tracking_;
    TicketNumbers* numbers_;
    bool filling_ = false;  // lists are being refilled, nobody picked
};

} // namespace ts
