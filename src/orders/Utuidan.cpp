/*
 * Cancels a whole order. prepare reads the order's lines from corrections, keeps the ids it showed
 * in shown_, and fills the customer name and district from the first line. cancelClick rechecks
 * that the lines are cancellable and asks the operator. It then passes the document and shown_ to
 * corrections::cancelOrder, and accepts the dialog only when that succeeds.
 */
#include "orders/Utuidan.h"

#include "orders/corrections.h"
#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {
// Source literals are UTF-8; fromUtf8 keeps the Chinese labels and column names intact.
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

Ttuidan::Ttuidan(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Ttuidan"));
    setWindowTitle(str("退单"));

    name_ = makeReadOnlyLineEdit(str("客户姓名"), this);
    district_ = makeReadOnlyLineEdit(str("所在地区"), this);
    method_ = makeReadOnlyLineEdit(str("支付方式"), this);
    auto* who = new QHBoxLayout;
    for (const auto& [label, box] : {std::pair{"客户姓名", name_}, {"所在地区", district_}, {"支付方式", method_}}) {
        who->addWidget(new QLabel(str(label), this));
        who->addWidget(box, 1);
    }

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("订单明细"));
    grid_->setColumns({str("产品名称"), str("数量"), str("应付货款"), str("实付货款"), str("收款方式"), str("已发数量"),
                       str("配送工"), str("库房名称")});

    QPushButton* cancel = makeButton(str("退单"), [this] { cancelClick(); }, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(makeButton(str("返回"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(who);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(720, 400);
}

void Ttuidan::prepare(const QString& document, const QString& paymentMethod)
{
    document_ = document;
    // shown_ is emptied before the read, so a failed read leaves it empty rather than holding an
    // earlier order's ids.
    shown_.clear();
    // The payment method is shown as the caller passed it, not read from the lines.
    method_->setText(paymentMethod);
    name_->clear();
    district_->clear();
    runAction(this, [this] {
        const Rows lines = corrections::orderLines(appDb(), document_);
        for (int i = 0; i < lines.size(); ++i)
            shown_ << lines.value(i, str("id")).toLongLong();
        // An order with no lines leaves name and district blank, as cleared above.
        if (!lines.isEmpty()) {
            name_->setText(lines.text(0, str("客户姓名")));
            district_->setText(lines.text(0, str("区域")));
        }
        grid_->load(lines);
    });
}

void Ttuidan::cancelClick()
{
    // Checked before the question on the lines shown; the cancellation
    // checks them again as they stand then.
    const Outcome check = runAction(this, [this] { return corrections::cancellable(corrections::orderLines(appDb(), document_)); });
    if (!check)
        return;
    // A declined question returns here with nothing changed.
    if (!Messages::instance().question(this, QGuiApplication::applicationDisplayName(), str("确实要删除此订货单吗？")))
        return;
    // The ids listed at prepare time go with the document, so the cancellation receives exactly
    // the lines the operator saw.
    if (!runAction(this, [this] { return corrections::cancelOrder(appDb(), document_, shown_); }))
        return;
    // The dialog closes only after the cancellation's outcome holds; a refusal keeps it open.
    accept();
}

} // namespace ts
