/*
 * Refunds an order's settled lines. prepare lists them from corrections::settledLines, keeps their
 * ids in shown_, and looks up the customer's name by the first line's 客户编号. refundClick passes the
 * document, shown_ and the logged-in operator's name to corrections::refund. It accepts the dialog
 * only when that outcome holds.
 */
#include "orders/Utuikuan.h"

#include "orders/corrections.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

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

Ttuikuan::Ttuikuan(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Ttuikuan"));
    setWindowTitle(str("退款"));

    name_ = makeReadOnlyLineEdit(str("客户姓名"), this);
    number_ = makeReadOnlyLineEdit(str("单据编号"), this);
    method_ = makeReadOnlyLineEdit(str("支付方式"), this);
    auto* who = new QHBoxLayout;
    for (const auto& [label, box] : {std::pair{"客户姓名", name_}, {"单据编号", number_}, {"支付方式", method_}}) {
        who->addWidget(new QLabel(str(label), this));
        who->addWidget(box, 1);
    }

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("退款明细"));
    grid_->setColumns({str("产品名称"), str("应付货款"), str("实付货款")});

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("退款"), [this] { refundClick(); }, this));
    buttons->addWidget(makeButton(str("返回"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(who);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(560, 360);
}

void Ttuikuan::prepare(const QString& document, const QString& paymentMethod)
{
    document_ = document;
    // Cleared first, so a failed read cannot leave an earlier order's ids to be refunded.
    shown_.clear();
    // The document number is shown as passed, even when no settled lines are found.
    number_->setText(document);
    method_->setText(paymentMethod);
    name_->clear();
    runAction(this, [this] {
        const Rows lines = corrections::settledLines(appDb(), document_);
        for (int i = 0; i < lines.size(); ++i)
            shown_ << lines.value(i, str("id")).toLongLong();
        // Only the first line's customer is looked up, and the id is bound as a parameter, not
        // pasted into the query text.
        if (!lines.isEmpty())
            name_->setText(appDb()
                               .scalar(str("select 客户姓名 from 客户资料 where id=:id"),
                                       {{str("id"), lines.value(0, str("客户编号"))}})
                               .toString());
        grid_->load(lines);
    });
}

void Ttuikuan::refundClick()
{
    if (!runAction(this, [this] {
            // The operator's name comes from the current login values at the moment of the refund.
            return corrections::refund(appDb(), document_, shown_, LoginValues::current().operatorName);
        }))
        return;
    // On refusal the dialog stays open with the same lines listed.
    accept();
}

} // namespace ts
