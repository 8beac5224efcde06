/*
 * Takes back the goods of a delivered order. prepare lists the order's delivered lines from
 * corrections and keeps their ids in shown_. The panel on the right mirrors whichever grid row is
 * current, through showLine. confirmClick passes the document and shown_ to
 * corrections::returnGoods, shows the outcome's message, and accepts only when that outcome holds.
 */
#include "orders/Utuihuo.h"

#include "orders/corrections.h"
#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

Ttuihuo::Ttuihuo(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Ttuihuo"));
    setWindowTitle(str("退货"));

    name_ = makeReadOnlyLineEdit(str("客户姓名"), this);
    district_ = makeReadOnlyLineEdit(str("所在地区"), this);
    grid_ = new DataGrid(this);
    grid_->setObjectName(str("退货明细"));
    grid_->setColumns({str("产品名称"), str("数量")});
    // Every change of current row refreshes the four read-only fields, so they describe the
    // selected line.
    connect(grid_, &DataGrid::currentRowChanged, this, [this] { showLine(); });
    due_ = makeReadOnlyLineEdit(str("应发数量"), this);
    sent_ = makeReadOnlyLineEdit(str("已发数量"), this);
    customer_ = makeReadOnlyLineEdit(str("客户编号"), this);
    worker_ = makeReadOnlyLineEdit(str("配送工"), this);

    auto* who = new QHBoxLayout;
    who->addWidget(new QLabel(str("客户姓名"), this));
    who->addWidget(name_, 1);
    who->addWidget(new QLabel(str("所在地区"), this));
    who->addWidget(district_, 1);

    auto* current = new QGridLayout;
    int i = 0;
    // Each pair becomes one grid row, label in column 0 and value in column 1; i ends as 4, the
    // first free row.
    for (const auto& [label, box] : {std::pair{"应发数量", due_}, {"已发数量", sent_}, {"客户编号", customer_}, {"配送工", worker_}}) {
        current->addWidget(new QLabel(str(label), this), i, 0);
        current->addWidget(box, i, 1);
        ++i;
    }
    // The stretch on the empty row 4 keeps the four fields at the top of the panel.
    current->setRowStretch(i, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(grid_, 1);
    body->addLayout(current);

    QPushButton* ok = makeButton(str("确定"), [this] { confirmClick(); }, this);
    // As the default button, 确定 is pressed by Enter anywhere in the dialog.
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(makeButton(str("返回"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(who);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(640, 400);
}

void Ttuihuo::prepare(const QString& document, const QString& customerName, const QString& district)
{
    document_ = document;
    // Cleared before the read, so a failed read leaves no earlier order's ids behind.
    shown_.clear();
    name_->setText(customerName);
    district_->setText(district);
    runAction(this, [this] {
        const Rows lines = corrections::deliveredLines(appDb(), document_);
        for (int i = 0; i < lines.size(); ++i)
            shown_ << lines.value(i, str("id")).toLongLong();
        grid_->load(lines);
    });
    // The panel is refreshed once after loading, so it matches the row the grid starts on.
    showLine();
}

void Ttuihuo::showLine()
{
    // Keys missing from the row give empty texts, since QVariantMap::value returns an invalid
    // QVariant whose toString is empty.
    const QVariantMap row = grid_->currentValues();
    // The line's 数量 is what was due, so it fills the 应发数量 box.
    due_->setText(row.value(str("数量")).toString());
    sent_->setText(row.value(str("已发数量")).toString());
    customer_->setText(row.value(str("客户编号")).toString());
    worker_->setText(row.value(str("配送工")).toString());
}

void Ttuihuo::confirmClick()
{
    const Outcome o = runAction(this, [this] { return corrections::returnGoods(appDb(), document_, shown_); });
    if (!o)
        return;
    // The outcome's message is shown before the dialog closes; a refusal returns above without it.
    Messages::instance().information(this, o.message);
    accept();
}

} // namespace ts
