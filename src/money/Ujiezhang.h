#pragma once

#include "money/closing.h"
#include "widgets/form_registry.h"

#include <QHash>
#include <QWidget>

class QDateEdit;
class QGroupBox;
class QLabel;

namespace ts {

// The checkout figures as both checkout windows show them: "现金情况" with
// the money, "产品、空桶、水票数量" with the counts, each value in a label
// named after its 结帐总表 column (the screen calls two of them "水票销售：").
class CheckoutFiguresPanel : public QWidget {
    Q_OBJECT
public:
    explicit CheckoutFiguresPanel(QWidget* parent = nullptr);
    void showFigures(const CheckoutFigures& f);
    void clear();  // every value blank: nothing to show

private:
    QHash<QString, QLabel*> values_;  // by column
};

// "今日结帐": the day's figures for the date picked (today at start), and
// "结帐(&Q)" that stores them with the stock as it stands.
class TFjiezhang : public Form {
    Q_OBJECT
public:
    explicit TFjiezhang(QWidget* parent = nullptr);

    void checkOut();  // 结帐(&Q)
    // The figures on screen, as last worked out.
    const CheckoutFigures& shown() const { return shown_; }

protected:
    void reload() override;

private:
    void recompute();

    QDateEdit* date_;
    CheckoutFiguresPanel* figures_;
    CheckoutFigures shown_;
};

} // namespace ts
