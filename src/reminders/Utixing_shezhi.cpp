/*
 * A settings dialog for three reminders. In each group a check box shows or hides that group's
 * number inputs. reload() fills the inputs from the stored settings. save() sends the box states
 * and the raw input texts to Reminders and, when the save succeeds, tells listeners the new
 * booking interval. A stored number of 0 is read as that reminder being off.
 */
#include "reminders/Utixing_shezhi.h"

#include "reminders/reminders.h"
#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ts {

namespace {

// Turns this file's UTF-8 literals into QString.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QLineEdit* numberInput(const QString& name, QWidget* parent)
{
    QLineEdit* e = makeLineEdit(name, parent);
    // Sized for five digits, while up to six characters may be typed.
    fitWidthTo(e, QStringLiteral("99999"));
    e->setMaxLength(6);
    return e;
}

// A group's box and, below it, the inputs it shows or hides.
QWidget* switchedPart(QGroupBox* group, QCheckBox* box, QVBoxLayout* layout)
{
    auto* part = new QWidget(group);
    auto* inside = new QVBoxLayout(part);
    // The 20-pixel left margin indents the inputs under their box.
    inside->setContentsMargins(20, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(part);
    // Hidden while the box is clear, and following it from then on.
    part->setVisible(box->isChecked());
    // Later toggles, including those made by reload(), show or hide the part.
    QObject::connect(box, &QCheckBox::toggled, part, &QWidget::setVisible);
    return part;
}

// "超过" [n] "天后提醒" on one line.
void numberRow(QWidget* part, const QString& before, QLineEdit* input, const QString& after)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(before, part));
    row->addWidget(input);
    row->addWidget(new QLabel(after, part));
    row->addStretch(1);
    // Relies on the part coming from switchedPart(), whose layout is a QVBoxLayout.
    static_cast<QVBoxLayout*>(part->layout())->addLayout(row);
}

} // namespace

TFtixing_shezhi::TFtixing_shezhi(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFtixing_shezhi"));
    setWindowTitle(str("提醒设置"));

    auto* overdue = new QGroupBox(str("订水超时提醒"), this);
    overdue->setObjectName(str("订水超时提醒"));
    auto* overdueLayout = new QVBoxLayout(overdue);
    overdueOn_ = makeCheckBox(str("登陆提醒"), overdue);
    // The box sits directly in the group, while the days input and the never-ordered box go inside
    // the switched part, so both hide with it.
    QWidget* overduePart = switchedPart(overdue, overdueOn_, overdueLayout);
    overdueDays_ = numberInput(str("超过"), overduePart);
    numberRow(overduePart, str("超过"), overdueDays_, str("天后提醒"));
    includeNever_ = makeCheckBox(str("包含从未订水的客户"), overduePart);
    overduePart->layout()->addWidget(includeNever_);

    auto* booking = new QGroupBox(str("预约提醒"), this);
    booking->setObjectName(str("预约提醒"));
    auto* bookingLayout = new QVBoxLayout(booking);
    bookingOn_ = makeCheckBox(str("启用提醒"), booking);
    QWidget* bookingPart = switchedPart(booking, bookingOn_, bookingLayout);
    bookingMinutes_ = numberInput(str("提前"), bookingPart);
    numberRow(bookingPart, str("提前"), bookingMinutes_, str("分钟提醒"));
    bookingInterval_ = numberInput(str("间隔"), bookingPart);
    numberRow(bookingPart, str("间隔"), bookingInterval_, str("分钟提醒"));

    auto* cleaning = new QGroupBox(str("饮水机清洗提醒"), this);
    cleaning->setObjectName(str("饮水机清洗提醒"));
    auto* cleaningLayout = new QVBoxLayout(cleaning);
    cleaningOn_ = makeCheckBox(str("登陆提醒"), cleaning);
    QWidget* cleaningPart = switchedPart(cleaning, cleaningOn_, cleaningLayout);
    cleaningDays_ = numberInput(str("提前"), cleaningPart);
    numberRow(cleaningPart, str("提前"), cleaningDays_, str("天提醒"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(overdue);
    layout->addWidget(booking);
    layout->addWidget(cleaning);
    layout->addStretch(1);
    // 设置 saves; 退出 closes without saving.
    layout->addLayout(buttonRow({{str("设置"), [this] { save(); }}, {str("退出"), [this] { reject(); }}}));
    setMinimumWidth(320);
}

void TFtixing_shezhi::reload()
{
    runAction(this, [this] {
        // Each reminder counts as off when its number is 0, so the boxes are set from the numbers
        // and no separate on/off value is read.
        const Reminders::Settings s = Reminders(appDb()).settings();
        // An untouched station offers the usual two months.
        overdueDays_->setText(QString::number(s.overdueDays != 0 ? s.overdueDays : 60));
        overdueOn_->setChecked(s.overdueDays != 0);
        includeNever_->setChecked(s.includeNeverOrdered);
        // Booking minutes and interval are shown as stored, 0 included.
        bookingMinutes_->setText(QString::number(s.bookingMinutes));
        bookingInterval_->setText(QString::number(s.bookingInterval));
        bookingOn_->setChecked(s.bookingMinutes != 0);
        cleaningDays_->setText(QString::number(s.cleaningDays));
        cleaningOn_->setChecked(s.cleaningDays != 0);
    });
}

void TFtixing_shezhi::save()
{
    Reminders::SettingsInput in;
    // The texts are passed on exactly as typed; nothing in this form converts or checks them.
    in.overdueOn = overdueOn_->isChecked();
    in.overdueDays = overdueDays_->text();
    in.includeNeverOrdered = includeNever_->isChecked();
    in.bookingOn = bookingOn_->isChecked();
    in.bookingMinutes = bookingMinutes_->text();
    in.bookingInterval = bookingInterval_->text();
    in.cleaningOn = cleaningOn_->isChecked();
    in.cleaningDays = cleaningDays_->text();
    Reminders::Saved saved;
    const Outcome o = runAction(this, [&] {
        saved = Reminders(appDb()).save(in);
        return saved.outcome;
    });
    // A refused save leaves the dialog as it is and emits nothing.
    if (!o)
        return;
    // An absent interval is sent as 0, which stops the repeating booking check.
    emit bookingIntervalChanged(saved.bookingInterval.value_or(0));
    Messages::instance().information(this, o.message);
}

} // namespace ts
