#pragma once

#include "orders/delivery.h"
#include "widgets/form_registry.h"

#include <QDateTime>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ts {

// "发货": confirms that an order went out with one worker, and prints the
// slip that goes with the water. The board checks the order before it
// opens the form.
class Tfahuo : public Form {
    Q_OBJECT
public:
    explicit Tfahuo(QWidget* parent = nullptr);

    // Loads the order's undelivered lines before the form is shown.
    void prepare(const QString& document);

public slots:
    void confirmClick();  // 确定
    void printClick();    // 打印

protected:
    void reload() override;

private:
    void showLine(int row);
    void closeAfterSaveToggled(bool on);

    QString document_;
    DeliveryOrder order_;
    QString deliveredBy_;
    QDateTime deliveredAt_;

    QTableWidget* lines_;
    QLineEdit* name_;
    QLineEdit* district_;
    QLineEdit* quantity_;
    QComboBox* worker_;
    QLineEdit* previous_;
    QLineEdit* customerId_;
    QLineEdit* price_;
    QLineEdit* code_;
    QLineEdit* phone_;
    QLineEdit* address_;
    QLineEdit* remark_;
    QLineEdit* company_;
    QLineEdit* orderTime_;
    QPushButton* confirm_;
    QPushButton* print_;
    QCheckBox* closeAfterSave_;
};

} // namespace ts
