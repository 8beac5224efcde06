#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class QLineEdit;
class QPushButton;
class QWidget;

namespace ts {

// The customer criterion of the ticket and card queries: the picked
// customer's telephone, shown read-only, the button that opens the customer
// list in the query's picking mode, and the customer's number, kept out of
// sight since the operator only ever picks it.
class QueryCustomer : public QObject {
    Q_OBJECT
public:
    QueryCustomer(const QString& pickMode, const QString& buttonCaption, QWidget* form);

    QLineEdit* phone() const { return phone_; }
    QPushButton* button() const { return button_; }
    qint64 id() const { return id_; }

    // The row of the customer the list handed back: its 联系电话 and id.
    void fill(const QVariantMap& row);
    void setShown(bool shown);

    // "请先选择一个客户" when the criterion is on and nobody was picked.
    static QString noneText();

private:
    QString mode_;
    QWidget* form_;
    QLineEdit* phone_;
    QPushButton* button_;
    qint64 id_ = 0;
};

// The question caption of the prepaid forms: the short company name and the
// fixed word the station's program has always put after it.
QString prepaidQuestionCaption();

} // namespace ts
