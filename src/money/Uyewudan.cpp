/*
 * Lays out the handover figures as captioned value labels in three boxes built from the tables
 * below, with each caption mapped to its label in figures_. query works out the figures for the
 * chosen dates into shown_, records the period and rewrites every label; before any query the
 * labels show a default HandoverFigures. Printing previews shown_ under the period of the last
 * query, not the current date inputs. figure reads a label's text back by its caption.
 */
#include "money/Uyewudan.h"

#include "printing/Uprint_output.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A figure on screen: its caption, what it shows, and a note beside it.
struct Shown {
    const char* caption;
    // A pointer to a HandoverFigures member, so one table drives both building the labels and
    // filling them.
    Money HandoverFigures::* value;
    const char* note;
};

// Two columns per box, as on the printout.
const Shown kTotals[] = {
    {"总收入", &HandoverFigures::income, nullptr},
    {"总支出", &HandoverFigures::expenses, nullptr},
    {"收支余额", &HandoverFigures::balance, nullptr},
};
// Captions are the keys of figures_ and must stay distinct across all three tables.
const Shown kIncome[] = {
    {"开单收款", &HandoverFigures::deliveries, "（含饮水机销售）"},
    {"水票销售", &HandoverFigures::ticketSales, nullptr},
    {"收桶租金", &HandoverFigures::bucketRent, nullptr},
    {"收桶押金", &HandoverFigures::bucketDeposits, nullptr},
    {"收饮水机租金", &HandoverFigures::dispenserRent, nullptr},
    {"收饮水机押金", &HandoverFigures::dispenserDeposits, nullptr},
    {"饮水机销售", &HandoverFigures::dispenserSales, "（属于开单收款的子项）"},
    {"饮水机清洗", &HandoverFigures::dispenserCleaning, nullptr},
    {"其他收入", &HandoverFigures::otherIncome, nullptr},
};
const Shown kExpenses[] = {
    {"退饮水机押金", &HandoverFigures::dispenserDepositsBack, nullptr},
    {"退桶押金", &HandoverFigures::bucketDepositsBack, nullptr},
    {"水票回收支出", &HandoverFigures::ticketsBoughtBack, nullptr},
    {"其他支出", &HandoverFigures::otherExpenses, nullptr},
};

} // namespace

Tyewudan::Tyewudan(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tyewudan"));
    setWindowTitle(str("业务交接单"));

    from_ = makeDateEdit(str("从"), this);
    to_ = makeDateEdit(str("到"), this);
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(str("请选择日期："), this));
    dates->addWidget(new QLabel(str("从"), this));
    dates->addWidget(from_);
    dates->addWidget(new QLabel(str("到"), this));
    dates->addWidget(to_);
    dates->addStretch();

    // Each value label is at least as wide as this text, so the columns don't shift when the
    // figures change.
    const QString sample = QStringLiteral("-12345678.99");
    const auto box = [&](const char* title, const Shown* first, const Shown* last) {
        auto* group = new QGroupBox(title ? str(title) : QString(), this);
        auto* grid = new QGridLayout(group);
        int i = 0;
        for (const Shown* s = first; s != last; ++s, ++i) {
            const QString caption = str(s->caption);
            // Two figures per row. For example, the fourth entry (i = 3) lands in row 1, with its
            // caption in column 3 and its value in column 4; column 2 stays empty as a gap.
            const int row = i / 2;
            const int col = (i % 2) * 3;
            grid->addWidget(new QLabel(caption + str("："), group), row, col);
            auto* value = new QLabel(group);
            value->setObjectName(caption);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(value->fontMetrics().horizontalAdvance(sample));
            figures_.insert(caption, value);
            auto* cell = new QHBoxLayout;
            cell->addWidget(value);
            if (s->note)
                cell->addWidget(new QLabel(str(s->note), group));
            cell->addStretch();
            grid->addLayout(cell, row, col + 1);
        }
        // The empty column 2 keeps at least 16 pixels between the two pairs.
        grid->setColumnMinimumWidth(2, 16);
        return group;
    };

    // Wrapped in runAction so a failed computation is reported rather than escaping the click.
    QPushButton* queryButton = makeButton(str("查询(&Q)"), [this] { runAction(this, [this] { query(); }); }, this);
    queryButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(queryButton);
    buttons->addWidget(makeButton(str("打印(&P)"), [this] { print(); }, this));
    buttons->addWidget(makeButton(str("退出(&X)"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(box(nullptr, std::begin(kTotals), std::end(kTotals)));
    layout->addWidget(box("其中收入", std::begin(kIncome), std::end(kIncome)));
    layout->addWidget(box("其中支出", std::begin(kExpenses), std::end(kExpenses)));
    layout->addLayout(buttons);
    // Fills the labels once from the default figures so the boxes are not blank.
    showFigures();
}

void Tyewudan::showFigures()
{
    const auto fill = [this](const Shown* first, const Shown* last) {
        for (const Shown* s = first; s != last; ++s)
            figures_.value(str(s->caption))->setText((shown_.*(s->value)).toDisplayString());
    };
    fill(std::begin(kTotals), std::end(kTotals));
    fill(std::begin(kIncome), std::end(kIncome));
    fill(std::begin(kExpenses), std::end(kExpenses));
}

QString Tyewudan::figure(const QString& caption) const
{
    const QLabel* l = figures_.value(caption);
    // An unknown caption gives an empty string.
    return l ? l->text() : QString();
}

void Tyewudan::query()
{
    shown_ = handover::compute(appDb(), from_->date(), to_->date(), clock::today());
    // Kept with the figures so a printout names the period they were worked out for, even if the
    // dates are changed afterwards.
    period_ = handover::Period{from_->date(), to_->date()};
    showFigures();
}

void Tyewudan::showToday()
{
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    runAction(this, [this] { query(); });
}

printing::Printout Tyewudan::printout() const
{
    return handover::printout(shown_, period_, printing::StationInfo::fromLogin(LoginValues::current()));
}

void Tyewudan::print()
{
    // The preview waits until its window is closed, and any failure is reported through runAction.
    runAction(this, [this] { printing::showPreview(this, printout(), printing::PreviewWait::UntilClosed); });
}

} // namespace ts
