/*
 * Lists IOU lines for a customer name or hidden customer id over a date period, with count and
 * amount totals, and leads on to repayment, summary, printing and export. search keeps the query
 * result in shown_ and fills a checkable tree and the totals labels from it. print and export then
 * work on that kept result rather than running a new query. repay hands the checked ids to the
 * repayment dialog and searches again once that dialog closes.
 */
#include "money/Uqiandan_chaxun.h"

#include "session/app_context.h"
#include "widgets/form_registry.h"
#include "money/Uhuankuan_huanpiao.h"
#include "printing/Uprint_output.h"
#include "session/clock.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Money values are shown through their display string, everything else through QVariant::toString.
QString shown(const QVariant& v)
{
    return v.userType() == qMetaTypeId<ts::Money>() ? v.value<ts::Money>().toDisplayString() : v.toString();
}

} // namespace

Tqiandan_chaxun::Tqiandan_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tqiandan_chaxun"));
    setWindowTitle(str("签单查询"));

    name_ = makeLineEdit(str("客户名称"), this);
    customerId_ = makeLineEdit(str("客户编号"), this);
    // The hidden id is filled by prepare and cleared by any edit the user makes to the name.
    customerId_->setVisible(false);
    // A name typed by hand is searched as a name, not as the customer that
    // was handed in.
    connect(name_, &QLineEdit::textEdited, customerId_, &QLineEdit::clear);
    from_ = makeDateEdit(str("时间从"), this);
    to_ = makeDateEdit(str("到"), this);
    from_->setDate(clock::today());
    to_->setDate(clock::today());

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(str("客户名称"), this));
    top->addWidget(name_, 1);
    top->addWidget(new QLabel(str("时间从"), this));
    top->addWidget(from_);
    top->addWidget(new QLabel(str("到"), this));
    top->addWidget(to_);
    // The button wraps search in runAction; outside callers of search get no such wrapping.
    auto* searchButton = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);
    top->addWidget(searchButton);

    list_ = new QTreeWidget(this);
    list_->setObjectName(str("列表"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({str("编号"), str("客户姓名"), str("购物日期"), str("产品名称"), str("签单数量"),
                            str("销售单价"), str("配送工"), str("签单人姓名"), str("客户编号"), str("应收货款")});
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    units_ = new QLabel(this);
    units_->setObjectName(str("签单桶数合计"));
    due_ = new QLabel(this);
    due_->setObjectName(str("应收货款合计"));
    // Both totals get the width of a seven-digit amount with two decimals.
    for (QLabel* l : {units_, due_})
        l->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("1234567.89")));
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(str("签单桶数合计："), this));
    totals->addWidget(units_);
    totals->addSpacing(24);
    totals->addWidget(new QLabel(str("应收货款合计："), this));
    totals->addWidget(due_);
    totals->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("打印"), [this] { print(); }, this));
    buttons->addWidget(makeButton(str("还款或还票"), [this] { repay(); }, this));
    buttons->addWidget(makeButton(str("签单汇总"), [this] { openModal(QStringLiteral("TFqiandan_huizong"), this); }, this));
    buttons->addWidget(makeButton(str("导出到EXCEL"), [this] { exportList(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    resize(960, 560);
}

void Tqiandan_chaxun::prepare(const QString& name, qint64 customerId, const QDate& from, const QDate& to)
{
    name_->setText(name);
    // A customer id of 0 leaves the field empty, and filter reads it back as 0.
    customerId_->setText(customerId ? QString::number(customerId) : QString());
    from_->setDate(from);
    to_->setDate(to);
}

Ious::Filter Tqiandan_chaxun::filter() const
{
    Ious::Filter f;
    // Empty or non-numeric text gives 0.
    f.customerId = customerId_->text().toLongLong();
    f.name = name_->text();
    f.from = from_->date();
    f.to = to_->date();
    return f;
}

void Tqiandan_chaxun::search()
{
    // The result is kept for print and export as well as for this list.
    shown_ = Ious(appDb()).query(filter());
    list_->clear();
    const Rows& rows = shown_.lines;
    for (int i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(list_);
        // One text per field of the result, in field order.
        for (int c = 0; c < rows.fields().size(); ++c)
            item->setText(c, shown(rows.value(i, c)));
        // The line's 编号 is stored as item data in column 0, beside the checkbox.
        item->setData(0, Qt::UserRole, rows.value(i, str("编号")));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    units_->setText(QString::number(shown_.units));
    due_->setText(shown_.due.toDisplayString());
}

QList<qint64> Tqiandan_chaxun::checkedIds() const
{
    return ts::checkedIds(list_);
}

void Tqiandan_chaxun::repay()
{
    const QList<qint64> ids = checkedIds();
    if (ids.isEmpty()) {
        // With nothing checked, only a message is shown and the dialog is not opened.
        Messages::instance().information(this, Ious::nothingCheckedText());
        return;
    }
    auto* form = FormRegistry::instance().get<TFhuankuan_huanpiao>();
    if (!form)
        return;
    form->setLines(ids);
    execOver(form, this);
    // Searches again after the dialog closes, whether or not anything was repaid.
    runAction(this, [this] { search(); });
}

void Tqiandan_chaxun::print()
{
    runAction(this, [this] {
        // The printout uses the kept result with the dates in the editors at print time; the call
        // waits until the preview is closed.
        printing::showPreview(this, Ious::printout(shown_, from_->date(), to_->date()),
                              printing::PreviewWait::UntilClosed);
    });
}

void Tqiandan_chaxun::exportList()
{
    const QString path = QFileDialog::getSaveFileName(this, str("导出到EXCEL"), QDir::home().filePath(str("签单查询.xlsx")),
                                                      str("Excel文件 (*.xlsx)"));
    // A cancelled dialog gives an empty path, and nothing is exported.
    if (!path.isEmpty())
        exportTo(path);
}

void Tqiandan_chaxun::exportTo(const QString& path)
{
    // Writes the kept result, not the tree's current contents.
    runAction(this, [&] { return Ious::exportList(shown_, path); });
}

} // namespace ts
