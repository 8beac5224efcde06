/*
 * Lists the rental returns of a date period, summing the buckets, the rent charged and the
 * deposits refunded. 删除 takes the current row's 回收编号 to BucketDesk::removeReturn after a
 * confirmation, then searches again and shows BucketDesk's message. showToday sets the period to
 * today and lists at once.
 */
#include "buckets/Utong_guihuan_chaxun.h"

#include "buckets/Ulist_window.h"
#include "buckets/bucket_desk.h"
#include "buckets/bucket_queries.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ts {

namespace {
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

Ttong_guihuan_chaxun::Ttong_guihuan_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Ttong_guihuan_chaxun"));
    setWindowTitle(str("回收桶明细查询"));
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    list_window::today(from_, to_);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(new QLabel(str("时间从"), this));
    criteria->addWidget(from_);
    criteria->addWidget(new QLabel(str("至"), this));
    criteria->addWidget(to_);
    criteria->addStretch();
    criteria->addWidget(makeButton(str("查找"), [this] { runAction(this, [this] { search(); }); }, this));

    grid_ = list_window::listGrid(this, "回收桶",
                                  list_window::fields({"客户编号", "客户姓名", "联系地址", "联系电话", "产品名称", "桶数",
                                                       "库房名称", "客户地区", "回收桶时间", "收取租金", "返还押金"}),
                                  list_window::fields({"桶数", "收取租金", "返还押金"}));
    auto* extra = new QHBoxLayout;
    // Unlike the rental query, the delete button here is always enabled; an empty grid is caught
    // in removeCurrent.
    extra->addWidget(makeButton(str("删除"), [this] { removeCurrent(); }, this));
    extra->addStretch();
    list_window::lay(this, criteria, grid_, extra, this);
    resize(1000, 560);
}

void Ttong_guihuan_chaxun::showToday()
{
    list_window::today(from_, to_);
    runAction(this, [this] { search(); });
}

void Ttong_guihuan_chaxun::search()
{
    // The period's two dates are read as they stand when the search runs.
    grid_->load(appDb(), bucket_queries::rentalReturns({from_->date(), to_->date()}));
}

void Ttong_guihuan_chaxun::removeCurrent()
{
    const QVariantMap row = grid_->currentValues();
    Messages& messages = Messages::instance();
    // With no current row the operator is told there is no data, and nothing is asked or removed.
    if (row.isEmpty()) {
        messages.information(this, str("没有数据！！"));
        return;
    }
    if (!messages.question(this, list_window::caption(), BucketDesk::removeReturnQuestion()))
        return;
    const Outcome o = runAction(this, [&] {
        // The row is identified by its 回收编号 value, read as text.
        return BucketDesk(appDb(), LoginValues::current().operatorName).removeReturn(row.value(str("回收编号")).toString());
    });
    if (!o)
        return;
    // The list is refreshed first, so the removed return is gone when the message shows.
    runAction(this, [this] { search(); });
    messages.information(this, o.message);
}

} // namespace ts
