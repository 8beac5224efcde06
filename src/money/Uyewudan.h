#pragma once

#include "money/handover_slip.h"
#include "widgets/form_registry.h"

#include <QHash>

#include <optional>

class QDateEdit;
class QLabel;

namespace ts {

// "业务交接单": the money of a period by kind, on screen and printed, to
// hand over the till.
class Tyewudan : public Form {
    Q_OBJECT
public:
    explicit Tyewudan(QWidget* parent = nullptr);

    // 今日收支汇总单: both dates today and the query run.
    void showToday();
    void query();  // 查询(&Q)
    // What "打印(&P)" previews: the figures on screen, under the period of
    // the last query.
    printing::Printout printout() const;

    // A figure as shown, by its caption without the colon ("总收入").
    QString figure(const QString& caption) const;

private:
    void print();
    void showFigures();

    QDateEdit* from_;
    QDateEdit* to_;
    QHash<QString, QLabel*> figures_;
    HandoverFigures shown_;
    std::optional<handover::Period> period_;
};

} // namespace ts
