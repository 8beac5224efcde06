/*
 * Edits the category names of one kind through a one-column grid and a name box. Selecting a row
 * copies its name into the box; 新增 empties the box and marks the next save as an addition; 保存
 * either adds the typed name or renames the selected row to it. After each successful change or
 * removal, the list is reloaded from MoneyCategories and the row for the name just saved, or the
 * one below the removed row, is selected. TFshouru_lb is the income kind.
 */
#include "money/Ushouru_lb.h"

#include "session/app_context.h"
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

CategoryListForm::CategoryListForm(MoneyCategories::Kind kind, QWidget* parent) : Form(parent), kind_(kind)
{
    resize(340, 420);
    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("类别列表"));
    grid_->setColumns({column()});
    connect(grid_, &DataGrid::currentRowChanged, this, &CategoryListForm::rowChanged);

    name_ = makeLineEdit(column(), this);
    // The box takes no more characters than MoneyCategories::kLongest.
    name_->setMaxLength(MoneyCategories::kLongest);
    auto* label = new QLabel(column(), this);
    label->setBuddy(name_);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(name_, 1);

    QPushButton* save = makeButton(QStringLiteral("保存"), [this] { this->save(); }, this);
    save->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("新增"), [this] { startNew(); }, this));
    buttons->addWidget(save);
    buttons->addWidget(makeButton(QStringLiteral("删除"), [this] { removeCurrent(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(row);
    layout->addLayout(buttons);
}

QString CategoryListForm::column() const
{
    // The kind's table name serves as the grid's only column and its caption.
    return MoneyCategories::tableOf(kind_);
}

void CategoryListForm::reload()
{
    appending_ = false;
    // The name in the box stays selected if it is still in the list after reloading.
    runAction(this, [this] { showNames(name_->text()); });
}

void CategoryListForm::showNames(const QString& current)
{
    QList<QVariantList> rows;
    for (const QString& n : MoneyCategories(appDb(), kind_).names())
        rows << QVariantList{n};
    grid_->setRows({column()}, rows);
    const int at = grid_->findRow(column(), current);
    // Falls back to the first row when the name is gone, and to no row when the list is empty.
    grid_->setCurrentRow(at >= 0 ? at : (grid_->rowCount() > 0 ? 0 : -1));
    // Called directly so the name box and the adding flag always match the selection after a
    // reload.
    rowChanged(grid_->currentRow());
}

void CategoryListForm::rowChanged(int row)
{
    // Picking a row ends any pending addition, so the next 保存 renames that row.
    appending_ = false;
    name_->setText(row >= 0 ? grid_->text(row, column()) : QString());
}

void CategoryListForm::startNew()
{
    appending_ = true;
    name_->clear();
    name_->setFocus();
}

void CategoryListForm::save()
{
    const QString typed = name_->text().trimmed();
    const QVariantMap current = grid_->currentValues();
    runAction(this, [&] {
        MoneyCategories categories(appDb(), kind_);
        // With no row selected, a save adds the name even without 新增.
        const Outcome o = appending_ || current.isEmpty()
                              ? categories.add(typed)
                              : categories.rename(current.value(column()).toString(), typed);
        // Only a change that went through reloads the list and selects the saved name.
        if (o)
            showNames(typed);
        return o;
    });
}

void CategoryListForm::removeCurrent()
{
    const QVariantMap current = grid_->currentValues();
    if (current.isEmpty())
        return;
    if (!Messages::instance().question(this, LoginValues::current().companyShortName + QStringLiteral("rivodaz"),
                                       QStringLiteral("确实要删除吗？")))
        return;
    const int row = grid_->currentRow();
    runAction(this, [&] {
        const Outcome o = MoneyCategories(appDb(), kind_).remove(current.value(column()).toString());
        // The row below's name is read before the reload, so the selection moves to the next name;
        // removing the last row gives an empty name, which falls back to the first row.
        showNames(grid_->rowCount() > row + 1 ? grid_->text(row + 1, column()) : QString());
        return o;
    });
}

TFshouru_lb::TFshouru_lb(QWidget* parent) : CategoryListForm(MoneyCategories::Kind::Income, parent)
{
    setObjectName(QStringLiteral("TFshouru_lb"));
    setWindowTitle(QStringLiteral("收入类别设置"));
}

} // namespace ts
