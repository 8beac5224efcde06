/*
 * Declares the settlement dialog for chosen IOU lines. Its ids are handed in with setLines before
 * the form is reloaded, and confirm stores the repayment. lines, totals and numbers expose the two
 * grids and the listed ticket numbers.
 */
#pragma once

#include "money/iou.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace ts {

class DataGrid;

// "还款或还票": the IOU lines checked in the query, settled in money or in
// water tickets.
class TFhuankuan_huanpiao : public Form {
    Q_OBJECT
public:
    explicit TFhuankuan_huanpiao(QWidget* parent = nullptr);

    void setLines(const QList<qint64>& ids);

    DataGrid* lines() const { return lines_; }
    DataGrid* totals() const { return totals_; }
    QStringList numbers() const;

protected:
    void reload() override;

private:
    Ious::Method method() const;
    void showTotals();
    void addRange();
    void removeNumber();
    void confirm();

    DataGrid* lines_;
    DataGrid* totals_;
    QRadioButton* money_;
    QRadioButton* tickets_;
    QGroupBox* trackingBox_;
    QCheckBox* tracking_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* prefix_;
    QListWidget* numbers_;
    // The ids from setLines; chosen_ holds the lines read for them at reload.
    QList<qint64> ids_;
    QList<Ious::Line> chosen_;
};

} // namespace ts
