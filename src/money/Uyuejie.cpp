/*
 * Runs the month-end for a chosen year and month. 计算 works out each product's carried, received,
 * issued, sold and closing quantities, keeps them in shown_ and shows them with column sums. 月结
 * stores shown_ for the month it was calculated for. Both steps first check whether that month is
 * already settled, and go on for a settled month only if the user agrees. makeYearBox and
 * makeMonthBox supply the spin boxes the month windows share.
 */
#include "money/Uyuejie.h"

#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Column captions in the order calculate fills each row; the first is the product, and every other
// column gets a footer sum.
const char* const kColumns[] = {"产品名称", "上月结存", "本月入库", "本月出库", "本月销售", "本月结存"};

} // namespace

QSpinBox* makeYearBox(QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(str("年份"));
    // Years outside 2000 to 2099 can't be picked.
    s->setRange(2000, 2099);
    s->setValue(clock::today().year());
    return s;
}

QSpinBox* makeMonthBox(QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(str("月份"));
    s->setRange(1, 12);
    // Stepping past 12 goes back to 1, and stepping below 1 goes to 12.
    s->setWrapping(true);
    s->setValue(clock::today().month());
    return s;
}

TFyuejie::TFyuejie(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFyuejie"));
    setWindowTitle(str("月结"));

    year_ = makeYearBox(this);
    month_ = makeMonthBox(this);
    QPushButton* calc = makeButton(str("计算"), [this] { calculate(); }, this);
    calc->setDefault(true);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(str("年份："), this));
    top->addWidget(year_);
    top->addWidget(new QLabel(str("月份："), this));
    top->addWidget(month_);
    top->addWidget(calc);
    top->addWidget(makeButton(str("月结"), [this] { save(); }, this));
    top->addStretch();
    top->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("月结计算"));
    QStringList columns;
    for (const char* c : kColumns)
        columns << str(c);
    grid_->setColumns(columns);
    grid_->setFooterText(str("产品名称"), str("合计"));
    for (const QString& c : columns.mid(1))
        grid_->setFooterSum(c);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    resize(760, 520);
}

void TFyuejie::reload()
{
    year_->setValue(clock::today().year());
    month_->setValue(clock::today().month());
    // With the calculation cleared, 月结 has nothing to store until 计算 runs again.
    shown_ = {};
    grid_->closeData();
}

bool TFyuejie::askWhenSettled(int year, int month)
{
    bool settled = false;
    // A failed lookup counts as not going ahead.
    if (!runAction(this, [&] { settled = MonthEnd(appDb()).settled(year, month); }))
        return false;
    // An unsettled month needs no question.
    return !settled
           || Messages::instance().question(this, LoginValues::current().companyShortName + QStringLiteral("rivodaz"),
                                            MonthEnd::settledQuestion());
}

void TFyuejie::calculate()
{
    const int year = year_->value();
    const int month = month_->value();
    if (!askWhenSettled(year, month))
        return;
    runAction(this, [&] {
        shown_ = MonthEnd(appDb()).calculate(year, month);
        QStringList fields;
        for (const char* c : kColumns)
            fields << str(c);
        QList<QVariantList> rows;
        for (const MonthLine& l : shown_.lines)
            rows << QVariantList{l.product, l.carried, l.received, l.issued, l.sold, l.closing};
        grid_->setRows(fields, rows);
    });
}

void TFyuejie::save()
{
    // Nothing is stored before a calculation has produced lines.
    if (shown_.lines.isEmpty()) {
        Messages::instance().information(this, MonthEnd::nothingToSave());
        return;
    }
    // Uses the calculated month rather than the spin boxes, so changing them after 计算 does not
    // change which month is stored.
    if (!askWhenSettled(shown_.year, shown_.month))
        return;
    const Outcome o = runAction(this, [&] { return MonthEnd(appDb()).save(shown_); });
    // The success message comes from the save's outcome.
    if (o.ok)
        Messages::instance().information(this, o.message);
}

} // namespace ts
