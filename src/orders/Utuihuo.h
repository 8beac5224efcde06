#pragma once

#include "widgets/form_registry.h"

#include <QList>
#include <QString>

class QLineEdit;

namespace ts {

class DataGrid;

// "退货": the goods of a delivered order come back; its lines are to be
// delivered again. Stock, money and buckets stay as they are.
class Ttuihuo : public Form {
    Q_OBJECT
public:
    explicit Ttuihuo(QWidget* parent = nullptr);

    // Lists the order's delivered lines before the form is shown.
    void prepare(const QString& document, const QString& customerName, const QString& district);
    DataGrid* grid() const { return grid_; }

public slots:
    void confirmClick();  // 确定

private:
    void showLine();

    QString document_;
    QList<qint64> shown_;
    DataGrid* grid_;
    QLineEdit* name_;
    QLineEdit* district_;
    QLineEdit* due_;
    QLineEdit* sent_;
    QLineEdit* customer_;
    QLineEdit* worker_;
};

} // namespace ts
