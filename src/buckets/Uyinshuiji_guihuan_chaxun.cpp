/*
 * Lists dispenser returns whose return date falls between two dates, both set through
 * list_window::today at first. search loads bucket_queries::dispenserReturns for the chosen period
 * into the 饮水机归还明细表 grid, whose second field list names 数量, 租金 and 押金. There is no reload
 * override, so the grid stays empty until 查询 is pressed.
 */
#include "buckets/Uyinshuiji_guihuan_chaxun.h"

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

Tyinshuiji_guihuan_chaxun::Tyinshuiji_guihuan_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tyinshuiji_guihuan_chaxun"));
    setWindowTitle(str("饮水机归还查询"));
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    today(from_, to_);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(new QLabel(str("归还日期"), this));
    criteria->addWidget(from_);
    criteria->addWidget(new QLabel(str("到"), this));
    criteria->addWidget(to_);
    criteria->addStretch();
    criteria->addWidget(makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this));
    grid_ = listGrid(this, "饮水机归还明细表",
                     fields({"品牌", "数量", "客户姓名", "联系电话", "联系地址", "租金", "租借日期", "押金", "租借人员", "归还日期", "客户编号"}),
                     fields({"数量", "租金", "押金"}));
    // nullptr leaves no extra row under the grid; this form offers no actions on its rows.
    lay(this, criteria, grid_, nullptr, this);
    resize(1000, 560);
}

void Tyinshuiji_guihuan_chaxun::search()
{
    grid_->load(appDb(), bucket_queries::dispenserReturns({from_->date(), to_->date()}));
}

} // namespace ts
