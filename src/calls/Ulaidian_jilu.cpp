/*
 * Shows the call history from CallLog in a grid, filtered by the typed number when searching. The
 * operator can delete one call, clear them all, or play a call's recording. Every database step
 * runs inside runAction. Playing goes through the functions handed to setPlayer, so the form holds
 * no player of its own.
 */
#include "calls/Ulaidian_jilu.h"

#include "session/app_context.h"
#include "calls/call_log.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

Tlaidian_jilu::Tlaidian_jilu(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tlaidian_jilu"));
    setWindowTitle(QStringLiteral("历史来电记录"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("电话号码")));
    phone_ = makeLineEdit(QStringLiteral("电话号码"), this);
    fitWidthTo(phone_, QStringLiteral("013912345678"));
    top->addWidget(phone_);
    auto* find = makeButton(QStringLiteral("查询"), [this] { search(); }, this);
    top->addWidget(find);
    top->addStretch();
    // Pressing Enter in the number field searches, just as the 查询 button does.
    connect(phone_, &QLineEdit::returnPressed, this, [this] { search(); });

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("来电记录"));
    grid_->setColumns({QStringLiteral("电话号码"), QStringLiteral("来电时间"), QStringLiteral("客户名称"),
                       QStringLiteral("联系地址"), QStringLiteral("处理结果"), QStringLiteral("录音文件")});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonRow({{QStringLiteral("逐个删除"), [this] { removeCurrent(); }},
                                 {QStringLiteral("全部清空"), [this] { clearAll(); }},
                                 {QStringLiteral("播放录音"), [this] { playCurrent(); }},
                                 {QStringLiteral("停止播放"), [this] {
                                      // With no player set, 停止播放 does nothing.
                                      if (stop_)
                                          stop_();
                                  }}}));
    resize(900, 560);
}

void Tlaidian_jilu::setPlayer(std::function<void(const QString&)> play, std::function<void()> stop)
{
    play_ = std::move(play);
    stop_ = std::move(stop);
}

QString Tlaidian_jilu::caption() const
{
    return LoginValues::current().companyShortName + QStringLiteral("rivodaz");
}

void Tlaidian_jilu::reload()
{
    // reload lists every call regardless of the number field; search filters by it.
    runAction(this, [this] { grid_->load(appDb(), CallLog(appDb()).list()); });
}

void Tlaidian_jilu::search()
{
    runAction(this, [this] { grid_->load(appDb(), CallLog(appDb()).list(phone_->text())); });
}

void Tlaidian_jilu::removeCurrent()
{
    const QVariantMap call = grid_->currentValues();
    if (call.isEmpty())
        return;
    if (!Messages::instance().question(this, caption(), QStringLiteral("确实要删除此来电记录吗？")))
        return;
    // The row is read before deleting, so the reload can put the cursor back at the same position.
    const int row = grid_->currentRow();
    runAction(this, [&] {
        CallLog(appDb()).remove(call.value(QStringLiteral("编号")).toLongLong());
        // The list stays as searched, on the row that took the deleted one's place.
        reloadKeepingRow(
            grid_, [this] { grid_->load(appDb(), CallLog(appDb()).list(phone_->text())); }, QStringLiteral("编号"),
            QVariant(), row);
    });
}

void Tlaidian_jilu::clearAll()
{
    if (!Messages::instance().question(this, caption(), QStringLiteral("确实要清空所有来电记录吗？")))
        return;
    // The success message appears only when the clear and the reload both went through; a failing
    // action returns before it.
    if (!runAction(this, [this] {
            CallLog(appDb()).clear();
            // After clearing, the grid reloads the full list, whatever number had been searched.
            grid_->load(appDb(), CallLog(appDb()).list());
        }))
        return;
    Messages::instance().information(this, QStringLiteral("所有来电数据清除完毕！！"));
}

void Tlaidian_jilu::playCurrent()
{
    const QVariantMap call = grid_->currentValues();
    if (call.isEmpty())
        return;
    const QString stored = call.value(QStringLiteral("录音文件")).toString();
    if (stored.isEmpty()) {
        Messages::instance().information(this, QStringLiteral("该通话没有被录音"));
        return;
    }
    if (play_)
        play_(recordingPath(stored, LoginValues::current().callerIdMode, programDir()));
}

} // namespace ts
