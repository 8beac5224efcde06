/*
 * Lists receipt or issue lines, either between two dates or for one document number, and can print
 * or export what the grid shows. Two radio buttons choose the mode, and chooseMode enables only
 * the inputs that mode uses. search loads the grid from StockMovements and records in searched_ a
 * caption of what was asked, which print passes along with the grid's rows. columns gives the
 * direction's column set and serves both the grid and the export header. Truku_mingxi is the
 * receipt version.
 */
#include "stock/Uruku_mingxi.h"

#include "printing/Uprint_output.h"
#include "printing/text_sheet.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "stock/stock_slips.h"
#include "storage/dates.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/sheet_export.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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

StockMovementListForm::StockMovementListForm(StockDirection direction, QWidget* parent)
    : Form(parent), direction_(direction)
{
    // The direction's caption prefixes the number and time names, so column and control names
    // differ between receipts and issues.
    const QString kind = StockMovements::directionCaption(direction);
    byDate_ = new QRadioButton(str("时间从"), this);
    byDate_->setObjectName(str("时间从"));
    byDate_->setChecked(true);
    byNumber_ = new QRadioButton(kind + str("单号"), this);
    byNumber_->setObjectName(kind + str("单号"));
    from_ = makeDateEdit(str("时间从"), this);
    to_ = makeDateEdit(str("到"), this);
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    number_ = makeLineEdit(kind + str("单号"), this);
    // The number box is sized to a sample number's width.
    fitWidthTo(number_, QStringLiteral("2026121100010"));
    for (QRadioButton* mode : {byDate_, byNumber_})
        connect(mode, &QRadioButton::toggled, this, &StockMovementListForm::chooseMode);

    auto* top = new QHBoxLayout;
    top->addWidget(byDate_);
    top->addWidget(from_);
    top->addWidget(new QLabel(str("到"), this));
    top->addWidget(to_);
    top->addSpacing(24);
    top->addWidget(byNumber_);
    top->addWidget(number_);
    top->addStretch();
    auto* searchButton = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);
    top->addWidget(searchButton);

    grid_ = new DataGrid(this);
    grid_->setObjectName(kind + str("明细"));
    grid_->setColumns(columns());
    // The footer puts 合计 under the number column and sums quantity and amount.
    grid_->setFooterText(kind + str("单号"), str("合计"));
    grid_->setFooterSum(str("数量"));
    grid_->setFooterSum(str("金额"));
    grid_->setSortable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("打印"), [this] { print(); }, this));
    buttons->addWidget(makeButton(str("导出到EXCEL"), [this] {
        const QString path = askSpreadsheetPath(this, str("导出到EXCEL"), windowTitle() + QStringLiteral(".xlsx"));
        // An empty path means the dialog was cancelled, so nothing is written.
        if (!path.isEmpty())
            exportTo(path);
    }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    // Called once, so the inputs match the initially checked date mode.
    chooseMode();
    resize(980, 560);
}

QStringList StockMovementListForm::columns() const
{
    const QString kind = StockMovements::directionCaption(direction_);
    // Receipts get 12 columns with 规格 and issues get 11. Both the grid and the export use this
    // list.
    QStringList c{kind + str("单号"), kind + str("时间"), str("库房名称"), str("产品编号"), str("产品名称")};
    // Issue lines have no 规格 column of their own.
    if (direction_ == StockDirection::In)
        c << str("规格");
    return c << str("单价") << str("数量") << str("金额") << str("原始单据编号") << str("单据日期") << str("备注");
}

void StockMovementListForm::chooseMode()
{
    const bool byDate = byDate_->isChecked();
    from_->setEnabled(byDate);
    to_->setEnabled(byDate);
    number_->setEnabled(!byDate);
}

void StockMovementListForm::reload()
{
    runAction(this, [this] { search(); });
}

void StockMovementListForm::search()
{
    StockMovements moves(appDb(), {});
    if (byDate_->isChecked()) {
        grid_->load(moves.movements(direction_, from_->date(), to_->date()));
        // The caption gives both dates in database format, joined by "至".
        searched_ = dbDate(from_->date()) + str(" 至 ") + dbDate(to_->date());
    } else {
        grid_->load(moves.movements(direction_, number_->text()));
        // The caption shows the number trimmed, while the query is given the text as typed.
        searched_ = byNumber_->text() + str("：") + number_->text().trimmed();
    }
}

void StockMovementListForm::print()
{
    runAction(this, [this] {
        // The slip is built from the grid's rows and the last search caption. searched_ is empty
        // if no search has run.
        printing::showPreview(this, printing::movementList(direction_, grid_->allRows(), searched_),
                              printing::PreviewWait::UntilClosed);
    });
}

bool StockMovementListForm::exportTo(const QString& path)
{
    // The sheet follows columns(), the same list the grid was built from.
    const GridSheet sheet = gridSheet(grid_, columns());
    // Document numbers and dates keep their digits as text.
    return writeSpreadsheet(this, str("正在导出") + windowTitle() + str("……"), [&](const printing::SheetProgress& p) {
        // The worksheet is named after the grid's object name. The returned result is ignored by
        // the export button.
        return printing::writeTextSheet(path, grid_->objectName(), sheet.header, sheet.rows, p);
    });
}

Truku_mingxi::Truku_mingxi(QWidget* parent) : StockMovementListForm(StockDirection::In, parent)
{
    setObjectName(QStringLiteral("Truku_mingxi"));
    setWindowTitle(str("入库明细查询"));
}

} // namespace ts
