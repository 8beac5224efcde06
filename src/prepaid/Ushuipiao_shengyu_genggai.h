#pragma once

#include "prepaid/ticket_desk.h"
#include "widgets/form_registry.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace ts {

// "水票剩余数量更改": one customer's balance of one kind of ticket set to
// what the operator counted, with the reason kept.
class Tshuipiao_shengyu_genggai : public Form {
    Q_OBJECT
public:
    explicit Tshuipiao_shengyu_genggai(QWidget* parent = nullptr);

public slots:
    // The balance row (客户水票总表.id) the next opening corrects; the
    // balances query calls it by name before showing the dialog.
    void prepare(qint64 balanceRowId);
    void confirm();  // 确定

private:
    std::optional<TicketDesk::Balance> shown_;
    QLineEdit* customerId_;
    QLineEdit* customerName_;
    QLineEdit* product_;
    QLineEdit* left_;
    QLineEdit* newCount_;
    QPlainTextEdit* reason_;
};

} // namespace ts
