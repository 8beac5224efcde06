#pragma once

#include "orders/Uxiaoshou.h"

#include <QList>
#include <QString>

class QLabel;

namespace ts {

// "修改订水信息": the order form opened on an order's lines, which 订水(&S)
// writes again as that order, under its own number, in place of the old one.
class Tfdingdan_xiugai : public Txiaoshou {
    Q_OBJECT
public:
    explicit Tfdingdan_xiugai(QWidget* parent = nullptr);

    // The order to correct, before the form is shown.
    void prepareOrder(const QString& document);
    QString document() const { return document_; }

protected:
    void reload() override;
    QString pickMode() const override { return pickModeOf(Kind::Edit); }
    Confirmation confirmDraft(const OrderDraft& d) override;

private:
    QString document_;
    QList<qint64> shown_;  // the order's lines as the form read them
    QLabel* number_;
};

} // namespace ts
