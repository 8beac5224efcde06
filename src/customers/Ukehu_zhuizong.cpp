/*
 * Shows one customer's follow-up window: a read-only summary block, then a row of top tabs, some
 * holding sub-tabs, with each page a DataGrid filled from CustomerHistory. The constructor builds
 * every page once. It records the grid of each Page in grids_ and, in tab order, which Pages each
 * top tab holds in tabPages_. reload fills the summary for customerId_, closes all grids and lists
 * the first tab, so setCustomer has to come first. A tab change or 查询 lists every page of the tab
 * in front, and shownPeriod_ keeps the period of that listing so preview and PDF output match the
 * rows listed.
 */
#include "customers/Ukehu_zhuizong.h"

#include "printing/Uprint_output.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ts {

namespace {

using Page = CustomerHistory::Page;

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

TFkehu_zhuizong::TFkehu_zhuizong(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFkehu_zhuizong"));
    setWindowTitle(str("客户追踪"));

    auto* info = new QGroupBox(str("客户信息"), this);
    auto* infoGrid = new QGridLayout(info);
    struct Field {
        const char* label;
        QLineEdit** edit;
        int row;
        int column;
    };
    // Row and column give the label's cell and the box goes one column to its right, so labels sit
    // in even columns 0, 2, 4, 6 and boxes in odd ones.
    const Field fields[] = {{"姓名", &name_, 0, 0},          {"联系电话", &phone_, 0, 2},
                            {"上次订水时间", &lastOrder_, 0, 4}, {"联系地址", &address_, 1, 0},
                            {"历史订水桶数", &units_, 1, 4},     {"历史订水次数", &orders_, 1, 6}};
    for (const Field& f : fields) {
        *f.edit = makeReadOnlyLineEdit(str(f.label), info);
        infoGrid->addWidget(new QLabel(str(f.label), info), f.row, f.column);
        // The address takes the room of two fields.
        infoGrid->addWidget(*f.edit, f.row, f.column + 1, 1, f.edit == &address_ ? 3 : 1);
    }
    // The two count boxes are fitted to a seven-digit sample instead of taking the room of a text
    // box.
    fitWidthTo(units_, QStringLiteral("1234567"));
    fitWidthTo(orders_, QStringLiteral("1234567"));

    all_ = new QRadioButton(str("全部记录"), this);
    all_->setObjectName(str("全部记录"));
    between_ = new QRadioButton(str("任意时间段"), this);
    between_->setObjectName(str("任意时间段"));
    // period() passes this choice along with both dates, whichever button is checked.
    all_->setChecked(true);
    from_ = makeDateEdit(str("从"), this);
    to_ = makeDateEdit(str("到"), this);
    // 查询 goes through runAction like every other database step of the window.
    QPushButton* searchButton = makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this);
    searchButton->setDefault(true);
    auto* when = new QHBoxLayout;
    when->addWidget(all_);
    when->addWidget(between_);
    when->addWidget(from_);
    when->addWidget(new QLabel(str("到"), this));
    when->addWidget(to_);
    when->addWidget(searchButton);
    when->addStretch();

    pages_ = new QTabWidget(this);
    pages_->setObjectName(str("页面"));
    // Each top tab appends its Page list to tabPages_, so entry i of tabPages_ always belongs to
    // top tab i, which loadShownPage and showPage depend on. For tabs with sub-tabs the list must
    // follow the order makeSubPages adds them in, because showPage uses a page's position in it as
    // the sub-tab index.
    const auto addTab = [this](QWidget* w, const char* title, QList<Page> pages) {
        pages_->addTab(w, str(title));
        tabPages_ << pages;
    };
    addTab(makeSubPages({{Page::Orders, "流水帐"}, {Page::OrderSummary, "按商品名称汇总"}}), "历史订水记录",
           {Page::Orders, Page::OrderSummary});
    addTab(makePage(Page::Tickets), "水票购买记录", {Page::Tickets});
    addTab(makeSubPages({{Page::RentTotals, "租桶总帐"}, {Page::RentJournal, "租桶流水帐"},
                         {Page::RentReturns, "回收桶流水帐"}}),
           "租桶及回收记录", {Page::RentTotals, Page::RentJournal, Page::RentReturns});
    addTab(makeSubPages({{Page::LoanTotals, "借桶总帐"}, {Page::LoanJournal, "借桶流水帐"},
                         {Page::LoanReturns, "还桶流水帐"}}),
           "借桶及还桶记录", {Page::LoanTotals, Page::LoanJournal, Page::LoanReturns});
    addTab(makePage(Page::DispenserSales), "饮水机购买记录", {Page::DispenserSales});
    addTab(makeSubPages({{Page::DispenserLoanTotals, "饮水机租借总帐"},
                         {Page::DispenserLoanJournal, "饮水机租借流水帐"},
                         {Page::DispenserReturns, "饮水机归还流水帐"}}),
           "饮水机租借及归还记录", {Page::DispenserLoanTotals, Page::DispenserLoanJournal, Page::DispenserReturns});
    addTab(makePage(Page::WaterCards), "水卡详细情况", {Page::WaterCards});
    // Switching tabs lists the new tab at once, under the period now on screen.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { runAction(this, [this] { loadShownPage(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(when);
    layout->addWidget(pages_, 1);
    resize(1000, 680);
}

// Builds one page: a sortable grid stored under page in grids_, footer sums for the page's summed
// fields, and a 打印 button that previews printout(page) and waits until the preview is closed.
QWidget* TFkehu_zhuizong::makePage(Page page)
{
    auto* w = new QWidget(this);
    auto* grid = new DataGrid(w);
    const QStringList shown = CustomerHistory::shownFields(page);
    // When the page names no fields, setColumns is not called.
    if (!shown.isEmpty())
        grid->setColumns(shown);
    for (const QString& f : CustomerHistory::summedFields(page))
        grid->setFooterSum(f);
    // Only the two order pages put a 合计 caption in a footer cell beside the sums.
    if (page == Page::Orders)
        grid->setFooterText(str("购物日期"), str("合计"));
    else if (page == Page::OrderSummary)
        grid->setFooterText(str("产品名称"), str("合计"));
    grid->setSortable(true);
    grids_.insert(page, grid);
    pageWidgets_.insert(page, w);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(grid, 1);
    layout->addLayout(buttonRow({{str("打印"), [this, page] {
                                     runAction(this, [this, page] {
                                         printing::showPreview(this, printout(page), printing::PreviewWait::UntilClosed);
                                     });
                                 }}}));
    return w;
}

// Sub-tabs are added in list order, so entry n of pages becomes sub-tab n.
QTabWidget* TFkehu_zhuizong::makeSubPages(const QList<QPair<Page, const char*>>& pages)
{
    auto* tabs = new QTabWidget(this);
    for (const auto& [page, title] : pages)
        tabs->addTab(makePage(page), str(title));
    return tabs;
}

void TFkehu_zhuizong::reload()
{
    // The follow-up starts on its first page over today, whoever it shows.
    from_->setDate(clock::today());
    to_->setDate(clock::today());
    // customerName_ keeps the name for the printouts made later from this window.
    const CustomerHistory::Summary s = CustomerHistory(appDb()).summary(customerId_);
    customerName_ = s.name;
    name_->setText(s.name);
    phone_->setText(s.phone);
    address_->setText(s.address);
    lastOrder_->setText(s.lastOrder);
    units_->setText(QString::number(s.units));
    orders_->setText(QString::number(s.orders));
    // Closing every grid drops the rows of a customer shown before; a closed grid then prints with
    // no rows.
    for (DataGrid* g : grids_)
        g->closeData();
    // Blocking currentChanged keeps setCurrentIndex(0) from listing the tab through the signal;
    // the explicit call below lists it exactly once, also when the index was already 0 and no
    // signal would have come.
    const QSignalBlocker quiet(pages_);
    pages_->setCurrentIndex(0);
    loadShownPage();
}

HistoryPeriod TFkehu_zhuizong::period() const
{
    return {all_->isChecked(), from_->date(), to_->date()};
}

void TFkehu_zhuizong::search()
{
    loadShownPage();
}

void TFkehu_zhuizong::loadShownPage()
{
    // The period is taken before listing, so a later print uses the period of the rows on screen
    // even if the dates were changed since.
    shownPeriod_ = period();
    const int tab = pages_->currentIndex();
    // Guards against an index of -1, which an empty tab widget reports.
    if (tab < 0 || tab >= tabPages_.size())
        return;
    // Every page of the tab is listed, not only the sub-tab in front: for 租桶及回收记录 that is
    // RentTotals, RentJournal and RentReturns.
    for (Page p : tabPages_.at(tab))
        load(p);
}

void TFkehu_zhuizong::load(Page page)
{
    // A page without a grid is skipped.
    if (DataGrid* g = grids_.value(page))
        g->load(appDb(), CustomerHistory::page(page, customerId_, shownPeriod_));
}

// Finds the top tab holding page and the page's position there, and selects that sub-tab first. If
// the tab is already in front, it is listed directly, since changing a sub-tab lists nothing.
// Otherwise changing the top tab fires currentChanged, which lists it. For a single-page tab the
// widget is not a QTabWidget, so the cast fails and only the top tab changes.
void TFkehu_zhuizong::showPage(Page page)
{
    for (int tab = 0; tab < tabPages_.size(); ++tab) {
        const int sub = int(tabPages_.at(tab).indexOf(page));
        if (sub < 0)
            continue;
        if (auto* subTabs = qobject_cast<QTabWidget*>(pages_->widget(tab)))
            subTabs->setCurrentIndex(sub);
        if (pages_->currentIndex() == tab)
            runAction(this, [this] { loadShownPage(); });
        else
            pages_->setCurrentIndex(tab);
        return;
    }
}

printing::Printout TFkehu_zhuizong::printout(Page page) const
{
    const DataGrid* g = grids_.value(page);
    // A missing or closed grid contributes no rows, so the printout keeps its title and period
    // with an empty list.
    return CustomerHistory::printout(page, customerName_, shownPeriod_, g && g->isOpen() ? g->allRows() : Rows());
}

bool TFkehu_zhuizong::printTo(Page page, const QString& pdf)
{
    QString error;
    bool ok = false;
    runAction(this, [&] { ok = printing::printToPdf(printout(page), pdf, &error); });
    // A failure with no error text shows nothing here; the caller still gets false.
    if (!ok && !error.isEmpty())
        Messages::instance().error(this, error);
    return ok;
}

} // namespace ts
