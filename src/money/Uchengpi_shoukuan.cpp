/*
 * Lists the board's unpaid lines by id, lets the user tick some, and settles the ticked ones in
 * cash through BatchReceipt, sending their empty buckets to the warehouse picked below the list.
 * setLines stores the ids, and reload reads the warehouses and the lines again. receive checks the
 * warehouse and the ticks before settling, then reports how many ticked lines were left out and
 * closes the form.
 */
#include "money/Uchengpi_shoukuan.h"

#include "session/app_context.h"
#include "money/batch_receipt.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "storage/money.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Column titles in display order; reload also uses each title as the key of the row value shown in
// that column, so the last one, id, is both shown and stored as user data.
const char* const kFields[] = {"单据编号", "产品名称", "数量", "应付货款", "客户姓名", "联系电话", "联系地址", "id"};

// Money values use their own display format; any other value is shown by QVariant::toString.
QString shown(const QVariant& v)
{
    return v.userType() == qMetaTypeId<ts::Money>() ? v.value<ts::Money>().toDisplayString() : v.toString();
}

} // namespace

TFchengpi_shoukuan::TFchengpi_shoukuan(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFchengpi_shoukuan"));
    setWindowTitle(str("成批收款"));

    list_ = new QTreeWidget(this);
    list_->setObjectName(str("列表"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    QStringList titles;
    for (const char* f : kFields)
        titles << str(f);
    list_->setHeaderLabels(titles);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    warehouse_ = makeComboBox(str("空桶放入库房"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(makeButton(str("全部选中"), [this] { checkAll(); }, this));
    bottom->addSpacing(16);
    bottom->addWidget(new QLabel(str("空桶放入库房"), this));
    bottom->addWidget(warehouse_);
    bottom->addStretch();
    auto* receiveButton = makeButton(str("收款"), [this] { receive(); }, this);
    receiveButton->setDefault(true);
    bottom->addWidget(receiveButton);
    bottom->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(bottom);
    resize(900, 520);
}

void TFchengpi_shoukuan::setLines(const QList<qint64>& ids)
{
    ids_ = ids;
    // While the form is hidden only the ids are kept, and reload reads the lines when the form
    // next shows.
    if (isVisible())
        runAction(this, [this] { reload(); });
}

void TFchengpi_shoukuan::reload()
{
    BatchReceipt receipt(appDb());
    // The current warehouse text is passed as the one to keep; with nothing selected afterwards,
    // the first warehouse is taken so receive has one to use.
    setChoices(warehouse_, receipt.warehouses(), warehouse_->currentText());
    if (warehouse_->currentIndex() < 0 && warehouse_->count() > 0)
        warehouse_->setCurrentIndex(0);
    list_->clear();
    const Rows rows = receipt.lines(ids_);
    for (int i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(list_);
        int c = 0;
        for (const char* f : kFields)
            item->setText(c++, shown(rows.value(i, str(f))));
        // The line's id rides as user data on the first column, and each line starts unchecked.
        item->setData(0, Qt::UserRole, rows.value(i, QStringLiteral("id")));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

QList<qint64> TFchengpi_shoukuan::checkedIds() const
{
    return ts::checkedIds(list_);
}

void TFchengpi_shoukuan::checkAll()
{
    // Checks every line, or unchecks them all when all were checked.
    const bool all = checkedIds().size() == list_->topLevelItemCount();
    // With no lines, zero checked equals zero lines, so all is true and the loop does nothing.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setCheckState(0, all ? Qt::Unchecked : Qt::Checked);
}

void TFchengpi_shoukuan::receive()
{
    Messages& messages = Messages::instance();
    // The introduction is shown before anything is checked, even when the ticks are later refused.
    messages.information(this, BatchReceipt::introText());
    const QList<qint64> ids = checkedIds();
    int skipped = 0;
    // skipped is written inside the action by reference, so it changes from 0 only when settle
    // ran.
    const Outcome o = runAction(this, [&]() -> Outcome {
        if (warehouse_->currentText().trimmed().isEmpty())
            return Outcome::refused(BatchReceipt::noWarehouseText());
        if (ids.isEmpty())
            return Outcome::refused(str("请勾选要收款的单据！！"));
        const BatchReceipt::Result r = BatchReceipt(appDb()).settle(ids, warehouse_->currentText(),
                                                                    LoginValues::current().operatorName, clock::now());
        skipped = r.skipped;
        return r.outcome;
    });
    // A refusal or a failed settle leaves the form open with its ticks in place.
    if (!o.ok)
        return;
    if (skipped > 0)
        messages.information(this, str("有%1行已经收过款或者不是现金付款，没有收款").arg(skipped));
    messages.information(this, BatchReceipt::doneText());
    accept();
}

} // namespace ts
