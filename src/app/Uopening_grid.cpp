/*
 * A base window edits one table as a grid: reload fills it from list() and pickLists(), and
 * subclasses supply list, pickLists, write, erase and edited. The first cell of each row carries
 * the stored key, which is invalid for a row appended and not yet written, and an edited flag.
 * itemChanged sets that flag unless quiet_ is on, and every programmatic change to the grid turns
 * quiet_ on around itself. Leaving a row, 新增记录, 保存记录 and 退出 all go through post, which writes only
 * new or edited rows and keeps the cursor on a row the write refuses.
 */
#include "app/Uopening_grid.h"

#include "app/opening_balances.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace ts {

namespace {

// Both roles live on the item in column 0 only, so that item must exist for every row that isNew,
// isEdited or post looks at.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kEditedRole = Qt::UserRole + 1;

} // namespace

// A pick-list cell opens an editable list: a name may be chosen or typed.
class PickListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each reload calls this again, and insert replaces the earlier choices for the column.
    void setChoices(int column, const QString& name, const QStringList& choices)
    {
        names_.insert(column, name);
        choices_.insert(column, choices);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Columns given no choices keep the default text editor.
        if (!choices_.contains(index.column()))
            return QStyledItemDelegate::createEditor(parent, option, index);
        QComboBox* box = makeComboBox(names_.value(index.column()), parent, true);
        box->setMinimumContentsLength(0);
        box->addItems(choices_.value(index.column()));
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // setCurrentText on the editable box shows a name that is not in the list as it was typed.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // currentText carries a typed name as well as a chosen one.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    QMap<int, QString> names_;
    QMap<int, QStringList> choices_;
};

OpeningGridForm::OpeningGridForm(const QString& className, const QString& caption, QList<Column> columns,
                                 QWidget* parent)
    : Form(parent), columns_(std::move(columns))
{
    setObjectName(className);
    setWindowTitle(caption);

    // The grid starts with no rows; reload fills it.
    grid_ = new QTableWidget(0, int(columns_.size()));
    QStringList titles;
    for (const Column& c : columns_)
        titles << (c.title.isEmpty() ? c.field : c.title);
    grid_->setHorizontalHeaderLabels(titles);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing into a selected cell start editing it at once.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 10);
    picks_ = new PickListDelegate(grid_);
    grid_->setItemDelegate(picks_);

    // itemChanged also fires for text and data set by code, and quiet_ keeps such changes from
    // counting as typing.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (quiet_)
            return;
        markEdited(item->row(), true);
        // edited() may call setText, which re-enters this handler with quiet_ off, so cells it
        // fills also mark the row and reach edited() with their own field.
        edited(item->row(), columns_.at(item->column()).field);
    });
    // The previous column is passed on so that a refused write can put the cursor back in the same
    // cell.
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int previousColumn) { leftRow(previousRow, previousColumn, row); });

    top_ = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top_);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonRow({{QStringLiteral("新增记录"), [this] { addRow(); }},
                                 {QStringLiteral("删除记录"), [this] { removeRow(); }},
                                 {QStringLiteral("保存记录"), [this] { saveRow(); }},
                                 {QStringLiteral("退出"), [this] { reject(); }}}));
    resize(760, 480);
}

// For an unknown field this gives -1, and grid_->item then returns null, so text gives an empty
// string and setText does nothing.
int OpeningGridForm::column(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).field == field)
            return i;
    return -1;
}

QString OpeningGridForm::text(int row, const QString& field) const
{
    const QTableWidgetItem* item = grid_->item(row, column(field));
    return item ? item->text() : QString();
}

void OpeningGridForm::setText(int row, const QString& field, const QString& text)
{
    if (QTableWidgetItem* item = grid_->item(row, column(field)))
        item->setText(text);
}

bool OpeningGridForm::isNew(int row) const
{
    // A row counts as new when its key is invalid, that is, when it was never listed or written.
    return !grid_->item(row, 0)->data(kKeyRole).isValid();
}

bool OpeningGridForm::isEdited(int row) const
{
    return grid_->item(row, 0)->data(kEditedRole).toBool();
}

void OpeningGridForm::markEdited(int row, bool edited)
{
    // setData on the item emits itemChanged, and without quiet_ that handler would mark the row
    // again and call edited(). std::exchange restores the earlier value, so a caller that is
    // already quiet stays quiet.
    const bool wasQuiet = std::exchange(quiet_, true);
    grid_->item(row, 0)->setData(kEditedRole, edited);
    quiet_ = wasQuiet;
}

void OpeningGridForm::reload()
{
    // Choices are read before the rows, so that editors opened after this reload offer the lists
    // as they stood at this opening.
    choices_ = pickLists();
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).pickList)
            picks_->setChoices(i, columns_.at(i).field, choices_.value(columns_.at(i).field));

    const Listed l = list();
    // The blocker stops itemChanged and currentCellChanged for the whole function, including the
    // setCurrentCell at the end, so nothing is posted while the rows are replaced.
    const QSignalBlocker block(grid_);
    const bool wasQuiet = std::exchange(quiet_, true);
    // Setting the count to 0 first drops every old item, so no cell keeps text or a key from the
    // earlier listing.
    grid_->setRowCount(0);
    grid_->setRowCount(l.rows.size());
    for (int r = 0; r < l.rows.size(); ++r) {
        // For example, with 3 rows and editable {true, false, true}, row 1 becomes read-only and
        // grey, and an empty list leaves all rows open.
        const bool editable = l.editable.isEmpty() || l.editable.at(r);
        for (int c = 0; c < columns_.size(); ++c) {
            const QVariant v = l.rows.value(r, columns_.at(c).field);
            auto* item = new QTableWidgetItem(v.isNull() ? QString() : v.toString());
            if (!editable) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            }
            grid_->setItem(r, c, item);
        }
        // keys must have one entry per row, because at(r) is not checked.
        grid_->item(r, 0)->setData(kKeyRole, l.keys.at(r));
    }
    quiet_ = wasQuiet;
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
}

void OpeningGridForm::appendEmptyRow()
{
    // The new items are set under quiet_, so they do not mark the row as edited.
    const bool wasQuiet = std::exchange(quiet_, true);
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    for (int c = 0; c < columns_.size(); ++c)
        grid_->setItem(row, c, new QTableWidgetItem);
    quiet_ = wasQuiet;
    // This runs after quiet_ is restored, so leftRow sees the row being left; addRow has already
    // posted that row, so it has nothing left to write.
    grid_->setCurrentCell(row, 0);
}

bool OpeningGridForm::post(int row)
{
    // A row out of range, including -1 when no row is current, or a row that is neither new nor
    // edited, counts as nothing to write.
    if (row < 0 || row >= grid_->rowCount() || !(isNew(row) || isEdited(row)))
        return true;
    const QVariant key = grid_->item(row, 0)->data(kKeyRole);
    QVariant saved;
    // When the write is refused, the key and the flag stay as they were, so the row still counts
    // as new or edited and is tried again later.
    if (!runAction(this, [&] { return write(row, key, &saved); }).ok)
        return false;
    const bool wasQuiet = std::exchange(quiet_, true);
    // The stored key replaces the invalid one, so the next write of this row changes it instead of
    // adding another.
    grid_->item(row, 0)->setData(kKeyRole, saved);
    grid_->item(row, 0)->setData(kEditedRole, false);
    quiet_ = wasQuiet;
    return true;
}

void OpeningGridForm::leftRow(int from, int fromColumn, int to)
{
    // from is -1 when the first cell becomes current, and it can be past the end after a row was
    // removed.
    if (quiet_ || from < 0 || from == to || from >= grid_->rowCount())
        return;
    // A row appended and left untouched was never meant: it goes.
    if (isNew(from) && !isEdited(from)) {
        const bool wasQuiet = std::exchange(quiet_, true);
        grid_->removeRow(from);
        quiet_ = wasQuiet;
        return;
    }
    if (post(from))
        return;
    // Refused: the row stays the one being edited.
    const bool wasQuiet = std::exchange(quiet_, true);
    // The cursor is put back under quiet_, so this move does not call leftRow again.
    grid_->setCurrentCell(from, fromColumn);
    quiet_ = wasQuiet;
}

void OpeningGridForm::addRow()
{
    grid_->setFocus();
    // A current row the write refuses stops the append, and the cursor stays on that row.
    if (!post(grid_->currentRow()))
        return;
    appendEmptyRow();
}

void OpeningGridForm::removeRow()
{
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    if (!Messages::instance().question(this, LoginValues::current().companyShortName + QStringLiteral("rivodaz"),
                                       OpeningBalances::deleteQuestion()))
        return;
    // Only rows already stored are erased from the table. If the erase fails, the row stays in the
    // grid.
    if (!isNew(row)) {
        const QVariant key = grid_->item(row, 0)->data(kKeyRole);
        if (!runAction(this, [&] { return erase(key); }).ok)
            return;
    }
    const bool wasQuiet = std::exchange(quiet_, true);
    // The row is removed under quiet_, so the cursor moving off it does not try to post it.
    grid_->removeRow(row);
    quiet_ = wasQuiet;
}

bool OpeningGridForm::saveRow()
{
    // A cell still open in its editor is part of the row.
    grid_->setFocus();
    return post(grid_->currentRow());
}

void OpeningGridForm::reject()
{
    grid_->setFocus();
    const int row = grid_->currentRow();
    // An appended row that was never typed into is dropped without a write. If any other current
    // row is refused, the window stays open.
    if (row >= 0 && isNew(row) && !isEdited(row)) {
        const bool wasQuiet = std::exchange(quiet_, true);
        grid_->removeRow(row);
        quiet_ = wasQuiet;
    } else if (!post(row)) {
        return;
    }
    Form::reject();
}

} // namespace ts
