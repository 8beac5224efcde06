/*
 * EmptyJournal lists empty-bucket movements between two dates. A subclass gives it the object
 * name, caption, columns and a Statement that turns the period into a query. The grid puts 合计
 * under the first column and a footer sum on 数量. reload resets both dates to today and searches,
 * and search loads the statement's query for the chosen dates. TFtong_ruku_mingxi is that journal
 * for empty buckets coming into stock, built on bucket_queries::emptyIn.
 */
#include "buckets/Utong_ruku_mingxi.h"

#include "session/app_context.h"
#include "session/clock.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

EmptyJournal::EmptyJournal(const QString& objectName, const QString& caption, const QStringList& columns,
                           Statement statement, QWidget* parent)
    : Form(parent), statement_(std::move(statement))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(new QLabel(str("时间从"), this));
    criteria->addWidget(from_);
    criteria->addWidget(new QLabel(str("至"), this));
    criteria->addWidget(to_);
    criteria->addStretch();
    criteria->addWidget(makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this));

    grid_ = new DataGrid(this);
    grid_->setObjectName(caption);
    grid_->setColumns(columns);
    // columns must not be empty, since its first caption is taken.
    grid_->setFooterText(columns.first(), str("合计"));
    grid_->setFooterSum(str("数量"));
    grid_->setSortable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(860, 540);
}

// Each reload puts the period back on today, so a period chosen on an earlier opening is not kept.
void EmptyJournal::reload()
{
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    runAction(this, [this] { search(); });
}

void EmptyJournal::search()
{
    grid_->load(appDb(), statement_({from_->date(), to_->date()}));
}

TFtong_ruku_mingxi::TFtong_ruku_mingxi(QWidget* parent)
    : EmptyJournal(QStringLiteral("TFtong_ruku_mingxi"), str("空桶入库明细查询"),
                   {str("产品名称"), str("数量"), str("操作员"), str("时间"), str("订水单据编号"), str("库房名称")},
                   &bucket_queries::emptyIn, parent)
{
}

} // namespace ts
