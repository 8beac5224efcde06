/*
 * Builds the ticket tracking query: two criteria, each behind its own check box (buyer, and the
 * order document number), above a sortable grid of ten columns. The 查询 button is the dialog's
 * default, so Enter anywhere in the form runs search through runAction. search copies both texts
 * and both checks into a TrackingFilter and loads the grid from the query that
 * prepaid_queries::ticketTracking builds from it, against appDb(). The grid is reachable from
 * outside through grid().
 */
#include "prepaid/Ushuipiao_genzong.h"

#include "session/app_context.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

// Every label in this file passes through here, so the literals are read as UTF-8.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TFshuipiao_genzong::TFshuipiao_genzong(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFshuipiao_genzong"));
    setWindowTitle(str("水票跟踪查询"));

    byBuyer_ = makeCheckBox(str("购买人"), this);
    buyer_ = makeLineEdit(str("购买人"), this);
    fitWidthTo(buyer_, str("购买人姓名购买人"));
    byDocument_ = makeCheckBox(str("订水单据编号"), this);
    document_ = makeLineEdit(str("订水单据编号"), this);
    fitWidthTo(document_, QStringLiteral("2026121100010"));

    QPushButton* searchButton = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);

    auto* criteria = new QHBoxLayout;
    criteria->addWidget(byBuyer_);
    criteria->addWidget(buyer_);
    criteria->addSpacing(16);
    criteria->addWidget(byDocument_);
    criteria->addWidget(document_);
    criteria->addStretch();
    criteria->addWidget(searchButton);

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("水票跟踪"));
    grid_->setColumns({str("水票号码"), str("购买人编号"), str("购买人"), str("销售人"), str("购买时间"), str("消费时间"),
                       str("消费人"), str("消费地址"), str("收票人"), str("单据编号")});
    grid_->setSortable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(980, 560);
}

void TFshuipiao_genzong::search()
{
    // Both texts are copied even when their check box is off; the byBuyer and byDocument flags
    // decide whether each text counts.
    prepaid_queries::TrackingFilter f;
    f.byBuyer = byBuyer_->isChecked();
    f.buyer = buyer_->text();
    f.byDocument = byDocument_->isChecked();
    f.document = document_->text();
    // The grid is refilled from scratch on each search, with no paging or merging of earlier
    // results.
    grid_->load(appDb(), prepaid_queries::ticketTracking(f));
}

} // namespace ts
