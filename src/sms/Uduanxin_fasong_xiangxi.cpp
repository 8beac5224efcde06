/*
 * Lists the fasongneirong outbox through sms::outboxLog, filtered by a number fragment and a
 * sent/unsent state, and deletes from it through sms::Desk. search() stores the filter in
 * listedNumber_ and listedSent_ before listing. Because of that, list() and 全部删除 both work on what
 * was last searched, not on what the boxes hold now. Each deletion asks first, then relists and
 * shows the desk's message.
 */
#include "sms/Uduanxin_fasong_xiangxi.h"

#include "session/app_context.h"
#include "session/login_values.h"
#include "sms/outbox.h"
#include "sms/sms_desk.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString caption()
{
    // The title of the delete confirmations: the company's short name followed by a fixed suffix.
    return LoginValues::current().companyShortName + QStringLiteral("rivodaz");
}

} // namespace

TFduanxin_fasong_xiangxi::TFduanxin_fasong_xiangxi(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFduanxin_fasong_xiangxi"));
    setWindowTitle(str("短信平台发送详细情况"));

    number_ = makeLineEdit(str("手机"), this);
    // The width is fitted to a sample number. Nothing limits what can be typed.
    fitWidthTo(number_, QStringLiteral("013912345678"));
    connect(number_, &QLineEdit::returnPressed, this, [this] { search(); });
    state_ = makeComboBox(str("状态"), this);
    state_->addItems({str("全部"), str("已发送"), str("未发送")});
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(new QLabel(str("手机"), this));
    criteria->addWidget(number_);
    criteria->addWidget(new QLabel(str("状态"), this));
    criteria->addWidget(state_);
    criteria->addWidget(makeButton(str("查询"), [this] { search(); }, this));
    criteria->addStretch();

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("短信发送情况"));
    // The columns are named after the fields outboxLog selects. zdid is not among them, yet
    // removeCurrent reads it with value().
    grid_->setColumns({QStringLiteral("shouji"), QStringLiteral("ygid"), QStringLiteral("xingming"),
                       QStringLiteral("neirong"), QStringLiteral("zt"), QStringLiteral("fssj")});
    grid_->setTitle(QStringLiteral("shouji"), str("手机"));
    grid_->setTitle(QStringLiteral("ygid"), str("员工编号"));
    grid_->setTitle(QStringLiteral("xingming"), str("接收人姓名"));
    grid_->setTitle(QStringLiteral("neirong"), str("发送内容"));
    grid_->setTitle(QStringLiteral("zt"), str("发送完毕"));
    grid_->setTitle(QStringLiteral("fssj"), str("发送时间"));
    grid_->setSortable(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonRow({{str("删除"), [this] { removeCurrent(); }},
                                 {str("全部删除"), [this] { removeAll(); }},
                                 {str("退出"), [this] { reject(); }}}));
    resize(900, 560);
    fitToScreen(this);
}

void TFduanxin_fasong_xiangxi::list()
{
    grid_->load(appDb(), sms::outboxLog(listedNumber_, listedSent_));
}

void TFduanxin_fasong_xiangxi::reload()
{
    search();
}

void TFduanxin_fasong_xiangxi::search()
{
    listedNumber_ = number_->text().trimmed();
    const int state = state_->currentIndex();
    // Index 0 (全部) gives nullopt, so no fasongwanbi condition is added. Indexes 1 and 2 select
    // sent and unsent rows.
    listedSent_ = state == 1 ? std::optional<bool>(true) : state == 2 ? std::optional<bool>(false) : std::nullopt;
    runAction(this, [this] { list(); });
}

void TFduanxin_fasong_xiangxi::removeCurrent()
{
    const int row = grid_->currentRow();
    if (row < 0) {
        // Nothing selected is nothing listed: the desk says so.
        runAction(this, [] { return sms::Desk(appDb()).remove(std::nullopt); });
        return;
    }
    // The chosen row's outbox key, which remove(id) deletes by.
    const qint64 id = grid_->value(row, QStringLiteral("zdid")).toLongLong();
    if (!Messages::instance().question(this, caption(), str("确实要删除吗？")))
        return;
    const Outcome o = runAction(this, [id] { return sms::Desk(appDb()).remove(id); });
    if (!o)
        return;
    // Relists with the stored filter, passing the old row so that the selection can stay near
    // where it was.
    runAction(this, [this, row] { reloadKeepingRow(grid_, [this] { list(); }, QStringLiteral("zdid"), QVariant(), row); });
    Messages::instance().information(this, o.message);
}

void TFduanxin_fasong_xiangxi::removeAll()
{
    // An empty list goes to the desk with no id and no question asked, and the desk gives its own
    // message.
    if (grid_->rowCount() == 0) {
        runAction(this, [] { return sms::Desk(appDb()).remove(std::nullopt); });
        return;
    }
    if (!Messages::instance().question(this, caption(), str("确实要全部删除吗？")))
        return;
    // Deletes with the stored filter rather than the boxes' current text, so it removes exactly
    // what the list shows.
    const Outcome o = runAction(this, [this] { return sms::Desk(appDb()).removeAll(listedNumber_, listedSent_); });
    // Relists even when the deletion failed, so the grid shows what the table holds now.
    runAction(this, [this] { list(); });
    if (o)
        Messages::instance().information(this, o.message);
}

} // namespace ts
