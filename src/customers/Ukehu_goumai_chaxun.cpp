/*
 * Builds a form that ranks customers by their purchases over a date range, optionally narrowed by
 * name, type and product, and shows them in a sortable grid with summed quantity and amount
 * footers. search() copies the criteria into shown_ before loading the grid from
 * PurchaseStatistics::customerRanking. The printout takes its period from that copy, so the
 * printed dates match the rows shown rather than whatever the date boxes hold now. reload() resets
 * both dates to today and refills the type and product choices, passing each box's current text to
 * setChoices. Export writes every field in kColumns from the grid through gridSheet and
 * writeTypedSheet.
 */
#include "customers/Ukehu_goumai_chaxun.h"

#include "customers/customer_setup.h"
#include "printing/Uprint_output.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "stock/products.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"
#include "widgets/sheet_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

// Decodes the UTF-8 literals this form uses for captions, field names and titles.
QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// The grid's fields and their titles; the export writes them all under
// these titles, the printout the ones it names.
const char* const kColumns[][2] = {{"客户编号", "客户编号"}, {"客户姓名", "客户姓名"}, {"总数量", "购买数量"},
                                   {"电话", "客户电话"},     {"地址", "客户地址"},     {"客户类型", "客户类型"},
                                   {"总金额", "购买金额"}};

} // namespace

Tkehu_goumai_chaxun::Tkehu_goumai_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tkehu_goumai_chaxun"));
    setWindowTitle(str("客户订水情况统计"));

    from_ = makeDateEdit(str("从"), this);
    to_ = makeDateEdit(str("到"), this);
    byName_ = makeCheckBox(str("按姓名"), this);
    name_ = makeLineEdit(str("按姓名"), this);
    fitWidthTo(name_, str("客户姓名客户姓名"));
    byType_ = makeCheckBox(str("按类型"), this);
    type_ = makeComboBox(str("按类型"), this);
    byProduct_ = makeCheckBox(str("按产品"), this);
    product_ = makeComboBox(str("按产品"), this);
    // The search runs inside runAction like the other database steps here; setDefault lets Enter
    // in the dialog press this button.
    QPushButton* searchButton = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);

    auto* criteria = new QGridLayout;
    criteria->addWidget(new QLabel(str("从"), this), 0, 0);
    criteria->addWidget(from_, 0, 1);
    criteria->addWidget(new QLabel(str("到"), this), 0, 2);
    criteria->addWidget(to_, 0, 3);
    criteria->addWidget(byName_, 1, 0);
    criteria->addWidget(name_, 1, 1);
    criteria->addWidget(byType_, 1, 2);
    criteria->addWidget(type_, 1, 3);
    criteria->addWidget(byProduct_, 1, 4);
    criteria->addWidget(product_, 1, 5);
    // The button spans both criteria rows in column 6, and column 7 takes the stretch so the
    // inputs stay packed to the left.
    criteria->addWidget(searchButton, 0, 6, 2, 1);
    criteria->setColumnStretch(7, 1);

    grid_ = new DataGrid(this);
    QStringList fields;
    // Each pair gives a grid field and its displayed title, e.g. field 总数量 is shown as 购买数量; the
    // field list keeps kColumns' order.
    for (const auto& c : kColumns) {
        fields << str(c[0]);
        grid_->setTitle(str(c[0]), str(c[1]));
    }
    grid_->setColumns(fields);
    // The footer puts a label under the number column and sums under the quantity and amount
    // columns.
    grid_->setFooterText(str("客户编号"), str("合计"));
    grid_->setFooterSum(str("总数量"));
    grid_->setFooterSum(str("总金额"));
    grid_->setSortable(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonRow({{str("打印"), [this] {
                                     runAction(this, [this] {
                                         printing::showPreview(this, printout(), printing::PreviewWait::UntilClosed);
                                     });
                                 }},
                                 {str("导出"), [this] {
                                      // An empty path writes nothing, and exportTo's result is not
                                      // used here.
                                      const QString path = askSpreadsheetPath(this, str("导出"), str("客户订水统计.xlsx"));
                                      if (!path.isEmpty())
                                          exportTo(path);
                                  }}}));
    resize(900, 600);
}

void Tkehu_goumai_chaxun::reload()
{
    // Each reload starts the period at a single day, today to today.
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    setChoices(type_, CustomerTypes(appDb()).list().texts(str("客户类型")), type_->currentText());
    setChoices(product_, ProductCatalog(appDb()).list().texts(str("产品名称")), product_->currentText());
}

PurchaseStatistics::CustomerFilter Tkehu_goumai_chaxun::filter() const
{
    PurchaseStatistics::CustomerFilter f;
    f.from = from_->date();
    f.to = to_->date();
    f.byName = byName_->isChecked();
    f.name = name_->text().trimmed();
    f.byType = byType_->isChecked();
    f.type = type_->currentText();
    f.byProduct = byProduct_->isChecked();
    f.product = product_->currentText();
    return f;
}

void Tkehu_goumai_chaxun::search()
{
    // The copy taken here is what the printout's dates come from, even if the boxes change after
    // the search.
    shown_ = filter();
    grid_->load(appDb(), PurchaseStatistics::customerRanking(shown_));
}

printing::Printout Tkehu_goumai_chaxun::printout() const
{
    // An unopened grid prints an empty Rows. Before any search shown_ holds default-constructed
    // dates, which are invalid, so the boxes' current dates are used instead.
    return PurchaseStatistics::customerRankingPrintout(grid_->isOpen() ? grid_->allRows() : Rows(),
                                                       shown_.from.isValid() ? shown_.from : from_->date(),
                                                       shown_.to.isValid() ? shown_.to : to_->date());
}

bool Tkehu_goumai_chaxun::printTo(const QString& pdf)
{
    QString error;
    bool ok = false;
    // ok and error are written through the reference capture. The error is shown only when
    // printing failed with a non-empty message, so a failure without text shows nothing here.
    runAction(this, [&] { ok = printing::printToPdf(printout(), pdf, &error); });
    if (!ok && !error.isEmpty())
        Messages::instance().error(this, error);
    return ok;
}

bool Tkehu_goumai_chaxun::exportTo(const QString& path)
{
    QStringList fields;
    for (const auto& c : kColumns)
        fields << str(c[0]);
    // The sheet is read from the rows already in the grid, not from a new query.
    const GridSheet sheet = gridSheet(grid_, fields);
    return writeSpreadsheet(this, str("正在导出客户订水统计……"), [&](const printing::SheetProgress& p) {
        return printing::writeTypedSheet(path, str("客户订水统计"), sheet.header, sheet.rows, p);
    });
}

} // namespace ts
