/*
 * A base window for booking empty buckets by hand, kLines products at once, plus the receipt
 * window built on it. EmptyBucketLines lays out a date, a warehouse and a table whose product
 * cells are combo boxes and whose count cells take digits. save gathers every line and hands the
 * lines, the date and the warehouse to the virtual book. Tkongtong_ruku books through
 * BucketDesk::bookIn, and subclasses may add inputs through below(). The combo boxes only exist
 * after reload or a successful save has called resetLines.
 */
#include "buckets/Ukongtong_ruku.h"

#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

enum Column { Product, Count };

// Counts are typed as digits; the save reads them and tells what is wrong.
class CountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only line-edit editors get the validator, limiting a count to five digits; any other
        // editor is returned unchanged.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), line));
        return editor;
    }
};

} // namespace

EmptyBucketLines::EmptyBucketLines(const QString& objectName, const QString& caption, const QString& dateLabel,
                                   QWidget* parent)
    : Form(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    day_ = makeDateEdit(dateLabel, this);
    warehouse_ = makeComboBox(str("库房名称"), this);
    fitWidthTo(warehouse_, str("城东二号库房"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(dateLabel, this));
    top->addWidget(day_);
    top->addSpacing(16);
    top->addWidget(new QLabel(str("库房名称"), this));
    top->addWidget(warehouse_);
    top->addStretch();

    // The table has kLines rows from the start; rows are never added or removed.
    lines_ = new QTableWidget(kLines, 2, this);
    lines_->setObjectName(caption + str("明细"));
    lines_->setHorizontalHeaderLabels({str("产品名称（空桶）"), str("数量")});
    lines_->horizontalHeader()->setSectionResizeMode(Product, QHeaderView::Stretch);
    lines_->horizontalHeader()->setSectionResizeMode(Count, QHeaderView::Fixed);
    lines_->setColumnWidth(Count, 100);
    lines_->verticalHeader()->setDefaultSectionSize(26);
    lines_->setSelectionMode(QAbstractItemView::SingleSelection);
    lines_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    lines_->setItemDelegateForColumn(Count, new CountDelegate(lines_));

    below_ = new QHBoxLayout;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("确定"), [this] { save(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lines_, 1);
    layout->addLayout(below_);
    layout->addLayout(buttons);
    resize(520, 480);
}

void EmptyBucketLines::reload()
{
    day_->setDate(clock::today());
    runAction(this, [this] {
        BucketDesk desk(appDb(), {});
        products_ = desk.products();
        setChoices(warehouse_, desk.warehouses(), QString());
        if (warehouse_->count() > 0)
            warehouse_->setCurrentIndex(0);
    });
    resetLines();
}

void EmptyBucketLines::resetLines()
{
    // An empty choice first: a line left on it books nothing.
    const QStringList choices = QStringList{QString()} + products_;
    for (int row = 0; row < kLines; ++row) {
        auto* product = new QComboBox(lines_);
        product->setObjectName(str("产品名称（空桶）"));
        product->addItems(choices);
        lines_->setCellWidget(row, Product, product);
        lines_->setItem(row, Count, new QTableWidgetItem);
    }
}

void EmptyBucketLines::save()
{
    // A count still being typed belongs to the save too: leaving the cell
    // hands it to the line.
    lines_->setCurrentIndex(QModelIndex());
    BucketDesk::Lines typed;
    for (int row = 0; row < kLines; ++row) {
        const auto* product = qobject_cast<QComboBox*>(lines_->cellWidget(row, Product));
        const QTableWidgetItem* count = lines_->item(row, Count);
        // Every row is sent, blank ones included; a missing widget or item counts as empty text.
        typed.append({product ? product->currentText() : QString(), count ? count->text() : QString()});
    }
    // The day comes from the picker and the time of day from the clock at save, so a picked
    // earlier day still carries the current time.
    const QDateTime at(day_->date(), clock::now().time());
    const Outcome o = runAction(this, [&] {
        BucketDesk desk(appDb(), LoginValues::current().operatorName);
        return book(desk, warehouse_->currentText(), at, typed);
    });
    // On a failed booking the lines stay as typed, for correction.
    if (!o)
        return;
    resetLines();
    Messages::instance().information(this, o.message);
}

// ---- 空桶入库 ----------------------------------------------------------------

Tkongtong_ruku::Tkongtong_ruku(QWidget* parent)
    : EmptyBucketLines(QStringLiteral("Tkongtong_ruku"), str("空桶入库"), str("入库日期"), parent)
{
}

Outcome Tkongtong_ruku::book(BucketDesk& desk, const QString& warehouse, const QDateTime& at,
                             const BucketDesk::Lines& lines)
{
    return desk.bookIn(warehouse, at, lines);
}

} // namespace ts
