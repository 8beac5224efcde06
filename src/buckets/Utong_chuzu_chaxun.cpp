/*
 * Lists either the rentals still open or the rental journal for a date period, chosen by two radio
 * buttons. Deletion is enabled only in journal mode, and each switch of mode empties the grid.
 * removeCurrent asks for confirmation, has BucketDesk remove the rental named by the row's 租桶编号,
 * searches again and shows BucketDesk's message.
 */
#include "buckets/Utong_chuzu_chaxun.h"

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
#include <QRadioButton>

namespace ts {

namespace {
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

Ttong_chuzu_chaxun::Ttong_chuzu_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Ttong_chuzu_chaxun"));
    setWindowTitle(str("出租桶查询"));
    open_ = new QRadioButton(str("已租借未归还的桶"), this);
    // Each radio button's object name is its own text.
    open_->setObjectName(open_->text());
    journal_ = new QRadioButton(str("租借桶流水帐"), this);
    journal_->setObjectName(journal_->text());
    open_->setChecked(true);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    list_window::today(from_, to_);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(open_);
    criteria->addWidget(journal_);
    criteria->addSpacing(12);
    criteria->addWidget(new QLabel(str("时间从"), this));
    criteria->addWidget(from_);
    criteria->addWidget(new QLabel(str("至"), this));
    criteria->addWidget(to_);
    criteria->addStretch();
    criteria->addWidget(makeButton(str("查找"), [this] { runAction(this, [this] { search(); }); }, this));

    grid_ = list_window::listGrid(this, "出租桶",
                                  list_window::fields({"客户编号", "客户姓名", "联系地址", "联系电话", "产品名称", "桶数",
                                                       "收取押金", "客户地区", "时间"}),
                                  list_window::fields({"桶数", "收取押金"}));
    // Only a journal row names the rental a deletion takes back whole.
    remove_ = makeButton(str("删除"), [this] { removeCurrent(); }, this);
    remove_->setEnabled(false);
    // toggled fires on both the check and the uncheck, so the delete button follows journal mode;
    // emptying the grid means a delete never acts on a row listed by the other query.
    connect(journal_, &QRadioButton::toggled, this, [this](bool on) {
        remove_->setEnabled(on);
        grid_->closeData();
    });
    auto* extra = new QHBoxLayout;
    extra->addWidget(remove_);
    extra->addStretch();
    list_window::lay(this, criteria, grid_, extra, this);
    resize(1000, 560);
}

void Ttong_chuzu_chaxun::showTodaysJournal()
{
    // Checking journal mode enables 删除 and empties the grid through the toggled handler before the
    // search.
    journal_->setChecked(true);
    list_window::today(from_, to_);
    runAction(this, [this] { search(); });
}

void Ttong_chuzu_chaxun::search()
{
    const bucket_queries::Period p{from_->date(), to_->date()};
    // The checked radio button alone picks the query; both use the same period.
    grid_->load(appDb(), journal_->isChecked() ? bucket_queries::rentalJournal(p) : bucket_queries::openRentals(p));
}

void Ttong_chuzu_chaxun::removeCurrent()
{
    const QVariantMap row = grid_->currentValues();
    // A call while open rentals are listed does nothing, even as a slot.
    if (!journal_->isChecked())
        return;
    Messages& messages = Messages::instance();
    if (row.isEmpty()) {
        messages.information(this, str("没有数据！！"));
        return;
    }
    if (!messages.question(this, list_window::caption(), BucketDesk::removeRentalQuestion()))
        return;
    const Outcome o = runAction(this, [&] {
        return BucketDesk(appDb(), LoginValues::current().operatorName).removeRental(row.value(str("租桶编号")).toString());
    });
    if (!o)
        return;
    // The list is searched again before the outcome message, so the deletion already shows when
    // the message appears.
    runAction(this, [this] { search(); });
    messages.information(this, o.message);
}

} // namespace ts
