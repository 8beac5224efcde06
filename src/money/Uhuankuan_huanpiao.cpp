/*
 * Builds the dialog that settles chosen IOU lines in money or in water tickets. The caller hands
 * in line ids with setLines, and reload reads those lines into the upper grid and resets the
 * choices. Every change of method redraws the totals grid through showTotals, which also shows the
 * ticket-tracking box only for tickets. In tracking mode addRange and removeNumber edit the list
 * of ticket numbers. confirm gathers ids, method and numbers into one repayment, checks it, asks
 * the operator, stores it and closes.
 */
#include "money/Uhuankuan_huanpiao.h"

#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ts {

namespace {

// Decodes a UTF-8 literal; every Chinese caption and object name in this file goes through it.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TFhuankuan_huanpiao::TFhuankuan_huanpiao(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFhuankuan_huanpiao"));
    setWindowTitle(str("还款或还票"));

    // The chosen lines, with 合计 in the footer under 编号 and sums of quantity and amount due.
    lines_ = new DataGrid(this);
    lines_->setObjectName(str("签单"));
    lines_->setColumns({str("编号"), str("客户姓名"), str("产品名称"), str("数量"), str("销售单价"), str("应付货款")});
    lines_->setFooterText(str("编号"), str("合计"));
    lines_->setFooterSum(str("数量"));
    lines_->setFooterSum(str("应付货款"));

    auto* methodBox = new QGroupBox(str("归还方式"), this);
    money_ = new QRadioButton(str("还款"), methodBox);
    money_->setObjectName(str("还款"));
    tickets_ = new QRadioButton(str("还票"), methodBox);
    tickets_->setObjectName(str("还票"));
    // The group belongs to the form and makes the two radio buttons exclusive.
    auto* group = new QButtonGroup(this);
    group->addButton(money_);
    group->addButton(tickets_);
    auto* ml = new QVBoxLayout(methodBox);
    ml->addWidget(money_);
    ml->addWidget(tickets_);
    ml->addStretch();
    // Switching from one method to the other toggles both buttons, so showTotals runs once for
    // each of them.
    connect(money_, &QRadioButton::toggled, this, [this] { showTotals(); });
    connect(tickets_, &QRadioButton::toggled, this, [this] { showTotals(); });

    totals_ = new DataGrid(this);
    totals_->setObjectName(str("归还合计"));
    totals_->setColumns({str("产品名称"), str("客户编号"), str("客户名称"), str("数量"), str("金额")});

    // Ticket tracking sits in its own box, hidden at start; showTotals shows it only while the
    // tickets method is chosen.
    trackingBox_ = new QGroupBox(str("水票跟踪"), this);
    tracking_ = makeCheckBox(str("水票跟踪"), trackingBox_);
    from_ = makeLineEdit(str("从"), trackingBox_);
    to_ = makeLineEdit(str("到"), trackingBox_);
    prefix_ = makeLineEdit(str("前缀"), trackingBox_);
    numbers_ = new QListWidget(trackingBox_);
    numbers_->setObjectName(str("水票号码"));
    auto* tl = new QGridLayout(trackingBox_);
    tl->addWidget(tracking_, 0, 0, 1, 2);
    tl->addWidget(new QLabel(str("前缀"), trackingBox_), 1, 0);
    tl->addWidget(prefix_, 1, 1);
    tl->addWidget(new QLabel(str("从"), trackingBox_), 2, 0);
    tl->addWidget(from_, 2, 1);
    tl->addWidget(new QLabel(str("到"), trackingBox_), 3, 0);
    tl->addWidget(to_, 3, 1);
    tl->addWidget(makeButton(str("添加"), [this] { addRange(); }, trackingBox_), 4, 0);
    tl->addWidget(makeButton(str("删除"), [this] { removeNumber(); }, trackingBox_), 4, 1);
    tl->addWidget(numbers_, 5, 0, 1, 2);
    trackingBox_->setVisible(false);

    auto* middle = new QHBoxLayout;
    middle->addWidget(methodBox);
    auto* totalsBox = new QVBoxLayout;
    totalsBox->addWidget(new QLabel(str("归还合计"), this));
    totalsBox->addWidget(totals_);
    middle->addLayout(totalsBox, 1);
    middle->addWidget(trackingBox_);

    auto* confirmButton = makeButton(str("确定"), [this] { confirm(); }, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lines_, 1);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(900, 600);
}

void TFhuankuan_huanpiao::setLines(const QList<qint64>& ids)
{
    // Only the ids are kept; the lines are read in reload, so setLines must come before the form
    // is reloaded.
    ids_ = ids;
}

void TFhuankuan_huanpiao::reload()
{
    // Every opening starts without a method, as the operator must choose.
    for (QRadioButton* b : {money_, tickets_}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    // Tracking is switched off and the numbers and range fields are emptied, while prefix_ keeps
    // what was typed.
    tracking_->setChecked(false);
    numbers_->clear();
    from_->clear();
    to_->clear();
    // chosen_ feeds the grids and showTotals, while confirm sends ids_ rather than these lines.
    chosen_ = Ious(appDb()).lines(ids_);
    QList<QVariantList> rows;
    for (const Ious::Line& l : chosen_)
        rows << QVariantList{l.id, l.customerName, l.product, l.quantity, l.unitPrice.toVariant(), l.due.toVariant()};
    lines_->setRows({str("编号"), str("客户姓名"), str("产品名称"), str("数量"), str("销售单价"), str("应付货款")}, rows);
    showTotals();
}

Ious::Method TFhuankuan_huanpiao::method() const
{
    // Neither button checked gives Method::None.
    return money_->isChecked() ? Ious::Method::Money : tickets_->isChecked() ? Ious::Method::Tickets : Ious::Method::None;
}

void TFhuankuan_huanpiao::showTotals()
{
    // Hiding the box leaves tracking_ and the numbers as they are; confirm ignores them unless
    // tickets is chosen.
    trackingBox_->setVisible(method() == Ious::Method::Tickets);
    QList<QVariantList> rows;
    for (const Ious::Total& t : Ious::totals(chosen_, method()))
        rows << QVariantList{t.product, t.customerId, t.customerName, t.quantity,
                             method() == Ious::Method::Money ? t.amount.toVariant() : QVariant()};
    totals_->setRows({str("产品名称"), str("客户编号"), str("客户名称"), str("数量"), str("金额")}, rows);
}

QStringList TFhuankuan_huanpiao::numbers() const
{
    // Reads the numbers in the order they are listed.
    QStringList out;
    for (int i = 0; i < numbers_->count(); ++i)
        out << numbers_->item(i)->text();
    return out;
}

void TFhuankuan_huanpiao::addRange()
{
    QStringList added;
    // ticketRange checks the three fields and fills added; on failure its message is shown and the
    // list is left unchanged.
    const Outcome o = Ious::ticketRange(from_->text(), to_->text(), prefix_->text(), &added);
    if (!o.ok) {
        Messages::instance().information(this, o.message);
        return;
    }
    // Numbers already listed are skipped: if the new range yields A3, A4 and A5 while A3 is
    // listed, only A4 and A5 are added.
    const QStringList listed = numbers();
    for (const QString& n : added)
        if (!listed.contains(n))
            numbers_->addItem(n);
}

void TFhuankuan_huanpiao::removeNumber()
{
    // With no current item this deletes a null pointer, which does nothing.
    delete numbers_->currentItem();
}

void TFhuankuan_huanpiao::confirm()
{
    Messages& messages = Messages::instance();
    Ious::Repayment r;
    r.ids = ids_;
    r.method = method();
    // Tracking counts only with the tickets method; with money the checkbox is ignored and no
    // numbers are sent.
    r.tracking = r.method == Ious::Method::Tickets && tracking_->isChecked();
    r.numbers = r.tracking ? numbers() : QStringList();
    // The repayment is checked before the question, so the operator is never asked about one that
    // Ious::check rejects.
    if (const Outcome checked = Ious::check(r); !checked) {
        messages.information(this, checked.message);
        return;
    }
    const LoginValues& login = LoginValues::current();
    if (!messages.question(this, login.companyShortName + QStringLiteral("rivodaz"), str("确实要还款或者还票操作吗？")))
        return;
    // Operator and time are filled only after the operator confirms, so the time is that of the
    // confirmed action.
    r.operatorName = login.operatorName;
    r.at = clock::now();
    // On failure the dialog stays open with its choices intact; only success reaches accept.
    const Outcome o = runAction(this, [&] { return Ious(appDb()).repay(r); });
    if (!o.ok)
        return;
    accept();
}

} // namespace ts
