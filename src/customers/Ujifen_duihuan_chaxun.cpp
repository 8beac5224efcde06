/*
 * Queries points-redemption records by an optional date range, customer name and gift, and deletes
 * a chosen record. search() copies every criterion into a RedemptionFilter, whose by* flags say
 * which criteria apply, and loads the result into a sortable grid with a 兑换积分 footer sum.
 * removeCurrent() asks for confirmation and removes the record through CustomerMoneyDesk by its
 * 兑换编号 value. It then shows the outcome message and searches again, so the grid reflects the
 * deletion.
 */
#include "customers/Ujifen_duihuan_chaxun.h"

#include "customers/customer_money_desk.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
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

TFjifen_duihuan_chaxun::TFjifen_duihuan_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFjifen_duihuan_chaxun"));
    setWindowTitle(str("积分兑换查询"));
    byDate_ = makeCheckBox(str("日期"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    byName_ = makeCheckBox(str("客户姓名"), this);
    name_ = makeLineEdit(str("客户姓名"), this);
    byGift_ = makeCheckBox(str("兑换商品"), this);
    gift_ = makeLineEdit(str("兑换商品"), this);
    auto* criteria = new QHBoxLayout;
    addPeriod(criteria, byDate_, from_, to_);
    criteria->addSpacing(12);
    criteria->addWidget(byName_);
    criteria->addWidget(name_);
    criteria->addWidget(byGift_);
    criteria->addWidget(gift_);
    criteria->addStretch();
    QPushButton* find = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    find->setDefault(true);
    criteria->addWidget(find);

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("积分兑换记录"));
    grid_->setColumns({str("客户编号"), str("客户姓名"), str("兑换日期"), str("兑换礼品"), str("兑换积分"), str("备注")});
    grid_->setFooterText(str("客户编号"), str("合计"));
    grid_->setFooterSum(str("兑换积分"));
    grid_->setSortable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("删除"), [this] { removeCurrent(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(900, 520);
}

void TFjifen_duihuan_chaxun::search()
{
    prepaid_queries::RedemptionFilter f;
    // Dates and texts are copied even when their box is unchecked; only the by* flags decide
    // whether a criterion counts.
    f.byDate = byDate_->isChecked();
    f.from = from_->date();
    f.to = to_->date();
    f.byName = byName_->isChecked();
    // Surrounding spaces are dropped from the typed name and gift before filtering.
    f.name = name_->text().trimmed();
    f.byGift = byGift_->isChecked();
    f.gift = gift_->text().trimmed();
    grid_->load(appDb(), prepaid_queries::redemptions(f));
}

void TFjifen_duihuan_chaxun::removeCurrent()
{
    const QVariantMap row = grid_->currentValues();
    // With no current row there is nothing to delete.
    if (row.isEmpty())
        return;
    const LoginValues& login = LoginValues::current();
    // Declining the question leaves the record untouched.
    if (!Messages::instance().question(this, login.companyShortName + QStringLiteral("rivodaz"),
                                       CustomerMoneyDesk::removeRedemptionQuestion()))
        return;
    const Outcome o = runAction(this, [&] {
        return CustomerMoneyDesk(appDb(), login.operatorName).removeRedemption(row.value(str("兑换编号")).toString());
    });
    // A failed removal skips the message and the refresh.
    if (!o)
        return;
    Messages::instance().information(this, o.message);
    // Reruns the query with the current criteria so the deleted row disappears from the grid.
    runAction(this, [this] { search(); });
}

} // namespace ts
