/*
 * Manages warehouses: a grid of names sits above one name input and a row of add, edit, save,
 * cancel and delete buttons. The editing state lives in a WarehouseEditor owned by the window, and
 * the form only mirrors it. showState enables each button as the editor says and locks the grid
 * while a row is pending (any mode other than Rest), and showCurrent copies the current row's name
 * into the input. Each action calls the editor first and then refreshes. Save and delete end in
 * reloadKeeping, which reloads the grid on a chosen id or row and then refreshes both the buttons
 * and the name.
 */
#include "stock/Ukufang_guanli.h"

#include "session/app_context.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

using Button = WarehouseEditor::Button;
using Mode = WarehouseEditor::Mode;

// The editor works on the application database and belongs to this window for its whole life.
Tkufang_guanli::Tkufang_guanli(QWidget* parent) : Form(parent), editor_(std::make_unique<WarehouseEditor>(appDb()))
{
    setObjectName(QStringLiteral("Tkufang_guanli"));
    setWindowTitle(QStringLiteral("库房管理"));
    resize(420, 380);

    grid_ = new DataGrid;
    grid_->setObjectName(QStringLiteral("库房列表"));
    grid_->setColumns({QStringLiteral("库房名称")});

    name_ = makeLineEdit(QStringLiteral("库房名称"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("库房名称"), name_);

    auto* row = new QHBoxLayout;
    const struct {
        Button button;
        const char* caption;
        void (Tkufang_guanli::*slot)();
    } all[] = {
        {Button::Add, "新增", &Tkufang_guanli::addWarehouse},
        {Button::Edit, "修改", &Tkufang_guanli::editWarehouse},
        {Button::Save, "保存", &Tkufang_guanli::saveWarehouse},
        {Button::Cancel, "取消", &Tkufang_guanli::cancelEdit},
        {Button::Delete, "删除", &Tkufang_guanli::deleteWarehouse},
    };
    for (const auto& b : all) {
        // The slot is copied into each lambda, so each button calls its own member function.
        QPushButton* pb = makeButton(QString::fromUtf8(b.caption), [this, slot = b.slot] { (this->*slot)(); });
        row->addWidget(pb);
        // Buttons are keyed by the editor's Button values, so showState can ask the editor about
        // each one.
        buttons_.insert(b.button, pb);
    }
    // Enter in the name saves what is being typed.
    connect(name_, &QLineEdit::returnPressed, this, [this] {
        // At rest the name is read-only, and Enter does nothing.
        if (editor_->mode() != Mode::Rest)
            saveWarehouse();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(form);
    layout->addLayout(row);

    connect(grid_, &DataGrid::currentRowChanged, this, [this] {
        // Moving through the grid shows the row's name only at rest, so text being typed for a
        // pending row is never overwritten.
        if (editor_->mode() == Mode::Rest)
            showCurrent();
    });
}

Tkufang_guanli::~Tkufang_guanli() = default;

void Tkufang_guanli::reload()
{
    // Reopening drops whatever was left pending when the window closed.
    editor_->cancel();
    // The current row's id is kept, so the same warehouse stays selected after the reload.
    reloadKeeping(currentId());
}

void Tkufang_guanli::reloadKeeping(qint64 id, int fallbackRow)
{
    // The grid reloads from the editor's list, with id as the value looked up in the "id" column
    // and fallbackRow as the second choice.
    runAction(this, [&] {
        reloadKeepingRow(grid_, [this] { grid_->load(editor_->list()); }, QStringLiteral("id"), id, fallbackRow);
    });
    // The buttons and the name are refreshed even if the load failed, so they match whatever the
    // grid now holds.
    showState();
    showCurrent();
}

qint64 Tkufang_guanli::currentId() const
{
    // The result is 0 when there is no current row or the row has no id value, since an empty
    // QVariant converts to 0.
    return grid_->currentValues().value(QStringLiteral("id")).toLongLong();
}

void Tkufang_guanli::showState()
{
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        it.value()->setEnabled(editor_->isEnabled(it.key()));
    const bool pending = editor_->mode() != Mode::Rest;
    // The name is only typed into while a row is pending, and the list stays
    // where it is until that row is saved or dropped.
    name_->setReadOnly(!pending);
    grid_->setEnabled(!pending);
}

void Tkufang_guanli::showCurrent()
{
    name_->setText(grid_->currentValues().value(QStringLiteral("库房名称")).toString());
}

void Tkufang_guanli::addWarehouse()
{
    editor_->append();
    name_->clear();
    showState();
    name_->setFocus();
}

void Tkufang_guanli::editWarehouse()
{
    editor_->edit(currentId());
    // The editor may answer edit by appending instead. The input is then cleared, so the old name
    // is not saved as a new row.
    if (editor_->mode() == Mode::Appending)
        name_->clear();
    showState();
    name_->setFocus();
}

void Tkufang_guanli::saveWarehouse()
{
    // save fills id with the saved row's id, and reloadKeeping then selects that row.
    qint64 id = 0;
    bool answered = false;
    runAction(this, [&] {
        const Outcome o = editor_->save(name_->text(), &id);
        answered = true;
        return o;
    });
    // When the database failed the row stays pending, so nothing typed is
    // lost; a refusal was an answer and the list is shown as it is.
    if (!answered)
        return;
    editor_->cancel();
    reloadKeeping(id);
}

void Tkufang_guanli::cancelEdit()
{
    editor_->cancel();
    showState();
    showCurrent();
}

void Tkufang_guanli::deleteWarehouse()
{
    // At rest with no valid row there is nothing to delete. While a row is pending, the request
    // still goes to the editor with the current id.
    if (editor_->mode() == Mode::Rest && currentId() <= 0)
        return;
    if (!Messages::instance().question(this, LoginValues::current().companyShortName + QStringLiteral("rivodaz"),
                                       QStringLiteral("确实要删除吗？")))
        return;
    // The row position is taken before removal, so after the reload the selection falls back to
    // the same place.
    const int row = grid_->currentRow();
    runAction(this, [this] { editor_->remove(currentId()); });
    // The pending state is dropped whether or not the removal succeeded.
    editor_->cancel();
    reloadKeeping(0, row);
}

} // namespace ts
