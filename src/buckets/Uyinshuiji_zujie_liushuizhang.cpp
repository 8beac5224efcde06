/*
 * Lists the dispenser loan journal, filtered by customer id and/or period, and deletes the
 * selected loan into a chosen warehouse. 删除记录 runs askWarehouse, which only reveals the hidden
 * panel with the warehouse choice. That panel's 确定 runs removeCurrent, which passes the selected
 * row's 租借编号 and that warehouse to DispenserDesk::removeLoan, then hides the panel and repeats the
 * search. reload refills the warehouse list and hides the panel, so each opening starts without
 * it.
 */
#include "buckets/Uyinshuiji_zujie_liushuizhang.h"

#include "buckets/Ulist_window.h"
#include "buckets/bucket_queries.h"
#include "buckets/dispenser_desk.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/money.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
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

using namespace list_window;

TFyinshuiji_zujie_liushuizhang::TFyinshuiji_zujie_liushuizhang(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFyinshuiji_zujie_liushuizhang"));
    setWindowTitle(str("饮水机租借流水帐查询"));
    byCustomer_ = makeCheckBox(str("客户编号"), this);
    customer_ = makeLineEdit(str("客户编号"), this);
    byDate_ = makeCheckBox(str("时间段"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    today(from_, to_);
    auto* criteria = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{byCustomer_, customer_, byDate_, from_, to_})
        criteria->addWidget(w);
    criteria->addStretch();
    criteria->addWidget(makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this));

    grid_ = listGrid(this, "饮水机租借明细表",
                     fields({"客户姓名", "品牌", "数量", "联系电话", "联系地址", "租金", "日期", "押金", "租借人员", "备注", "客户编号"}),
                     fields({"数量", "租金", "押金"}));

    // The dispensers of a deleted loan go back into the warehouse the
    // operator names; until then the button stands in its place.
    removal_ = new QWidget(this);
    warehouse_ = makeComboBox(str("放入库房"), removal_);
    auto* removal = new QHBoxLayout(removal_);
    // Zero margins let the panel sit in line with the 删除记录 button.
    removal->setContentsMargins(0, 0, 0, 0);
    removal->addWidget(new QLabel(str("放入库房"), removal_));
    removal->addWidget(warehouse_);
    removal->addWidget(makeButton(str("确定"), [this] { removeCurrent(); }, removal_));
    // Cancel only hides the panel; nothing is removed.
    removal->addWidget(makeButton(str("取消"), [this] { removal_->hide(); }, removal_));
    removal_->hide();
    auto* extra = new QHBoxLayout;
    extra->addWidget(makeButton(str("删除记录"), [this] { askWarehouse(); }, this));
    extra->addWidget(removal_);
    extra->addStretch();
    lay(this, criteria, grid_, extra, this);
    resize(1000, 560);
}

void TFyinshuiji_zujie_liushuizhang::reload()
{
    runAction(this, [this] { setChoices(warehouse_, DispenserDesk(appDb(), {}).warehouses(), QString()); });
    removal_->hide();
}

void TFyinshuiji_zujie_liushuizhang::search()
{
    bucket_queries::DispenserJournalFilter f;
    f.byCustomer = byCustomer_->isChecked();
    // Read even when unticked; blank or non-numeric text gives 0.
    f.customerId = customer_->text().trimmed().toLongLong();
    f.byDate = byDate_->isChecked();
    f.period = {from_->date(), to_->date()};
    grid_->load(appDb(), bucket_queries::dispenserJournal(f));
}

void TFyinshuiji_zujie_liushuizhang::askWarehouse()
{
    // With an empty grid the panel is not shown, only the message.
    if (grid_->rowCount() == 0) {
        Messages::instance().information(this, str("没有数据！！"));
        return;
    }
    // Each opening of the panel starts at the first warehouse rather than the last one chosen.
    if (warehouse_->count() > 0)
        warehouse_->setCurrentIndex(0);
    removal_->show();
}

void TFyinshuiji_zujie_liushuizhang::removeCurrent()
{
    const QVariantMap row = grid_->currentValues();
    // No selected row: nothing is removed and the panel stays open.
    if (row.isEmpty())
        return;
    const Outcome o = runAction(this, [&] {
        return DispenserDesk(appDb(), LoginValues::current().operatorName)
            .removeLoan(row.value(str("租借编号")).toString(), warehouse_->currentText());
    });
    // A false outcome leaves the panel open with the same warehouse.
    if (!o)
        return;
    removal_->hide();
    runAction(this, [this] { search(); });
    Messages::instance().information(this, o.message);
}

} // namespace ts
