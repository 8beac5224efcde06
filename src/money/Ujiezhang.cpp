/*
 * Shows a day's checkout figures and stores them as that date's checkout. CheckoutFiguresPanel
 * lays out one label per figure, in a money group and a counts group; both TFjiezhang and the
 * checkout query fill it through showFigures. TFjiezhang recomputes the figures whenever the date
 * changes. On 结帐 it asks before replacing an existing checkout for that date, stores the figures
 * and shows what was stored.
 */
#include "money/Ujiezhang.h"

#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Two columns of caption, value and unit per group.
QGroupBox* figureGroup(const QString& title, const QList<CheckoutFigure>& figures, QHash<QString, QLabel*>& values,
                       QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    // Half the figures per column, rounded up: for 5 figures perColumn is 3, so items 0–2 go in
    // grid columns 0–2 and items 3–4 in columns 4–6, rows 0–1. An empty list never enters the
    // loop, so the zero is never divided by.
    const int perColumn = int(figures.size() + 1) / 2;
    for (int i = 0; i < figures.size(); ++i) {
        const CheckoutFigure& f = figures.at(i);
        const int row = i % perColumn;
        const int col = (i / perColumn) * 4;
        auto* value = new QLabel(box);
        value->setObjectName(f.column);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::StyledPanel);
        // Wide enough for a signed seven-digit amount with two decimals, plus a margin.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-000000.00")) + 12);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values.insert(f.column, value);
        auto* caption = new QLabel(f.caption, box);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QString unit = f.unit;
        // Only 其他收入 gets the longer unit text.
        if (f.column == str("其他收入"))
            unit += str("（含饮水机销售）");
        grid->addWidget(caption, row, col);
        grid->addWidget(value, row, col + 1);
        grid->addWidget(new QLabel(unit, box), row, col + 2);
        // Column 3 stays empty as a gap between the left triple (0–2) and the right one (4–6).
        if (col == 0)
            grid->setColumnMinimumWidth(3, 24);
    }
    // Column 7 lies past the right triple and takes the spare width, so the figures keep to the
    // left.
    grid->setColumnStretch(7, 1);
    return box;
}

} // namespace

CheckoutFiguresPanel::CheckoutFiguresPanel(QWidget* parent) : QWidget(parent)
{
    // Figures read from empty rows serve only as the list of columns, captions, units and kinds;
    // their values come later through showFigures.
    const CheckoutFigures sample = Checkout::fromStored(Rows());
    QList<CheckoutFigure> money;
    QList<CheckoutFigure> counts;
    for (const CheckoutFigure& f : sample.figures)
        (f.isMoney ? money : counts) << f;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(figureGroup(str("现金情况"), money, values_, this));
    layout->addWidget(figureGroup(str("产品、空桶、水票数量"), counts, values_, this));
}

void CheckoutFiguresPanel::showFigures(const CheckoutFigures& f)
{
    // Figures without a label are skipped, and labels not in f keep their old text, which is why
    // recompute clears first.
    for (const CheckoutFigure& x : f.figures)
        if (QLabel* l = values_.value(x.column))
            l->setText(x.text());
}

void CheckoutFiguresPanel::clear()
{
    for (QLabel* l : values_)
        l->clear();
}

TFjiezhang::TFjiezhang(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFjiezhang"));
    setWindowTitle(str("今日结帐"));

    date_ = makeDateEdit(str("结帐日期"), this);
    // Any date change, by the operator or in code, recomputes the figures.
    connect(date_, &QDateEdit::dateChanged, this, [this] { recompute(); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(str("结帐日期："), this));
    top->addWidget(date_);
    top->addStretch();

    figures_ = new CheckoutFiguresPanel(this);

    QPushButton* checkOutButton = makeButton(str("结帐"), [this] { checkOut(); }, this);
    checkOutButton->setText(str("结帐(&Q)"));
    checkOutButton->setDefault(true);
    QPushButton* quit = makeButton(str("退出"), [this] { reject(); }, this);
    quit->setText(str("退出(&X)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(checkOutButton);
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(figures_);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(640, 500);
}

void TFjiezhang::reload()
{
    // Today at every opening; setting it recomputes only when it changes.
    const QSignalBlocker quiet(date_);
    date_->setDate(clock::today());
    recompute();
}

void TFjiezhang::recompute()
{
    // Blanking first means a failed query shows empty figures rather than those of the previous
    // date.
    figures_->clear();
    runAction(this, [this] {
        shown_ = Checkout(appDb()).figures(date_->date());
        figures_->showFigures(shown_);
    });
}

void TFjiezhang::checkOut()
{
    const QDate day = date_->date();
    bool replace = false;
    // If the existence check fails, checkOut stops before asking or storing.
    bool asked = runAction(this, [&] { replace = Checkout(appDb()).exists(day); });
    if (!asked)
        return;
    // The question is asked only when the date already has a checkout; a new date is stored
    // without asking.
    if (replace
        && !Messages::instance().question(this, LoginValues::current().companyShortName + QStringLiteral("rivodaz"),
                                          Checkout::replaceQuestion()))
        return;
    const Outcome o = runAction(this, [&] {
        // replace tells store whether it may overwrite the existing checkout, and clock::now gives
        // its time.
        const Checkout::Stored s = Checkout(appDb()).store(day, replace, clock::now());
        if (s.outcome.ok) {
            // What was stored: the screen may have shown older figures.
            shown_ = s.figures;
            figures_->showFigures(shown_);
        }
        return s.outcome;
    });
    if (!o.ok)
        return;
    // The success message comes from store's outcome; the window then closes.
    Messages::instance().information(this, o.message);
    accept();
}

} // namespace ts
