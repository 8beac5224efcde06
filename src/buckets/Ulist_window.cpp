/*
 * Helpers shared by the list windows: a caption from the logged-in company's short name, a
 * sortable grid with a 合计 footer label and summed columns, UTF-8 column name lists, a standard
 * layout with an exit button, and a today-to-today range for date pickers.
 */
#include "buckets/Ulist_window.h"

#include "session/clock.h"
#include "session/login_values.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"

#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts::list_window {

namespace {
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

QString caption()
{
    return LoginValues::current().companyShortName + QStringLiteral("rivodaz");
}

DataGrid* listGrid(QWidget* parent, const char* name, const QStringList& columns, const QStringList& sums)
{
    auto* grid = new DataGrid(parent);
    grid->setObjectName(str(name));
    grid->setColumns(columns);
    // The first column carries the footer label, so columns must hold at least one name.
    grid->setFooterText(columns.first(), str("合计"));
    for (const QString& s : sums)
        grid->setFooterSum(s);
    grid->setSortable(true);
    return grid;
}

QStringList fields(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << str(n);
    return out;
}

void lay(QWidget* form, QLayout* criteria, DataGrid* grid, QLayout* extra, QDialog* closer)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The exit button rejects closer, which need not be the widget being laid out.
    buttons->addWidget(makeButton(str("退出"), [closer] { closer->reject(); }, form));
    auto* layout = new QVBoxLayout(form);
    layout->addLayout(criteria);
    layout->addWidget(grid, 1);
    // extra is optional; a null one adds nothing between the grid and the buttons.
    if (extra)
        layout->addLayout(extra);
    layout->addLayout(buttons);
}

void today(QDateEdit* from, QDateEdit* to)
{
    from->setDate(clock::today());
    to->setDate(clock::today());
}

} // namespace ts::list_window
