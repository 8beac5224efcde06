/*
 * An order-entry form reused to correct an existing order. prepareOrder stores the document number
 * and then calls prepare. reload loads that order's lines, customer, worker and payment into the
 * inherited form. The line ids read at load time are kept and passed with the draft to
 * corrections::editOrder when the operator confirms.
 */
#include "orders/Ufdingdan_xiugai.h"

#include "orders/corrections.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "widgets/action.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace ts {

namespace {
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

Tfdingdan_xiugai::Tfdingdan_xiugai(QWidget* parent) : Txiaoshou(Kind::Edit, parent)
{
    setObjectName(QStringLiteral("Tfdingdan_xiugai"));
    setWindowTitle(str("修改订水信息"));
    number_ = new QLabel(this);
    number_->setObjectName(str("订单编号"));
    // The number label is put at the top only when the inherited layout is a QVBoxLayout;
    // otherwise it is left unplaced.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertWidget(0, number_);
}

void Tfdingdan_xiugai::prepareOrder(const QString& document)
{
    // document_ is set before prepare because reload reads it.
    document_ = document;
    prepare();
}

void Tfdingdan_xiugai::reload()
{
    Txiaoshou::reload();
    // shown_ is rebuilt on each reload, so it always matches the lines last read.
    shown_.clear();
    number_->setText(str("订单编号：") + document_);
    runAction(this, [this] {
        const Rows lines = corrections::orderLines(appDb(), document_);
        for (int i = 0; i < lines.size(); ++i)
            shown_ << lines.value(i, str("id")).toLongLong();
        basket_->loadOrder(document_);
        showBasket();
        if (lines.isEmpty())
            return;
        if (const std::optional<CustomerView> c = entry().load(lines.value(0, str("客户编号")).toLongLong()))
            showLoaded(*c);
        // The order is corrected as it was taken: its worker and its way
        // of payment, until the operator changes them.
        worker_->setCurrentText(lines.text(0, str("配送工")));
        payment_->setCurrentText(lines.text(0, str("收款方式")));
    });
}

Confirmation Tfdingdan_xiugai::confirmDraft(const OrderDraft& d)
{
    OrderEntry e = entry();
    return corrections::editOrder(appDb(), e, document_, d, shown_, LoginValues::current().operatorName);
}

} // namespace ts
