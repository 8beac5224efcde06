#pragma once

#include <QGroupBox>
#include <QStringList>

class QLineEdit;
class QListWidget;

namespace ts {

// The tracked ticket numbers a sale hands over or a take-back brings in:
// ranges typed as a prefix with a first and a last number, read through the
// one reader of ticket ranges so their leading zeros stay, and listed for
// the operator to check and trim before he saves.
class TicketNumbers : public QGroupBox {
    Q_OBJECT
public:
    explicit TicketNumbers(QWidget* parent = nullptr);

    QStringList numbers() const;
    // The range and the list; the prefix stays, as the next tickets of the
    // same customer mostly come from the same run.
    void clearRange();
    // Everything, the prefix too.
    void clearAll();

public slots:
    void addNumbers();    // 添加
    void removeNumber();  // 删除选中

private:
    QLineEdit* prefix_;
    QLineEdit* from_;
    QLineEdit* to_;
    QListWidget* list_;
};

} // namespace ts
