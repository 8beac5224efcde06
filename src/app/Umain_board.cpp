/*
 * Builds and drives the central order board: a DataGrid of orders filled by OrderBoard queries, a
 * column of today's figures, a hidden query panel, printing and export buttons, and a pop-up menu
 * of order operations. A form for an order line is found through the LineForms callback given at
 * construction. A pop-up entry is enabled only when that callback yields an opener and the
 * operator's rights allow it. refresh() re-reads the colour setting, loads with the worker and
 * sort-order filter only, and updates the figures; search() loads with the whole panel filter.
 * OrderEvents commits lead to one deferred refresh, and the optional features turn on their
 * buttons once their setters supply a callback.
 */
#include "app/Umain_board.h"

#include "session/app_context.h"
#include "calls/call_log.h"
#include "customers/customer_list.h"
#include "books/order_events.h"
#include "orders/workers.h"
#include "printing/Uprint_output.h"
#include "orders/board_prints.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace ts {

namespace {

// Turns a UTF-8 source literal into a QString. The Chinese texts below all go through it.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A value outside the switch falls through to an invalid QColor. That is the same value the row
// colour callback returns when colouring is off.
QColor colourFor(LineColour c)
{
    switch (c) {
    case LineColour::NotDeliveredNotPaid: return QColor(166, 202, 240);
    case LineColour::NotDeliveredPaid: return QColor(192, 220, 192);
    case LineColour::DeliveredNotPaid: return QColor(255, 149, 149);
    case LineColour::DeliveredPaid: return QColor(255, 255, 170);
    case LineColour::PrepaidSlipMissing: return QColor(0, 255, 255);
    }
    return {};
}

// group 0 means the entry needs no right: applyRights allows it for every operator.
struct PopupEntry {
    const char* caption;
    int group;  // the rights of the toolbar namesake; 0 for none
    int position;
};

// The pop-up menu of the board; 录音重放 joins it with the call log.
const PopupEntry kPopup[] = {
    {"发货", 2, 3},     {"收款", 2, 4},     {"收票", 2, 5},         {"签单", 2, 6},     {"删除订货单", 2, 7},
    {"退货", 2, 8},     {"退款", 2, 9},     {"预付款回单登记", 0, 0}, {"客户追踪", 2, 10}, {"水票销售", 0, 0},
    {"水票回收", 0, 0}, {"空桶出租", 0, 0}, {"空桶回收", 0, 0},
};

// The figures whose "..." opens the matching list, filtered to today; those
// lists come with their own parts of the program.
const char* const kFigures[] = {"今日订水", "今日送水", "送水收款", "送水收票", "送水签单",
                                "未送桶数", "免费桶数", "今日租桶", "租桶回收", "今日借桶",
                                "借桶归还", "水票销售", "水票回收", "今日还票", "今日还款"};
// The subset of kFigures that gets a "..." button. buildFigures tests membership by comparing
// strings.
const char* const kFiguresWithList[] = {"今日租桶", "租桶回收", "今日借桶", "借桶归还",
                                        "水票销售", "水票回收", "今日还票", "今日还款"};

} // namespace

MainBoard::MainBoard(LoginValues& login, LineForms forms, QWidget* parent)
    : QWidget(parent)
    , login_(login)
    , forms_(std::move(forms))
{
    setObjectName(QStringLiteral("board"));

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("订单"));
    grid_->setColumns(OrderBoard::columns());
    for (const QString& c : OrderBoard::columns())
        grid_->setTitle(c, OrderBoard::title(c));
    for (const QString& c : OrderBoard::summedColumns())
        grid_->setFooterSum(c);
    grid_->setFooterText(QStringLiteral("单据编号"), str("合计："));
    grid_->setSortable(true);
    // Called for every painted row. It returns no colour while colour_ is false, which refresh and
    // setColourShown keep up to date.
    grid_->setRowColor([this](int row) -> QColor {
        if (!colour_)
            return {};
        // Asked for every painted cell: four fields, not the row's sixty.
        static const QString paid = str("交款完毕"), delivered = str("发货完毕"), method = str("收款方式"),
                             slip = str("回单登记");
        return colourFor(OrderBoard::colourOf(grid_->value(row, paid).toBool(), grid_->value(row, delivered).toBool(),
                                              grid_->value(row, method).toString(), grid_->value(row, slip).toString()));
    });
    // The selected line keeps black text, coloured or not.
    QPalette selected = grid_->view()->palette();
    selected.setColor(QPalette::HighlightedText, Qt::black);
    grid_->view()->setPalette(selected);
    connect(grid_, &DataGrid::rowDoubleClicked, this, [this](int) {
        // A double-click on an empty grid does nothing. Otherwise the current line opens in
        // Tfdingdan_xiugai, or nothing happens when that form is not registered.
        if (grid_->rowCount() == 0)
            return;
        openLine(str("Tfdingdan_xiugai"), selectedLine(), str("双击"));
    });

    popup_ = new QMenu(this);
    for (const PopupEntry& e : kPopup) {
        const QString caption = str(e.caption);
        QAction* a = popup_->addAction(caption);
        a->setObjectName(QStringLiteral("popup/") + caption);
        // The rights travel as dynamic properties. applyRights turns them into "rightsAllow", and
        // updateEntries combines that with whether the form exists.
        a->setProperty("rightGroup", e.group);
        a->setProperty("rightPosition", e.position);
        connect(a, &QAction::triggered, this, [this, caption] { operate(caption); });
        popupEntries_ << a;
    }
    grid_->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area, the position in this signal is in viewport coordinates, so it is mapped
    // to global coordinates from the viewport, not the view.
    connect(grid_->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(grid_->view()->viewport()->mapToGlobal(at)); });

    auto* middle = new QHBoxLayout;
    middle->addWidget(grid_, 1);
    // The figures and the print buttons scroll rather than push the window
    // past the screen when the filter panel is open.
    auto* sideBox = new QWidget;
    auto* side = new QVBoxLayout(sideBox);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(buildFigures(), 1);
    side->addWidget(buildPrinting());
    auto* sideScroll = new QScrollArea(this);
    sideScroll->setWidget(sideBox);
    sideScroll->setWidgetResizable(true);
    sideScroll->setFrameShape(QFrame::NoFrame);
    sideScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Horizontal scrolling is off, so the minimum width leaves room for the vertical bar beside
    // the figures instead of under them.
    sideScroll->setMinimumWidth(sideBox->sizeHint().width() + sideScroll->verticalScrollBar()->sizeHint().width());
    middle->addWidget(sideScroll);

    // A board that shows less than the day's orders says so, with the way
    // back: an empty board after 成批收款 is a filter, not a quiet day.
    filterNote_ = new QWidget(this);
    filterNote_->setObjectName(QStringLiteral("筛选条件"));
    filterText_ = new QLabel(filterNote_);
    filterText_->setObjectName(QStringLiteral("筛选说明"));
    filterText_->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* noteRow = new QHBoxLayout(filterNote_);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->addWidget(filterText_, 1);
    noteRow->addWidget(makeButton(str("显示今日全部订单"), [this] { showWholeDay(); }, filterNote_));
    // Shown by load only when filterDescription finds something to report.
    filterNote_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildQuickStrip());
    layout->addWidget(buildPanel());
    layout->addWidget(filterNote_);
    layout->addLayout(middle, 1);
    layout->addWidget(buildLegend());

    // Every window that commits orders says so here. The board reads again
    // once the operation that told it has returned, from the event loop, and
    // several commits in a row (a batch, two call windows) give one reading:
    // the clerk who confirmed never waits for the board.
    auto* refreshSoon = new QTimer(this);
    refreshSoon->setSingleShot(true);
    // A zero-interval single shot fires once control is back in the event loop, after the
    // committing operation has returned.
    refreshSoon->setInterval(0);
    connect(refreshSoon, &QTimer::timeout, this, [this] { runAction(this, [this] { refresh(); }); });
    connect(&OrderEvents::instance(), &OrderEvents::ordersChanged, refreshSoon, [refreshSoon] {
        // Starting only when the timer is idle folds a run of signals into one refresh. For
        // example, three commits in one batch give one reading.
        if (!refreshSoon->isActive())
            refreshSoon->start();
    });

    // Only this exact special-requirement value hides the columns listed by OrderBoard.
    if (login_.specialRequirement == QStringLiteral("vidi")) {
        for (const QString& c : OrderBoard::vidiHiddenColumns())
            grid_->setColumnHidden(c, true);
    }
    // singleStyle_ exists by now because buildPrinting ran above. A saved layout that matches none
    // of its texts falls back to the first, POS76.
    const int style = singleStyle_->findText(login_.singlePrintLayout);
    singleStyle_->setCurrentIndex(style < 0 ? 0 : style);
    // Before the first applyRights, "rightsAllow" is unset, so the entries depend only on whether
    // their forms exist.
    updateEntries();
}

QWidget* MainBoard::buildQuickStrip()
{
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(str("快速手工开单"), strip));
    quickPhone_ = makeLineEdit(str("快速手工开单"), strip);
    fitWidthTo(quickPhone_, QStringLiteral("013912345678"));
    row->addWidget(quickPhone_);
    // Stays disabled until setQuickOrder supplies a callback. The number is passed on trimmed.
    quickOrder_ = makeButton(str("快速开单"), [this] {
        if (openQuickOrder_)
            openQuickOrder_(quickPhone_->text().trimmed());
    }, strip);
    quickOrder_->setEnabled(false);
    // Enter in the phone field clicks the button, and a click on a disabled button does nothing.
    connect(quickPhone_, &QLineEdit::returnPressed, quickOrder_, &QPushButton::click);
    row->addWidget(quickOrder_);
    auto* callBack = makeButton(str("回拨"), [this] {
        Messages::instance().information(this, str("只有Q型录音设备才支持此功能"));
    }, strip);
    row->addWidget(callBack);
    // Has no action of its own here. Tmain looks the button up by the name 历史来电记录 and ties it to
    // its menu entry and that entry's right.
    row->addWidget(makeButton(str("历史来电记录"), {}, strip));
    // The same button both opens and closes the panel, and showPanel changes its caption to match.
    showPanel_ = makeButton(str("显示查询条件"), [this] { showPanel(panel_->isHidden()); }, strip);
    row->addWidget(showPanel_);
    play_ = makeButton(str("录音重放"), [this] { playRecording(); }, strip);
    stopPlaying_ = makeButton(str("停止播放录音"), [this] {
        if (stopPlayer_)
            stopPlayer_();
    }, strip);
    // Both stay disabled until setPlayer supplies the play and stop callbacks.
    play_->setEnabled(false);
    stopPlaying_->setEnabled(false);
    row->addWidget(play_);
    row->addWidget(stopPlaying_);
    row->addStretch();
    return strip;
}

QWidget* MainBoard::buildPanel()
{
    panel_ = new QGroupBox(str("查询条件"), this);
    panel_->setObjectName(str("查询条件"));
    auto* grid = new QGridLayout(panel_);

    auto* regions = new QGroupBox(str("区域信息"), panel_);
    auto* rl = new QGridLayout(regions);
    allRegions_ = new QRadioButton(str("所有区域"), regions);
    allRegions_->setObjectName(str("所有区域"));
    oneRegion_ = new QRadioButton(str("指定区域，一级区域"), regions);
    oneRegion_->setObjectName(str("指定区域"));
    allRegions_->setChecked(true);
    region_ = makeComboBox(str("一级区域"), regions);
    subRegion_ = makeComboBox(str("二级区域"), regions);
    // Enabled only once a first-level region has been activated and fillSubRegions has run.
    subRegion_->setEnabled(false);
    rl->addWidget(allRegions_, 0, 0);
    rl->addWidget(oneRegion_, 1, 0);
    rl->addWidget(region_, 1, 1);
    rl->addWidget(new QLabel(str("二级区域"), regions), 2, 0);
    rl->addWidget(subRegion_, 2, 1);
    // Picking a region also selects 指定区域, so the choice counts in panelFilter without a second
    // click.
    connect(region_, &QComboBox::activated, this, [this] {
        oneRegion_->setChecked(true);
        runAction(this, [this] { fillSubRegions(); });
    });
    // Going back to all regions empties the sub-region list and disables it again.
    connect(allRegions_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        subRegion_->clear();
        subRegion_->setEnabled(false);
    });

    auto* workers = new QGroupBox(str("配送工信息"), panel_);
    auto* wl = new QGridLayout(workers);
    byWorker_ = makeCheckBox(str("配送工"), workers);
    worker_ = makeComboBox(str("配送工姓名"), workers);
    // Worker names are loaded when the box is checked, keeping the current name if it is still
    // listed. Unchecking leaves the list as it is.
    connect(byWorker_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            runAction(this, [this] {
                setChoices(worker_, DeliveryWorkers(appDb()).names(), worker_->currentText());
            });
        }
    });
    wl->addWidget(byWorker_, 0, 0);
    wl->addWidget(worker_, 0, 1);
    // Uses the refresh filter (worker and order) plus undeliveredOnly, so the panel's period,
    // region and state do not apply. It also resets the region radio to all regions.
    wl->addWidget(makeButton(str("查询未发货"), [this] {
        runAction(this, [this] {
            BoardFilter f = refreshFilter();
            f.undeliveredOnly = true;
            allRegions_->setChecked(true);
            load(f);
        });
    }, workers), 1, 0);
    // Unlike 查询未发货, this leaves the region radio where it was.
    wl->addWidget(makeButton(str("查询未收款"), [this] {
        runAction(this, [this] {
            BoardFilter f = refreshFilter();
            f.unpaidOnly = true;
            load(f);
        });
    }, workers), 1, 1);
    wl->addWidget(makeButton(str("成批发货"), [this] { batchDeliver(); }, workers), 2, 0);
    wl->addWidget(makeButton(str("成批收款"), [this] { batchReceive(); }, workers), 2, 1);

    auto* order = new QGroupBox(str("排列顺序"), panel_);
    auto* ol = new QVBoxLayout(order);
    byTime_ = new QRadioButton(str("时间"), order);
    byTime_->setObjectName(str("按时间排列"));
    byRegion_ = new QRadioButton(str("区域"), order);
    byRegion_->setObjectName(str("按区域排列"));
    byTime_->setChecked(true);
    ol->addWidget(byTime_);
    ol->addWidget(byRegion_);

    auto* stateBox = new QGroupBox(str("物流状态"), panel_);
    auto* sl = new QVBoxLayout(stateBox);
    states_ = new QButtonGroup(this);
    const char* const states[] = {"全部", "未发货并且未交款", "未发货已收款", "已发货未收款", "已发货已收款"};
    // The button ids 0–4 are cast straight to BoardFilter::State in panelFilter, so this order
    // must match that enum's order.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(str(states[i]), stateBox);
        b->setObjectName(str(states[i]));
        states_->addButton(b, i);
        sl->addWidget(b);
    }
    states_->button(0)->setChecked(true);

    auto* period = new QGroupBox(str("时间设置"), panel_);
    auto* pl = new QGridLayout(period);
    today_ = new QRadioButton(str("今日业务"), period);
    today_->setObjectName(str("今日业务"));
    period_ = new QRadioButton(str("任意时间段业务从"), period);
    period_->setObjectName(str("任意时间段业务从"));
    today_->setChecked(true);
    from_ = makeDateEdit(QStringLiteral("dp1"), period);
    to_ = makeDateEdit(QStringLiteral("dp2"), period);
    // The dates stay disabled until 任意时间段 is chosen. The toggled handler below follows that radio.
    from_->setEnabled(false);
    to_->setEnabled(false);
    connect(period_, &QRadioButton::toggled, this, [this](bool on) {
        from_->setEnabled(on);
        to_->setEnabled(on);
    });
    pl->addWidget(today_, 0, 0, 1, 2);
    pl->addWidget(period_, 1, 0, 1, 2);
    pl->addWidget(from_, 2, 0);
    pl->addWidget(new QLabel(str("到"), period), 2, 1);
    pl->addWidget(to_, 3, 0);

    grid->addWidget(regions, 0, 0);
    grid->addWidget(workers, 0, 1);
    grid->addWidget(order, 0, 2);
    grid->addWidget(stateBox, 0, 3);
    grid->addWidget(period, 0, 4);
    // 查询 is the only button here that applies every panel setting.
    grid->addWidget(makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, panel_), 0, 5, Qt::AlignBottom);
    // The panel starts hidden. Its region list is first filled when showPanel opens it.
    panel_->hide();
    return panel_;
}

QWidget* MainBoard::buildPrinting()
{
    auto* box = new QGroupBox(str("打印与导出"), this);
    auto* grid = new QGridLayout(box);
    batchStyle_ = makeComboBox(str("样式"), box);
    batchStyle_->addItems({QStringLiteral("A4"), str("POS58打印")});
    grid->addWidget(batchStyle_, 0, 0);
    grid->addWidget(makeButton(str("成批打印"), [this] { printBoard(); }, box), 0, 1);
    singleStyle_ = makeComboBox(str("单张打印样式"), box);
    // The constructor matches login_.singlePrintLayout against these texts.
    singleStyle_->addItems({QStringLiteral("POS76"), QStringLiteral("word2003"), str("自定义报表")});
    grid->addWidget(singleStyle_, 1, 0);
    grid->addWidget(makeButton(str("单张打印"), [this] { printDocument(); }, box), 1, 1);
    grid->addWidget(makeButton(str("导出到EXCEL"), [this] { exportBoard(); }, box), 2, 0, 1, 2);
    todaysSummary_ = makeButton(str("今日收支汇总单"), [this] {
        if (openTodaysSummary_)
            openTodaysSummary_();
    }, box);
    todaysDetails_ = makeButton(str("今日收支明细单"), [this] {
        if (openTodaysDetails_)
            openTodaysDetails_();
    }, box);
    todaysSummary_->setEnabled(false);
    todaysDetails_->setEnabled(false);
    grid->addWidget(todaysSummary_, 3, 0);
    grid->addWidget(todaysDetails_, 3, 1);
    return box;
}

QWidget* MainBoard::buildFigures()
{
    auto* box = new QGroupBox(str("今日统计"), this);
    box->setObjectName(str("今日统计"));
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    int row = 0;
    for (const char* f : kFigures) {
        const QString caption = str(f);
        grid->addWidget(new QLabel(caption + str("："), box), row, 0);
        auto* value = new QLabel(box);
        value->setObjectName(caption);
        // The sample text sets a width that keeps values of that size from changing the layout
        // when they arrive.
        value->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("123456.78  元")));
        grid->addWidget(value, row, 1);
        figures_.insert(caption, value);
        if (std::find_if(std::begin(kFiguresWithList), std::end(kFiguresWithList),
                         [&](const char* w) { return caption == str(w); })
            != std::end(kFiguresWithList)) {
            auto* more = makeButton(QStringLiteral("..."), {}, box);
            more->setObjectName(caption + QStringLiteral("..."));
            // The button is only wide enough for its dots plus a small margin.
            more->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
            // Its list is filtered to today once that list is part of the program.
            more->setEnabled(false);
            grid->addWidget(more, row, 2);
        }
        ++row;
    }
    // The event filter on this label backs the tooltip with a message when the label is clicked.
    QLabel* ordered = figures_.value(str("今日订水"));
    ordered->setToolTip(str("此数量不包含明日预约数量"));
    // A click on the figure says what it leaves out.
    ordered->setCursor(Qt::PointingHandCursor);
    ordered->installEventFilter(this);
    // The stretch below the last row keeps the figures packed at the top.
    grid->setRowStretch(row, 1);
    return box;
}

QWidget* MainBoard::buildLegend()
{
    auto* legend = new QWidget(this);
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    colourBox_ = makeCheckBox(str("需要颜色显示"), legend);
    row->addWidget(colourBox_);
    for (LineColour c : {LineColour::NotDeliveredNotPaid, LineColour::NotDeliveredPaid, LineColour::DeliveredNotPaid,
                         LineColour::DeliveredPaid, LineColour::PrepaidSlipMissing}) {
        row->addWidget(new QLabel(OrderBoard::legend(c), legend));
        auto* swatch = new QLabel(legend);
        swatch->setFixedSize(24, 14);
        swatch->setAutoFillBackground(true);
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, colourFor(c));
        swatch->setPalette(p);
        row->addWidget(swatch);
    }
    row->addStretch();
    // clicked, not toggled: refresh sets the box with setChecked, which does not emit clicked, so
    // the setting is written back only when the operator clicks.
    connect(colourBox_, &QCheckBox::clicked, this, [this](bool on) { setColourShown(on); });
    return legend;
}

QString MainBoard::figure(const QString& caption) const
{
    const QLabel* l = figures_.value(caption);
    // An unknown caption gives an empty string.
    return l ? l->text() : QString();
}

bool MainBoard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == figures_.value(str("今日订水")) && event->type() == QEvent::MouseButtonRelease) {
        Messages::instance().information(this, str("此数量不包含预约明日送水桶数！！"));
        // Returning true consumes the release, so the label sees nothing more of it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainBoard::showPanel(bool shown)
{
    panel_->setVisible(shown);
    showPanel_->setText(shown ? str("隐藏查询条件") : str("显示查询条件"));
    // Regions are loaded on the first opening. If the database has none, the lookup is tried again
    // on each opening.
    if (shown && region_->count() == 0)
        runAction(this, [this] { setChoices(region_, CustomerList(appDb()).regions(), QString()); });
}

void MainBoard::fillSubRegions()
{
    subRegion_->setEnabled(true);
    // The leading empty entry means no sub-region. filterDescription leaves an empty sub-region
    // out.
    setChoices(subRegion_, QStringList{QString()} + CustomerList(appDb()).subAreas(region_->currentText()), QString());
}

// Only the worker and the sort order are set. Period, region and state keep BoardFilter's
// defaults, which is why refresh uses this filter.
BoardFilter MainBoard::refreshFilter() const
{
    BoardFilter f;
    f.byWorker = byWorker_->isChecked();
    f.worker = worker_->currentText();
    f.order = byTime_->isChecked() ? BoardFilter::Order::ByTime : BoardFilter::Order::ByRegion;
    return f;
}

BoardFilter MainBoard::panelFilter() const
{
    BoardFilter f = refreshFilter();
    // The dates apply only with 任意时间段, and the region only with 指定区域 checked.
    if (period_->isChecked()) {
        f.period = BoardFilter::Period::Between;
        f.from = from_->date();
        f.to = to_->date();
    }
    if (oneRegion_->isChecked()) {
        f.region = region_->currentText();
        f.subRegion = subRegion_->currentText();
    }
    f.state = BoardFilter::State(states_->checkedId());
    return f;
}

void MainBoard::load(const BoardFilter& filter)
{
    // The line the operator was on stays current while it is still listed,
    // so that the next toolbar action hits the order he was looking at.
    const int was = grid_->currentRow();
    // The current line's id is passed to loadAtEnd so that the same order stays current if it is
    // still listed.
    const QVariant current = was >= 0 ? grid_->value(was, QStringLiteral("id")) : QVariant();
    // Otherwise the newest line, at the bottom: the board opens at its end.
    grid_->loadAtEnd(appDb(), OrderBoard(appDb()).query(filter, clock::today()), QStringLiteral("id"), current);
    const QString shown = filterDescription(filter);
    // An empty description hides the note, so a full day's board shows no warning.
    filterText_->setText(shown.isEmpty() ? QString() : str("当前只显示：") + shown);
    filterNote_->setVisible(!shown.isEmpty());
}

QString MainBoard::filterDescription(const BoardFilter& f)
{
    QStringList parts;
    if (f.period == BoardFilter::Period::Between)
        parts << f.from.toString(QStringLiteral("yyyy-MM-dd")) + str(" 至 ") + f.to.toString(QStringLiteral("yyyy-MM-dd"));
    if (!f.region.isEmpty())
        parts << str("区域 ") + f.region + (f.subRegion.isEmpty() ? QString() : QStringLiteral("/") + f.subRegion);
    if (f.state != BoardFilter::State::All) {
        // Indexed by int(state). The empty first slot is never used because State::All is skipped
        // above.
        const char* const states[] = {"", "未发货并且未交款", "未发货已收款", "已发货未收款", "已发货已收款"};
        parts << str(states[int(f.state)]);
    }
    if (f.byWorker)
        parts << str("配送工 ") + f.worker;
    if (f.undeliveredOnly)
        parts << str("未发货");
    if (f.unpaidOnly)
        parts << str("未收款");
    return parts.join(str("，"));
}

void MainBoard::showWholeDay()
{
    // Checking today_ disables the date edits through their toggled handler, and refresh then sets
    // both dates to today.
    today_->setChecked(true);
    allRegions_->setChecked(true);
    states_->button(0)->setChecked(true);
    // The worker box must be cleared too, since refreshFilter still applies it and the board would
    // stay narrowed.
    byWorker_->setChecked(false);
    runAction(this, [this] { refresh(); });
}

void MainBoard::refresh()
{
    // The colour setting is read from the database on every refresh. setChecked does not emit
    // clicked, so this does not write it back.
    colour_ = OrderBoard(appDb()).colourShown();
    colourBox_->setChecked(colour_);
    // Unless a period is chosen, both dates follow the current day, so a board left open past
    // midnight moves on.
    if (!period_->isChecked()) {
        from_->setDate(clock::today());
        to_->setDate(clock::today());
    }
    // A checked worker box still narrows this load, and the filter note then names that worker.
    load(refreshFilter());
    showFigures();
}

void MainBoard::search()
{
    load(panelFilter());
}

void MainBoard::showFigures()
{
    // OrderBoard's captions carry one more character than the label names, so chop(1) removes it
    // before the lookup. A caption with no matching label is skipped.
    for (const DayFigure& f : OrderBoard(appDb()).figures(clock::today())) {
        QString caption = f.caption;
        caption.chop(1);
        if (QLabel* l = figures_.value(caption))
            l->setText(f.value);
    }
}

void MainBoard::setColourShown(bool on)
{
    runAction(this, [this, on] {
        OrderBoard(appDb()).setColourShown(on);
        colour_ = on;
        // Reloads with the panel filter, not the refresh filter, so the panel's choices apply even
        // while the panel is hidden.
        search();
    });
}

void MainBoard::batchDeliver()
{
    runAction(this, [this] {
        BoardFilter f = refreshFilter();
        f.undeliveredOnly = true;
        // Resets the region radio as 查询未发货 does. The load narrows the board to undelivered lines
        // before they are collected.
        allRegions_->setChecked(true);
        load(f);
        // The lines the operator sees now are the ones marked, not lines
        // that arrive while he looks.
        QList<qint64> ids;
        const Rows shown = grid_->allRows();
        for (int i = 0; i < shown.size(); ++i)
            ids << shown.value(i, QStringLiteral("id")).toLongLong();
        // The list goes with the worker; the board does not wait for it.
        printing::showPreview(window(), printing::batchDeliveryList(shown, clock::today(), worker_->currentText()),
                              printing::PreviewWait::No);
        // Marks exactly the ids collected above, then refresh reloads with the plain refresh
        // filter, which drops the undelivered-only view.
        OrderBoard(appDb()).deliverAll(ids);
        refresh();
    });
}

void MainBoard::batchReceive()
{
    runAction(this, [this] {
        // Unlike batchDeliver, the region radio is left as it was.
        BoardFilter f = refreshFilter();
        f.unpaidOnly = true;
        load(f);
        // The receipt is offered for the lines the operator sees now.
        QVariantList ids;
        const Rows shown = grid_->allRows();
        for (int i = 0; i < shown.size(); ++i)
            ids << shown.value(i, QStringLiteral("id"));
        // With no TFchengpi_shoukuan registered, the board is left on the unpaid view, and the
        // filter note says so.
        if (!openLine(str("TFchengpi_shoukuan"), {{QStringLiteral("ids"), ids}}, str("成批收款")))
            return;
        // After the form returns, the unpaid view is loaded again, so only the lines still unpaid
        // remain.
        load(f);
    });
}

void MainBoard::printBoard()
{
    runAction(this, [this] {
        const Rows shown = grid_->allRows();
        // Any style other than "A4" prints POS58 notes.
        const printing::Printout p = batchStyle_->currentText() == QStringLiteral("A4")
                                         ? printing::a4List(shown, clock::today())
                                         : printing::pos58Notes(shown);
        printing::showPreview(window(), p, printing::PreviewWait::UntilClosed);
    });
}

void MainBoard::printDocument()
{
    // An empty document number means no line is selected, and the print is refused with a message.
    runAction(window(), [this]() -> Outcome {
        const QString doc = selectedDocument();
        if (doc.isEmpty())
            return Outcome::refused(str("请先选择订水单据！！"));
        printing::printSingleOrder(window(), appDb(), doc, singleStyle_->currentText());
        return Outcome::done();
    });
}

void MainBoard::exportBoard()
{
    const QString path = QFileDialog::getSaveFileName(window(), str("导出到EXCEL"),
                                                      QDir::home().filePath(str("销售记录.xlsx")),
                                                      str("Excel文件 (*.xlsx)"));
    // A cancelled file dialog returns an empty path and nothing is exported.
    if (path.isEmpty())
        return;
    // A range of 0 to 0 shows a busy bar until the callback sets a maximum. The dialog appears
    // only if the export takes longer than 300 ms.
    QProgressDialog progress(str("正在导出销售记录……"), str("取消"), 0, 0, window());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    const Outcome o = runAction(window(), [&] {
        return printing::exportBoard(grid_->allRows(), path, [&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            // Returning false after Cancel tells the export to stop.
            return !progress.wasCanceled();
        });
    });
    progress.reset();
    // "导出完毕" is shown only when the export succeeded.
    if (o)
        Messages::instance().information(window(), str("导出完毕"));
}

void MainBoard::setQuickOrder(std::function<void(const QString&)> open)
{
    openQuickOrder_ = std::move(open);
    quickOrder_->setEnabled(bool(openQuickOrder_));
}

void MainBoard::setPlayer(std::function<void(const QString&)> play, std::function<void()> stop)
{
    player_ = std::move(play);
    stopPlayer_ = std::move(stop);
    play_->setEnabled(bool(player_));
    stopPlaying_->setEnabled(bool(stopPlayer_));
}

void MainBoard::setTodaysMoney(std::function<void()> summary, std::function<void()> details)
{
    openTodaysSummary_ = std::move(summary);
    openTodaysDetails_ = std::move(details);
    todaysSummary_->setEnabled(bool(openTodaysSummary_));
    todaysDetails_->setEnabled(bool(openTodaysDetails_));
}

void MainBoard::setTodaysList(const QString& figure, std::function<void(QWidget* parent)> open)
{
    auto* more = findChild<QPushButton*>(figure + QStringLiteral("..."));
    if (!more)
        return;
    // Removes the button's earlier connections to the board, so registering again replaces the
    // handler instead of adding a second one.
    more->disconnect(this);
    // An empty callback leaves the button disabled with no handler.
    more->setEnabled(bool(open));
    if (open)
        connect(more, &QPushButton::clicked, this, [this, open = std::move(open)] { open(window()); });
}

void MainBoard::setQuickPhone(const QString& number)
{
    quickPhone_->setText(number);
}

void MainBoard::playRecording()
{
    runAction(window(), [this]() -> Outcome {
        // Without a player, playing does nothing.
        if (!player_)
            return Outcome::done();
        const QVariantMap line = selectedLine();
        const OrderBoard::Recording r =
            OrderBoard(appDb()).recordingOf(line.value(str("录音文件")).toString(), selectedDocument());
        // The notices are shown even when the outcome succeeds.
        for (const QString& n : r.outcome.notices)
            Messages::instance().information(window(), n);
        if (!r.outcome)
            return r.outcome;
        // A successful lookup with no file plays nothing.
        if (r.file.isEmpty())
            return Outcome::done();
        // The full path comes from the file name, the login's caller-ID mode and the program
        // directory.
        player_(recordingPath(r.file, login_.callerIdMode, programDir()));
        return Outcome::done();
    });
}

QVariantMap MainBoard::selectedLine() const
{
    return grid_->currentValues();
}

QString MainBoard::selectedDocument() const
{
    return selectedLine().value(str("单据编号")).toString();
}

QString MainBoard::formOf(const QString& entry)
{
    // Maps an operation caption to its form class. An unknown caption gives an empty class name.
    static const QHash<QString, QString> forms{
        {str("发货"), str("Tfahuo")},           {str("收款"), str("Tshoukuan")},
        {str("收票"), str("Tshoukuan")},        {str("签单"), str("Tshoukuan")},
        {str("卡付款"), str("Tshoukuan")},      {str("预付回单"), str("Tshoukuan")},
        {str("预付款回单登记"), str("Tshoukuan")}, {str("删除订货单"), str("Ttuidan")},
        {str("退货"), str("Ttuihuo")},          {str("退款"), str("Ttuikuan")},
        {str("客户追踪"), str("TFkehu_zhuizong")}, {str("水票销售"), str("Tshuipiao_guanli")},
        {str("水票回收"), str("Tshuipiao_huishou")}, {str("空桶出租"), str("Ttong_chuzu")},
        {str("空桶回收"), str("Ttong_huishou")},
    };
    return forms.value(entry);
}

bool MainBoard::openLine(const QString& formClass, const QVariantMap& line, const QString& entry)
{
    // forms_ may be empty, and it may return an empty opener. Either way the method returns false
    // and opens nothing.
    const LineOpener open = forms_ ? forms_(formClass) : LineOpener();
    if (!open)
        return false;
    open(window(), line, entry);
    return true;
}

void MainBoard::operate(const QString& entry)
{
    // Only the text after the last '/' is used, so "popup/发货" and "发货" reach the same branch.
    const QString caption = entry.section(QLatin1Char('/'), -1);
    runAction(window(), [&]() -> Outcome {
        OrderBoard board(appDb());
        const QVariantMap line = selectedLine();
        const QString doc = selectedDocument();
        Outcome check = Outcome::done();
        if (caption == str("发货")) {
            check = board.checkDeliver(doc);
        } else if (caption == str("收款") || caption == str("收票") || caption == str("签单") || caption == str("卡付款")) {
            check = board.checkReceive(doc);
        } else if (caption == str("预付回单") || caption == str("预付款回单登记")) {
            check = board.checkPrepaidSlip(doc);
        } else if (caption == str("删除订货单")) {
            check = board.checkCancel(doc);
        } else if (caption == str("退货")) {
            check = board.checkReturn(doc);
        } else if (caption == str("退款")) {
            QString message;
            switch (board.checkRefund(doc, &message)) {
            case OrderBoard::RefundWay::Refuse: return Outcome::refused(message);
            // A refund that should be a cancellation explains why, then runs 删除订货单 through
            // operate, with that operation's own check.
            case OrderBoard::RefundWay::CancelInstead:
                Messages::instance().information(window(), message);
                operate(str("删除订货单"));
                return Outcome::done();
            case OrderBoard::RefundWay::Refund: break;
            }
        } else if (caption == str("客户追踪")) {
            // Customer tracking needs only some line on the board, not a check of the document.
            if (grid_->rowCount() == 0)
                return Outcome::refused(str("没有选择任何客户！！"));
        }
        if (!check)
            return check;
        // 水票销售, 空桶出租 and the other entries with no branch above open without any check.
        openLine(formOf(caption), line, caption);
        return Outcome::done();
    });
}

void MainBoard::applyRights(const LoginValues& login)
{
    for (QAction* a : popupEntries_) {
        const int group = a->property("rightGroup").toInt();
        // Group 0 entries are always allowed. Otherwise the login's rights decide.
        const bool allowed = group == 0 || login.allows(group, a->property("rightPosition").toInt());
        a->setProperty("rightsAllow", allowed);
    }
    updateEntries();
}

void MainBoard::updateEntries()
{
    for (QAction* a : popupEntries_) {
        const QString form = formOf(a->text());
        // The opener returned by forms_ counts only as present or absent here.
        const bool exists = forms_ && forms_(form);
        const QVariant allowed = a->property("rightsAllow");
        // An unset "rightsAllow", before applyRights has run, does not block an entry whose form
        // exists.
        a->setEnabled(exists && (!allowed.isValid() || allowed.toBool()));
    }
}

} // namespace ts
