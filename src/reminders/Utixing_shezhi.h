#pragma once

#include "widgets/form_registry.h"

class QCheckBox;
class QLineEdit;

namespace ts {

// "提醒设置": the overdue-customer, booking and dispenser-cleaning reminders,
// each switched on by its box, which shows or hides its numbers.
class TFtixing_shezhi : public Form {
    Q_OBJECT
public:
    explicit TFtixing_shezhi(QWidget* parent = nullptr);

public slots:
    void save();  // 设置

signals:
    // The repeating booking check runs every `minutes` minutes from now on;
    // 0: it stops.
    void bookingIntervalChanged(int minutes);

protected:
    void reload() override;

private:
    QCheckBox* overdueOn_;
    QLineEdit* overdueDays_;
    QCheckBox* includeNever_;
    QCheckBox* bookingOn_;
    QLineEdit* bookingMinutes_;
    QLineEdit* bookingInterval_;
    QCheckBox* cleaningOn_;
    QLineEdit* cleaningDays_;
};

} // namespace ts
