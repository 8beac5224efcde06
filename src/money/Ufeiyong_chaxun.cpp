/*
 * Queries the ledger by income or expense, fund name, handler and period, and shows the rows in a
 * grid with a summed amount. search stores the filter in shown_, so printing titles its output
 * with what was asked. New, change and delete go through the income or expense entry form taken
 * from FormRegistry, then run the query again and reselect a row. Clicking a type refills the name
 * list.
 */
#include "money/Ufeiyong_chaxun.h"

#include "money/Ufeiyong_dengji.h"
#include "money/Uzhichu_dengji.h"
#include "money/hand_entries.h"
#include "printing/Uprint_output.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"
#include "widgets/sheet_export.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

Tfeiyong_chaxun::Tfeiyong_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tfeiyong_chaxun"));
    setWindowTitle(str("收支明细查询"));

    type_ = new QButtonGroup(this);
    auto* types = new QHBoxLayout;
    int id = 0;
    // Button ids 0, 1 and 2 follow the caption order and are cast straight to LedgerQuery::Type in
    // filter, so that enum must keep the same order.
    for (const char* caption : {"全部类型", "支出", "收入"}) {
        auto* b = new QRadioButton(str(caption), this);
        b->setObjectName(str(caption));
        type_->addButton(b, id++);
        types->addWidget(b);
    }
    types->addStretch();
    // With the first button checked, filter has a type from the start.
    type_->button(0)->setChecked(true);
    // The names depend on the type, so each click refills the name list, keeping the current text.
    connect(type_, &QButtonGroup::idClicked, this, [this] { runAction(this, [this] { fillNames(); }); });

    byName_ = makeCheckBox(str("资金名称"), this);
    name_ = makeComboBox(str("资金名称列表"), this, true);
    fitWidthTo(name_, str("接话员工资支出接话员"));
    byHandler_ = makeCheckBox(str("经手人"), this);
    handler_ = makeComboBox(str("经手人列表"), this, true);
    fitWidthTo(handler_, str("送水工姓名"));
    byDate_ = makeCheckBox(str("时间从"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    // The dates are set only here; reload leaves them alone, so a chosen period survives reopening
    // the form.
    from_->setDate(clock::today());
    to_->setDate(clock::today());

    auto* criteria = new QGridLayout;
    criteria->addLayout(types, 0, 0, 1, 4);
    criteria->addWidget(byName_, 1, 0);
    criteria->addWidget(name_, 1, 1);
    criteria->addWidget(byHandler_, 1, 2);
    criteria->addWidget(handler_, 1, 3);
    auto* dates = new QHBoxLayout;
    dates->addWidget(from_);
    dates->addWidget(new QLabel(str("到"), this));
    dates->addWidget(to_);
    dates->addStretch();
    criteria->addWidget(byDate_, 2, 0);
    criteria->addLayout(dates, 2, 1, 1, 3);
    criteria->setColumnStretch(4, 1);

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("收支明细"));
    grid_->setColumns({str("资金名称"), str("金额"), str("经手人"), str("时间"), str("资金类型"), str("单据编号")});
    grid_->setFooterText(str("资金名称"), str("合计"));
    grid_->setFooterSum(str("金额"));
    grid_->setSortable(true);
    // A double click does the same as 修改.
    connect(grid_, &DataGrid::rowDoubleClicked, this, [this] { editCurrent(); });

    QPushButton* searchButton = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(searchButton);
    buttons->addWidget(makeButton(str("打印"), [this] { print(); }, this));
    buttons->addWidget(makeButton(str("导出到EXCEL"), [this] { exportList(); }, this));
    buttons->addStretch();
    buttons->addWidget(makeButton(str("新建"), [this] { addNew(); }, this));
    buttons->addWidget(makeButton(str("修改"), [this] { editCurrent(); }, this));
    buttons->addWidget(makeButton(str("删除"), [this] { removeCurrent(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(900, 600);
}

void Tfeiyong_chaxun::reload()
{
    runAction(this, [this] {
        fillNames();
        // Handlers are read on each reload, names also on every type click.
        setChoices(handler_, LedgerQuery(appDb()).handlers(), handler_->currentText());
    });
}

void Tfeiyong_chaxun::fillNames()
{
    setChoices(name_, LedgerQuery(appDb()).names(filter().type), name_->currentText());
}

LedgerQuery::Filter Tfeiyong_chaxun::filter() const
{
    LedgerQuery::Filter f;
    // A checkedId of -1, no button checked, is clamped to 0, the first type.
    f.type = static_cast<LedgerQuery::Type>(std::max(0, type_->checkedId()));
    f.byName = byName_->isChecked();
    f.name = name_->currentText();
    f.byHandler = byHandler_->isChecked();
    f.handler = handler_->currentText();
    f.byDate = byDate_->isChecked();
    f.from = from_->date();
    f.to = to_->date();
    return f;
}

void Tfeiyong_chaxun::search()
{
    // Saved so printing titles its output with this filter even after the inputs change.
    shown_ = filter();
    grid_->load(appDb(), LedgerQuery::query(shown_));
}

void Tfeiyong_chaxun::showToday()
{
    // Only the period is forced on; the type, name and handler choices stay as they are.
    byDate_->setChecked(true);
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    runAction(this, [this] { search(); });
}

HandEntryForm* Tfeiyong_chaxun::entryForm(bool income)
{
    FormRegistry& forms = FormRegistry::instance();
    // A null from the registry is checked by each caller, which then does nothing.
    return income ? static_cast<HandEntryForm*>(forms.get<Tfeiyong_dengji>())
                  : static_cast<HandEntryForm*>(forms.get<Tzhichu_dengji>());
}

void Tfeiyong_chaxun::addNew()
{
    // Only the 支出 type opens the expense form; 全部类型 and 收入 both open the income form.
    HandEntryForm* form = entryForm(type_->checkedId() != int(LedgerQuery::Type::Expense));
    if (!form)
        return;
    form->newEntry();
    execOver(form, this);
    runAction(this, [this] { search(); });
}

void Tfeiyong_chaxun::editCurrent()
{
    const QVariantMap row = grid_->currentValues();
    if (row.isEmpty())
        return;
    // A row whose 录入类型 checkChangeable refuses is not opened.
    if (!runAction(this, [&] { return HandEntries::checkChangeable(row.value(str("录入类型")).toString()); }))
        return;
    // The form follows the row's own 资金类型, not the type buttons.
    HandEntryForm* form = entryForm(row.value(str("资金类型")).toString() == str("收入"));
    if (!form)
        return;
    // The row is keyed by its 编号 value, which the search afterwards selects again.
    const qint64 id = row.value(str("编号")).toLongLong();
    form->editEntry(id);
    execOver(form, this);
    // Whatever the form did, the next opening from the menu is a new entry.
    form->newEntry();
    // The query runs again; the row with this 编号 is asked for, with the old row position passed
    // too.
    runAction(this, [&] { reloadKeepingRow(grid_, [this] { search(); }, str("编号"), id, grid_->currentRow()); });
}

void Tfeiyong_chaxun::removeCurrent()
{
    const QVariantMap row = grid_->currentValues();
    if (row.isEmpty())
        return;
    if (!Messages::instance().question(this, LoginValues::current().companyShortName + QStringLiteral("rivodaz"),
                                       str("确实要删除数据吗？")))
        return;
    const qint64 id = row.value(str("编号")).toLongLong();
    // The position is kept because the deleted id is gone; the reload is given this position and
    // no key.
    const int at = grid_->currentRow();
    runAction(this, [&] { return HandEntries(appDb()).remove(id); });
    runAction(this, [&] { reloadKeepingRow(grid_, [this] { search(); }, QString(), QVariant(), at); });
}

void Tfeiyong_chaxun::print()
{
    runAction(this, [this] {
        // The printout gets the grid's rows together with the filter they were fetched with.
        printing::showPreview(this, LedgerQuery::printout(grid_->allRows(), shown_), printing::PreviewWait::UntilClosed);
    });
}

void Tfeiyong_chaxun::exportList()
{
    const QString path = askSpreadsheetPath(this, str("导出到EXCEL"), str("收支明细.xlsx"));
    if (!path.isEmpty())
        exportTo(path);
}

void Tfeiyong_chaxun::exportTo(const QString& path)
{
    // Writes the rows the grid holds now, not a fresh query.
    runAction(this, [&] { return LedgerQuery::exportList(grid_->allRows(), path); });
}

} // namespace ts
