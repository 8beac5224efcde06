/*
 * Takes a water order in one window used three ways, by Kind: by hand, for an incoming call, and
 * to correct an order. reload resets the form, makes a fresh OrderBasket under a new key and
 * refills every choice list from OrderEntry. Searches, the customer picker or a preloaded id then
 * fill in the customer through showLoaded. Products go into the basket, whose table writes each
 * typed cell back through OrderBasket and re-reads it. confirmOrder hands draft() to
 * OrderEntry::confirm, and done closes the basket and call row before the dialog ends.
 */
#include "orders/Uxiaoshou.h"

#include "session/app_context.h"
#include "storage/db.h"
#include "customers/Ukehu_list.h"
#include "customers/customer_list.h"
#include "customers/customer_picker.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTimer>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <utility>

namespace ts {

namespace {

// The value result_ takes once an order went in; closeOrder reads it to decide how the call row is
// marked.
const QString kOrdered = QStringLiteral("订水");
// Shown as the customer id while no customer is chosen. The dispenser text is also compared with
// it, where it means none is lent.
const QString kNoId = QStringLiteral("无");
// The edit form's answer to a search that found nobody, or an empty name.
const QString kEditNotFound = QStringLiteral("没有找到该客户信息，自动识别为新客户，如果您认为是老客户，请重新选择");
// Background for a status value that needs attention: owed buckets or an open IOU.
const QColor kWarning(255, 111, 111);

// The basket's columns as 销售临时表 names them; all but the product are
// typed into.
const QStringList& basketColumns()
{
    // This order is the table's column order; basketEdited maps a column index back to its field
    // through it.
    static const QStringList columns{QStringLiteral("产品名称"), QStringLiteral("数量"), QStringLiteral("销售单价"),
                                     QStringLiteral("总金额"), QStringLiteral("提成")};
    return columns;
}

// The basket line a row of the grid shows.
constexpr int kLineRole = Qt::UserRole;

// Space in a cell being edited ends the edit as Enter does; the operator
// then goes on to the delivery worker. Quantities and amounts never hold a
// blank, so nothing typed is lost to it.
class SpaceEndsEdit : public QStyledItemDelegate {
public:
    SpaceEndsEdit(std::function<void()> onSpace, QObject* parent)
        : QStyledItemDelegate(parent)
        , onSpace_(std::move(onSpace))
    {
    }

protected:
    // Only a Space key press on an editor is taken. commitData stores the typed text, closeEditor
    // ends the edit, and onSpace_ then moves focus on. Returning true keeps the space out of the
    // editor.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            onSpace_();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void()> onSpace_;
};

// A value the operator reads but does not type: the customer panel.
QLineEdit* display(const QString& name, QWidget* parent)
{
    auto* e = makeLineEdit(name, parent);
    e->setReadOnly(true);
    // ClickFocus keeps keyboard focus from stopping on a value the operator cannot change.
    e->setFocusPolicy(Qt::ClickFocus);
    // The longest it shows is a date with its time.
    fitWidthTo(e, QStringLiteral("2026-12-11 09:30:15"));
    return e;
}

// Shows `text` in a drop-down even when it is no longer among the choices:
// the customer's district or type must survive a renamed list, since the
// confirmation writes back what the form shows.
void showChoice(QComboBox* box, const QString& text)
{
    // For example, a district renamed away from the list is appended as the last item and
    // selected. An empty text with no match sets index -1, leaving the box blank.
    int i = box->findText(text);
    if (i < 0 && !text.isEmpty()) {
        box->addItem(text);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

// Return and the keypad's Enter count alike.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// One registry for every form, filled by setCustomerAction. The function-local static is built on
// first use, so actions can be registered before any form exists.
std::map<QString, Txiaoshou::CustomerAction>& Txiaoshou::actions()
{
    static std::map<QString, CustomerAction> registered;
    return registered;
}

void Txiaoshou::setCustomerAction(const QString& button, CustomerAction action)
{
    // Registering the same button again replaces the earlier action.
    actions()[button] = std::move(action);
}

// A form made without a kind takes orders by hand.
Txiaoshou::Txiaoshou(QWidget* parent)
    : Txiaoshou(Kind::Manual, parent)
{
}

Txiaoshou::Txiaoshou(Kind kind, QWidget* parent)
    : Form(parent)
    , kind_(kind)
{
    setObjectName(QStringLiteral("Txiaoshou"));
    setWindowTitle(QStringLiteral("订水"));
    // Room for the basket and the product list on the screen it is made for.
    resize(1000, 690);

    pages_ = new QTabWidget(this);
    pages_->addTab(buildBasicPage(), QStringLiteral("基本信息"));
    pages_->addTab(buildTicketPage(), QStringLiteral("该客户剩余水票"));
    // The totals page is the third tab; hiding it below relies on its index being 2.
    pages_->addTab(buildTotalsPage(), QStringLiteral("该客户购物统计"));
    // The running totals are read by the customer load but not shown.
    pages_->setTabVisible(2, false);

    auto* top = new QHBoxLayout;
    top->addWidget(pages_, 3);
    top->addWidget(buildStatusPanel(), 2);

    auto* lines = new QHBoxLayout;
    lines->addWidget(buildProducts(), 2);
    lines->addWidget(buildBasket(), 3);

    workerLabel_ = new QLabel(QStringLiteral("配送员"), this);
    worker_ = makeComboBox(QStringLiteral("配送员"), this);
    collect_ = makeCheckBox(QStringLiteral("客户自提水"), this);
    sms_ = makeCheckBox(QStringLiteral("短信通知配送工"), this);
    deliveryRemark_ = makeLineEdit(QStringLiteral("本次发货备注"), this);
    connect(collect_, &QCheckBox::toggled, this, &Txiaoshou::collectToggled);
    auto* delivery = new QHBoxLayout;
    delivery->addWidget(workerLabel_);
    delivery->addWidget(worker_);
    delivery->addWidget(collect_);
    delivery->addWidget(sms_);
    delivery->addSpacing(12);
    delivery->addWidget(new QLabel(QStringLiteral("本次发货备注"), this));
    delivery->addWidget(deliveryRemark_, 1);

    auto* smsPreview = makeButton(QStringLiteral("显示短信内容并复制到剪贴板"), [this] { showSms(); }, this);
    confirm_ = makeButton(QStringLiteral("订水(&S)"), [this] { confirmOrder(); }, this);
    auto* quit = makeButton(QStringLiteral("退出(&C)"), [this] { reject(); }, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(smsPreview);
    buttons->addStretch();
    buttons->addWidget(confirm_);
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lines, 1);
    layout->addLayout(delivery);
    layout->addLayout(buttons);

    // Enter in these widgets searches or moves along the entry chain, and Space in the basket goes
    // on to delivery. The combo box's line edit is listed because typed keys reach it, not the
    // box.
    for (QWidget* w : std::initializer_list<QWidget*>{phone_, name_, name_->lineEdit(), code_, type_, company_, district_,
                                                      subDistrict_, address_, remark_, warehouse_, payment_,
                                                      deliveryRemark_, worker_, collect_, confirm_, basketView_})
        w->installEventFilter(this);
    // Alt+P reaches the basket from anywhere in the form.
    auto* toBasket = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_P), this);
    connect(toBasket, &QShortcut::activated, this, &Txiaoshou::focusBasket);

    // Filled here, before any reload, because reload picks 现金 by text, which selects it only if
    // the item exists.
    payment_->addItems(OrderEntry::paymentMethods());
    booked_->setChecked(false);
    clearStatus();
    if (kind_ == Kind::Automatic) {
        // A caller often names the time at once: the booking stays in view
        // and the box only says whether it counts.
        disconnect(booked_, &QCheckBox::toggled, bookingDate_, nullptr);
        disconnect(booked_, &QCheckBox::toggled, bookingTime_, nullptr);
        return;
    }
    // Other kinds hide the booking until the box is ticked, since booked_ starts unticked and the
    // links above follow its toggles.
    bookingDate_->setVisible(false);
    bookingTime_->setVisible(false);
    // A customer picked in the list under this form's mode is loaded through showCustomer. The
    // destructor forgets the same mode; the automatic form registers nothing.
    CustomerPicker::instance().receive(pickModeOf(kind_), [this](const PickedCustomer& c) { showCustomer(c.id()); });
    // Selling tickets is not offered while an order is being corrected.
    if (kind_ == Kind::Edit)
        ticketSale_->setVisible(false);
}

Txiaoshou::~Txiaoshou()
{
    // Only the kinds that registered with the picker unregister, and under the same mode.
    if (kind_ != Kind::Automatic)
        CustomerPicker::instance().forget(pickModeOf(kind_));
}

QString Txiaoshou::pickModeOf(Kind kind)
{
    // The edit form answers to a mode of its own, so that a choice made for
    // it never lands on an order being taken.
    return kind == Kind::Edit ? QStringLiteral("修改订单") : kPickMode;
}

Confirmation Txiaoshou::confirmDraft(const OrderDraft& d)
{
    // Confirmation goes through this method rather than calling entry().confirm at the call site.
    return entry().confirm(d);
}

QWidget* Txiaoshou::buildBasicPage()
{
    auto* page = new QWidget;
    phone_ = makeLineEdit(QStringLiteral("电话号码"), page);
    name_ = makeComboBox(QStringLiteral("客户姓名"), page, true);
    name_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    name_->setMinimumContentsLength(10);
    name_->setInsertPolicy(QComboBox::NoInsert);
    // Typing offers the names that hold what was typed, a few dozen read
    // from the search index once the operator pauses; a list of every
    // customer would cost each opening time and memory on a large station.
    // Taking one of them is choosing that name. Enter alone searches for
    // what was typed.
    nameSuggestions_ = new QStringListModel(this);
    auto* completer = new QCompleter(nameSuggestions_, name_);
    // Unfiltered completion shows the model exactly as suggestNames left it, without the completer
    // narrowing it again.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    name_->setCompleter(completer);
    // activated fires on taking an item, not on moving through the popup, so browsing loads
    // nobody.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, &Txiaoshou::nameChosen);
    suggestTimer_ = new QTimer(this);
    suggestTimer_->setSingleShot(true);
    suggestTimer_->setInterval(250);
    connect(suggestTimer_, &QTimer::timeout, this, &Txiaoshou::suggestNames);
    // The call window names its caller from his number; it offers nothing.
    if (kind_ != Kind::Automatic)
        connect(name_->lineEdit(), &QLineEdit::textEdited, suggestTimer_, qOverload<>(&QTimer::start));
    id_ = new QLabel(kNoId, page);
    id_->setObjectName(QStringLiteral("客户编号"));
    id_->setFrameShape(QFrame::StyledPanel);
    code_ = makeLineEdit(QStringLiteral("手工编码"), page);
    auto* byPhone = makeButton(QStringLiteral("查询"), [this] { search(CustomerField::Telephone); }, page);
    byPhone->setObjectName(QStringLiteral("电话号码查询"));
    auto* byName = makeButton(QStringLiteral("查询"), [this] { search(CustomerField::Name); }, page);
    byName->setObjectName(QStringLiteral("客户姓名查询"));
    auto* byCode = makeButton(QStringLiteral("查询"), [this] { search(CustomerField::Code); }, page);
    byCode->setObjectName(QStringLiteral("手工编码查询"));

    newCustomer_ = new QRadioButton(QStringLiteral("新客户"), page);
    newCustomer_->setObjectName(QStringLiteral("新客户"));
    oldCustomer_ = new QRadioButton(QStringLiteral("老客户"), page);
    oldCustomer_->setObjectName(QStringLiteral("老客户"));
    // Only a lookup makes a customer an old one; the operator cannot claim it.
    oldCustomer_->setEnabled(false);
    auto* kinds = new QButtonGroup(page);
    kinds->addButton(newCustomer_);
    kinds->addButton(oldCustomer_);
    connect(newCustomer_, &QRadioButton::clicked, this, &Txiaoshou::becomeNewCustomer);
    auto* kindHelp = makeButton(QStringLiteral("？"), [this] {
        Messages::instance().information(this, QStringLiteral("老客户的单选框不能手动选择，必须由查询客户资料后电脑自动选择"));
    }, page);
    kindHelp->setObjectName(QStringLiteral("老客户？"));
    saveOnly_ = makeButton(QStringLiteral("只保存新客户资料"), [this] { saveCustomerOnly(); }, page);
    saveOnlyHelp_ = makeButton(QStringLiteral("？"), [this] {
        Messages::instance().information(
            this, QStringLiteral("有的新客户只是咨询但不订水，此时就可以点击保存新客户资料的按钮，如果是新客户并且订水，"
                                 "请填写完新客户资料后直接点击下方的订水按钮！！"));
    }, page);
    saveOnlyHelp_->setObjectName(QStringLiteral("只保存新客户资料？"));
    // Each ？ button is just wide enough for its text plus 16 pixels.
    for (QPushButton* help : {kindHelp, saveOnlyHelp_})
        help->setFixedWidth(help->fontMetrics().horizontalAdvance(help->text()) + 16);

    type_ = makeComboBox(QStringLiteral("客户类型"), page);
    company_ = makeLineEdit(QStringLiteral("客户单位"), page);
    district_ = makeComboBox(QStringLiteral("一级区域"), page);
    subDistrict_ = makeComboBox(QStringLiteral("二级区域"), page);
    // Every change of district, typed or chosen, refills the second-level list.
    connect(district_, &QComboBox::currentTextChanged, this, &Txiaoshou::fillSubDistricts);
    address_ = makeLineEdit(QStringLiteral("联系地址"), page);
    remark_ = makeLineEdit(QStringLiteral("客户备注"), page);
    warehouse_ = makeComboBox(QStringLiteral("选择库房"), page);
    payment_ = makeComboBox(QStringLiteral("收款方式"), page);
    booked_ = makeCheckBox(QStringLiteral("预约送水时间"), page);
    bookingDate_ = makeDateEdit(QStringLiteral("预约日期"), page);
    bookingTime_ = new QTimeEdit(page);
    bookingTime_->setObjectName(QStringLiteral("预约时间"));
    bookingTime_->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    // The date and time follow the box's state; the automatic form cuts these two links in its
    // constructor.
    connect(booked_, &QCheckBox::toggled, bookingDate_, &QWidget::setVisible);
    connect(booked_, &QCheckBox::toggled, bookingTime_, &QWidget::setVisible);

    auto* g = new QGridLayout(page);
    auto label = [page](const QString& text) { return new QLabel(text, page); };
    g->addWidget(label(QStringLiteral("电话号码")), 0, 0);
    g->addWidget(phone_, 0, 1);
    g->addWidget(byPhone, 0, 2);
    g->addWidget(label(QStringLiteral("客户姓名")), 0, 3);
    g->addWidget(name_, 0, 4);
    g->addWidget(byName, 0, 5);
    g->addWidget(label(QStringLiteral("客户编号")), 1, 0);
    g->addWidget(id_, 1, 1);
    g->addWidget(label(QStringLiteral("手工编码")), 1, 3);
    g->addWidget(code_, 1, 4);
    g->addWidget(byCode, 1, 5);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(newCustomer_);
    kindRow->addWidget(oldCustomer_);
    kindRow->addWidget(kindHelp);
    kindRow->addStretch();
    g->addLayout(kindRow, 2, 1, 1, 2);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(saveOnly_);
    saveRow->addWidget(saveOnlyHelp_);
    saveRow->addStretch();
    g->addLayout(saveRow, 2, 4, 1, 2);
    g->addWidget(label(QStringLiteral("客户类型")), 3, 0);
    g->addWidget(type_, 3, 1, 1, 2);
    g->addWidget(label(QStringLiteral("客户单位")), 3, 3);
    g->addWidget(company_, 3, 4, 1, 2);
    g->addWidget(label(QStringLiteral("一级区域")), 4, 0);
    g->addWidget(district_, 4, 1, 1, 2);
    g->addWidget(label(QStringLiteral("二级区域")), 4, 3);
    g->addWidget(subDistrict_, 4, 4, 1, 2);
    g->addWidget(label(QStringLiteral("联系地址")), 5, 0);
    g->addWidget(address_, 5, 1, 1, 5);
    g->addWidget(label(QStringLiteral("客户备注")), 6, 0);
    g->addWidget(remark_, 6, 1, 1, 5);
    g->addWidget(label(QStringLiteral("选择库房")), 7, 0);
    g->addWidget(warehouse_, 7, 1, 1, 2);
    g->addWidget(label(QStringLiteral("收款方式")), 7, 3);
    g->addWidget(payment_, 7, 4, 1, 2);
    auto* booking = new QHBoxLayout;
    booking->addWidget(booked_);
    booking->addWidget(bookingDate_);
    booking->addWidget(bookingTime_);
    booking->addStretch();
    g->addLayout(booking, 8, 0, 1, 6);
    // Names run longer than telephone numbers.
    g->setColumnStretch(1, 2);
    g->setColumnStretch(4, 3);
    // The empty row 9 takes the spare height, keeping the fields at the top of the page.
    g->setRowStretch(9, 1);
    return page;
}

QWidget* Txiaoshou::buildStatusPanel()
{
    auto* box = new QGroupBox(QStringLiteral("客户情况"), this);
    owedBuckets_ = display(QStringLiteral("该用户欠桶数"), box);
    dispenser_ = display(QStringLiteral("是否租借了饮水机"), box);
    lastOrder_ = display(QStringLiteral("上次订水时间"), box);
    iou_ = display(QStringLiteral("签单情况"), box);
    cleaningDays_ = display(QStringLiteral("饮水机清洗频率"), box);
    lastCleaning_ = display(QStringLiteral("上次清洗饮水机"), box);
    nextCleaning_ = display(QStringLiteral("预计下次清洗饮水机"), box);
    lastProduct_ = display(QStringLiteral("上次订购产品"), box);
    prepayment_ = display(QStringLiteral("预付款剩余"), box);
    deposit_ = display(QStringLiteral("交纳押金"), box);

    // These buttons run whatever the registry holds under the given name; updateActionButtons
    // enables them by their object names.
    bucketsDetail_ = makeButton(QStringLiteral("查看详细"), [this] { runCustomerAction(QStringLiteral("欠桶查看详细")); }, box);
    bucketsDetail_->setObjectName(QStringLiteral("欠桶查看详细"));
    dispenserDetail_ =
        makeButton(QStringLiteral("查看详细"), [this] { runCustomerAction(QStringLiteral("饮水机查看详细")); }, box);
    dispenserDetail_->setObjectName(QStringLiteral("饮水机查看详细"));
    iouDetail_ = makeButton(QStringLiteral("查看详细"), [this] { runCustomerAction(QStringLiteral("签单查看详细")); }, box);
    iouDetail_->setObjectName(QStringLiteral("签单查看详细"));
    auto* repeat = makeButton(QStringLiteral("自动成为本次订水信息"), [this] { addLastProduct(); }, box);
    ticketSale_ = makeButton(QStringLiteral("水票销售"), [this] { runCustomerAction(QStringLiteral("水票销售")); }, box);

    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(3);
    int row = 0;
    // Each call places a caption, a value and an optional neighbour on the next row. The captured
    // row counts up across calls, and the repeat button takes a row of its own between them.
    auto add = [&](const QString& caption, QLineEdit* value, QWidget* beside = nullptr) {
        g->addWidget(new QLabel(caption, box), row, 0);
        g->addWidget(value, row, 1);
        if (beside)
            g->addWidget(beside, row, 2);
        ++row;
    };
    add(QStringLiteral("该用户欠桶数"), owedBuckets_, bucketsDetail_);
    add(QStringLiteral("是否租借了饮水机"), dispenser_, dispenserDetail_);
    add(QStringLiteral("上次订水时间"), lastOrder_);
    add(QStringLiteral("签单情况"), iou_, iouDetail_);
    add(QStringLiteral("饮水机清洗频率"), cleaningDays_, new QLabel(QStringLiteral("天"), box));
    add(QStringLiteral("上次清洗饮水机"), lastCleaning_);
    add(QStringLiteral("预计下次清洗饮水机"), nextCleaning_);
    add(QStringLiteral("上次订购产品"), lastProduct_);
    g->addWidget(repeat, row++, 1, 1, 2);
    add(QStringLiteral("预付款剩余"), prepayment_, new QLabel(QStringLiteral("元"), box));
    add(QStringLiteral("交纳押金"), deposit_, ticketSale_);
    g->setColumnStretch(1, 1);
    return box;
}

QWidget* Txiaoshou::buildTicketPage()
{
    auto* page = new QWidget;
    tickets_ = new DataGrid(page);
    tickets_->setObjectName(QStringLiteral("该客户剩余水票"));
    tickets_->setColumns({QStringLiteral("产品名称"), QStringLiteral("还剩数量")});
    tickets_->setFooterText(QStringLiteral("产品名称"), QStringLiteral("数量合计："));
    tickets_->setFooterSum(QStringLiteral("还剩数量"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(tickets_);
    return page;
}

QWidget* Txiaoshou::buildTotalsPage()
{
    auto* page = new QWidget;
    totalUnits_ = display(QStringLiteral("购物总数量"), page);
    totalOrders_ = display(QStringLiteral("总购物次数"), page);
    totalAmount_ = display(QStringLiteral("总购物金额"), page);
    auto* g = new QGridLayout(page);
    g->addWidget(new QLabel(QStringLiteral("购物总数量"), page), 0, 0);
    g->addWidget(totalUnits_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("总购物次数"), page), 1, 0);
    g->addWidget(totalOrders_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("总购物金额"), page), 2, 0);
    g->addWidget(totalAmount_, 2, 1);
    g->setRowStretch(3, 1);
    return page;
}

QWidget* Txiaoshou::buildProducts()
{
    auto* box = new QGroupBox(QStringLiteral("待选商品"), this);
    products_ = new DataGrid(box);
    products_->setObjectName(QStringLiteral("待选商品"));
    products_->setColumns({QStringLiteral("产品名称"), QStringLiteral("单价")});
    connect(products_, &DataGrid::rowDoubleClicked, this, &Txiaoshou::addProduct);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(products_);
    return box;
}

QWidget* Txiaoshou::buildBasket()
{
    auto* box = new QGroupBox(QStringLiteral("已选商品"), this);
    // The shared grid only shows rows; the basket is typed into cell by cell
    // and holds a handful of lines, so a plain table serves it.
    basketView_ = new QTableWidget(0, int(basketColumns().size()), box);
    basketView_->setObjectName(QStringLiteral("已选商品"));
    basketView_->setHorizontalHeaderLabels(basketColumns());
    basketView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    basketView_->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets a digit typed on a selected cell start editing it; showBasket makes the
    // product column read-only.
    basketView_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    basketView_->verticalHeader()->setVisible(false);
    basketView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Space ending an edit moves focus to the delivery worker, or to the self-collect box when the
    // worker box is hidden.
    basketView_->setItemDelegate(new SpaceEndsEdit([this] {
        (worker_->isHidden() ? static_cast<QWidget*>(collect_) : worker_)->setFocus();
    }, basketView_));
    // itemChanged also fires when code sets texts; showBasket blocks the table's signals, so only
    // typed edits arrive here.
    connect(basketView_, &QTableWidget::itemChanged, this, &Txiaoshou::basketEdited);
    auto* remove = makeButton(QStringLiteral("删除所选产品数据(&D)"), [this] { removeLine(); }, box);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(basketView_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(remove);
    layout->addLayout(row);
    return box;
}

OrderEntry Txiaoshou::entry() const
{
    return OrderEntry(appDb(), LoginValues::current());
}

// Sets what the next reload shows. reload takes preloadId_ once, and the phone stays in its field,
// where the manual form logs the call with it.
void Txiaoshou::prepare(qint64 customerId, const QString& phone)
{
    preloadId_ = customerId;
    phone_->setText(phone);
    customerId_ = 0;
    id_->setText(kNoId);
    tickets_->closeData();
}

// Starts a fresh order, and the order of steps matters. The previous customer and status are
// wiped, and a basket with a new key replaces the old one. Choice lists are refilled, keeping
// current texts where present. Only then is a preloaded customer shown, so the refills cannot
// overwrite its values.
void Txiaoshou::reload()
{
    const QDateTime now = clock::now();
    bookingDate_->setDate(now.date());
    bookingTime_->setTime(now.time());
    becomeNewCustomer();
    // Both are cleared, so closeOrder for this opening starts from no result.
    result_.clear();
    documentNumber_.clear();
    // emplace destroys any previous basket object before building the new one.
    basket_.emplace(appDb(), OrderBasket::newKey());
    deliveryRemark_->clear();
    // A new opening shows nothing of the customer before.
    clearStatus();
    payment_->setCurrentText(QStringLiteral("现金"));

    OrderEntry e = entry();
    setChoices(worker_, e.workers(), OrderEntry::kNoWorker);
    name_->clear();
    nameSuggestions_->setStringList({});
    name_->setEditText(QString());
    const QStringList warehouses = e.warehouses();
    // The first warehouse is chosen, or an empty text when the list is empty, since
    // QStringList::value gives an empty string out of range.
    setChoices(warehouse_, warehouses, warehouses.value(0));
    {
        // One refill of the sub-districts, not one per district added.
        const QSignalBlocker block(district_);
        setChoices(district_, e.districts(), district_->currentText());
    }
    // The single refill of sub-districts happens here, once the blocked district list is in place.
    fillSubDistricts();
    collect_->setChecked(false);

    basket_->clear();
    showBasket();
    products_->load(e.products());
    setChoices(type_, e.customerTypes(), type_->currentText());

    // The automatic window's call row is written by whoever answered the
    // call, once the caller has been looked up.
    if (kind_ == Kind::Manual) {
        callRow_ = 0;
        // A call is logged only when a phone number came in with prepare; otherwise callRow_ stays
        // 0, which closeOrder treats as no call. Name and id are still blank and 无 here, as a
        // preloaded customer is shown only below.
        if (!phone_->text().isEmpty())
            callRow_ = e.logCall(phone_->text(), now, name_->currentText(), id_->text(), address_->text());
    } else if (kind_ == Kind::Automatic) {
        // The automatic form marks its caller as an old customer before any lookup.
        oldCustomer_->setChecked(true);
    }

    booked_->setChecked(false);
    // The rate is reset here; only a loaded customer sets it again, or adding a product through
    // the pointer passed to OrderEntry.
    rate_ = Money();

    // std::exchange reads and zeroes the preload in one step, so a later reload without prepare
    // starts with no customer.
    const qint64 preload = std::exchange(preloadId_, 0);
    if (preload != 0) {
        if (const std::optional<CustomerView> c = e.load(preload))
            showLoaded(*c);
    }
    updateActionButtons();
    pages_->setCurrentIndex(0);
    phone_->setFocus();
}

void Txiaoshou::showCustomer(qint64 customerId)
{
    // A load that finds no customer leaves the form as it is.
    runAction(this, [&] {
        if (const std::optional<CustomerView> c = entry().load(customerId))
            showLoaded(*c);
    });
    // The pick came from another window, so the order is brought back in front.
    raise();
    activateWindow();
}

void Txiaoshou::becomeNewCustomer()
{
    newCustomer_->setChecked(true);
    // customerId_ 0 is what draft() hands on for a new customer.
    customerId_ = 0;
    id_->setText(kNoId);
    tickets_->closeData();
    // Saving a customer alone is offered only to a new customer; showLoaded hides both buttons
    // again.
    saveOnly_->setVisible(true);
    saveOnlyHelp_->setVisible(true);
}

void Txiaoshou::showLoaded(const CustomerView& c)
{
    showChoice(type_, c.text(QStringLiteral("客户类型")));
    // The district first: choosing it refills the sub-districts.
    showChoice(district_, c.text(QStringLiteral("客户地区")));
    code_->setText(c.text(QStringLiteral("手工编码")));
    name_->setEditText(c.text(QStringLiteral("客户姓名")));
    company_->setText(c.text(QStringLiteral("客户单位")));
    showChoice(subDistrict_, c.text(QStringLiteral("小区域")));
    address_->setText(c.text(QStringLiteral("联系地址")));
    remark_->setText(c.text(QStringLiteral("备用1")));
    // The id set here is what draft(), the basket additions and the customer actions all use.
    customerId_ = c.id;
    id_->setText(QString::number(c.id));
    phone_->setText(c.text(QStringLiteral("联系电话")));
    lastOrder_->setText(c.text(QStringLiteral("最后订水时间")));
    cleaningDays_->setText(c.text(QStringLiteral("洗机频率")));
    lastCleaning_->setText(c.text(QStringLiteral("最后洗机时间")));
    nextCleaning_->setText(c.text(QStringLiteral("下次洗机时间")));
    rate_ = c.commissionRate;
    totalUnits_->setText(c.text(QStringLiteral("订水总数量")));
    totalOrders_->setText(c.text(QStringLiteral("订水总次数")));
    totalAmount_->setText(c.text(QStringLiteral("订水总金额")));
    prepayment_->setText(c.prepayment.toDisplayString());
    oldCustomer_->setChecked(true);
    saveOnly_->setVisible(false);
    saveOnlyHelp_->setVisible(false);

    // An order being corrected keeps the way it is paid unless the
    // operator changes it.
    if (kind_ != Kind::Edit)
        payment_->setCurrentText(c.paymentMethod);
    owedBuckets_->setText(QString::number(c.owedBuckets));
    // Any nonzero count, negative included, turns the box red and offers its details.
    setWarning(owedBuckets_, c.owedBuckets != 0);
    bucketsDetail_->setVisible(c.owedBuckets != 0);
    dispenser_->setText(c.dispenser);
    // Any dispenser text other than 无 means one is lent, so its details are offered.
    dispenserDetail_->setVisible(c.dispenser != kNoId);
    iou_->setText(c.iou);
    // The IOU state is text, and anything but "0" is treated as a warning.
    setWarning(iou_, c.iou != QStringLiteral("0"));
    iouDetail_->setVisible(c.iou != QStringLiteral("0"));
    deposit_->setText(c.deposit.toDisplayString());
    lastProduct_->setText(c.lastProduct);
    tickets_->load(c.tickets);
}

// Blanks every status value and hides the detail buttons; the ticket grid and customer fields are
// left to becomeNewCustomer and clearInputs.
void Txiaoshou::clearStatus()
{
    for (QLineEdit* e : {owedBuckets_, dispenser_, lastOrder_, iou_, cleaningDays_, lastCleaning_, nextCleaning_,
                         lastProduct_, prepayment_, deposit_, totalUnits_, totalOrders_, totalAmount_})
        e->clear();
    setWarning(owedBuckets_, false);
    setWarning(iou_, false);
    for (QPushButton* b : {bucketsDetail_, dispenserDetail_, iouDetail_})
        b->setVisible(false);
}

void Txiaoshou::setWarning(QLineEdit* value, bool warn)
{
    // Only the Base colour changes, so the box keeps its other palette colours.
    QPalette p = value->palette();
    p.setColor(QPalette::Base, warn ? kWarning : QColor(Qt::white));
    value->setPalette(p);
}

QString Txiaoshou::typedIn(CustomerField field) const
{
    // For the editable name box, currentText is what is typed.
    return field == CustomerField::Telephone ? phone_->text()
         : field == CustomerField::Name      ? name_->currentText()
                                             : code_->text();
}

void Txiaoshou::search(CustomerField field)
{
    const QString typed = typedIn(field);
    // An empty field opens the customer list unfiltered on that field, rather than searching for
    // nothing.
    if (typed.isEmpty()) {
        pickCustomer(field, typed);
        return;
    }
    CustomerSearch found;
    // A failed search returns with the form unchanged.
    if (!runAction(this, [&] { found = entry().search(field, typed); }))
        return;
    switch (found.found) {
    case CustomerSearch::Found::One:
        showLoaded(found.customer);
        break;
    case CustomerSearch::Found::Nothing:
        // A name that matched nobody leaves no other customer's details
        // behind on a new customer's order.
        if (field == CustomerField::Name) {
            type_->setCurrentIndex(-1);
            district_->setCurrentIndex(-1);
            company_->clear();
            address_->clear();
            remark_->clear();
        }
        becomeNewCustomer();
        // The edit form shows its own message that the customer is taken as new; the other kinds
        // show the search's message.
        Messages::instance().information(this, kind_ == Kind::Edit ? kEditNotFound : found.message);
        break;
    case CustomerSearch::Found::Several:
        Messages::instance().information(this, found.message);
        // Several matches open the list narrowed by what was typed; the chosen customer comes back
        // through the picker.
        pickCustomer(field, typed);
        break;
    }
}

void Txiaoshou::pickCustomer(CustomerField field, const QString& typed)
{
    // The list starts from what was typed; the other of name and code is
    // left out so that it does not narrow the choice.
    CustomerFilter preset;
    if (field == CustomerField::Telephone)
        preset.phone = typed;
    else if (field == CustomerField::Name)
        preset.name = typed;
    else
        preset.code = typed;
    Tkehu_list::pick(pickMode(), this, preset);
}

void Txiaoshou::suggestNames()
{
    // The text is read when the timer fires, not when typing started.
    const QString typed = name_->currentText();
    QStringList names;
    runAction(this, [&] { names = entry().nameSuggestions(typed); });
    nameSuggestions_->setStringList(names);
    // The popup opens only when there is something to offer and focus is still in the name field,
    // so a late answer does not pull focus elsewhere.
    if (!names.isEmpty() && name_->lineEdit()->hasFocus())
        name_->completer()->complete();
}

void Txiaoshou::nameChosen(const QString& name)
{
    runAction(this, [&] {
        OrderEntry e = entry();
        // A refused check makes the customer new, and the edit form swaps the check's message for
        // its own.
        const Outcome o = e.checkChosenName(name);
        if (!o) {
            becomeNewCustomer();
            return kind_ == Kind::Edit ? Outcome::refused(kEditNotFound) : o;
        }
        // When the check passes but no customer has exactly this name, the form keeps what it
        // shows.
        if (const std::optional<CustomerView> c = e.byExactName(name))
            showLoaded(*c);
        return o;
    });
}

void Txiaoshou::fillSubDistricts()
{
    // One empty choice heads the list; with no district it is the only choice offered.
    QStringList choices{QString()};
    if (!district_->currentText().isEmpty())
        runAction(this, [&] { choices = entry().subDistricts(district_->currentText()); });
    setChoices(subDistrict_, choices, QString());
}

void Txiaoshou::addProduct(int row)
{
    // There is no basket before the first reload, and a negative row names no product.
    if (!basket_ || row < 0)
        return;
    const QString product = products_->text(row, QStringLiteral("产品名称"));
    runAction(this, [&] {
        // rate_ is passed by address so the addition can set the commission rate used for later
        // lines and for the draft.
        const Outcome o = entry().addProduct(*basket_, product, customerId_, type_->currentText(), payment_->currentText(),
                                             &rate_);
        // The table is re-read inside the action, so it matches the basket even when the outcome
        // is a refusal.
        showBasket();
        return o;
    });
}

void Txiaoshou::addLastProduct()
{
    if (!basket_)
        return;
    // The edit form passes the last product to the basket's numberFirstLine instead of adding a
    // line, and does not re-read the table here.
    if (kind_ == Kind::Edit) {
        runAction(this, [&] { basket_->numberFirstLine(lastProduct_->text()); });
        return;
    }
    runAction(this, [&] {
        const Outcome o = entry().addLastProduct(*basket_, lastProduct_->text(), customerId_, type_->currentText(),
                                                 payment_->currentText(), &rate_);
        showBasket();
        return o;
    });
}

void Txiaoshou::showBasket()
{
    Rows rows;
    // With no basket the table is emptied; a failed read returns and leaves the table as it was.
    if (basket_ && !runAction(this, [&] { rows = basket_->rows(); }))
        return;
    const QSignalBlocker block(basketView_);
    const int before = basketView_->rowCount();
    basketView_->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < int(basketColumns().size()); ++c) {
            // An edit re-reads the basket while the table still holds the
            // item that was typed into: the items stay, their texts change.
            QTableWidgetItem* item = basketView_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                // Only the product cell is locked; the four numeric cells stay editable.
                if (c == 0)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                basketView_->setItem(r, c, item);
            }
            item->setText(rows.text(r, basketColumns().at(c)));
            if (c == 0)
                item->setData(kLineRole, rows.value(r, QStringLiteral("行号")));
        }
    }
    // A line just added becomes the current one, ready for its quantity.
    if (rows.size() > before)
        basketView_->setCurrentCell(rows.size() - 1, 1);
}

void Txiaoshou::basketEdited(QTableWidgetItem* item)
{
    if (!basket_ || !item)
        return;
    const QTableWidgetItem* first = basketView_->item(item->row(), 0);
    if (!first)
        return;
    // Every cell's line number comes from the product cell of its row.
    const int line = first->data(kLineRole).toInt();
    const QString field = basketColumns().value(item->column());
    const QString text = item->text();
    runAction(this, [&] {
        OrderBasket& b = *basket_;
        // Only a quantity change carries pricing rules: the payment method, the login's commission
        // method, and rate_.
        if (field == QStringLiteral("数量"))
            return b.setQuantity(line, text,
                                 PricingRules{payment_->currentText(), LoginValues::current().commissionMethod, rate_});
        if (field == QStringLiteral("销售单价"))
            return b.setUnitPrice(line, text);
        if (field == QStringLiteral("总金额"))
            return b.setAmount(line, text);
        if (field == QStringLiteral("提成"))
            return b.setCommission(line, text);
        // Any other column, such as the locked product, changes nothing.
        return Outcome::done();
    });
    // What the basket holds now, a refused text put back included.
    showBasket();
}

void Txiaoshou::removeLine()
{
    const int row = basketView_->currentRow();
    // With no current row, or no product item in it, there is nothing to remove.
    if (!basket_ || row < 0 || !basketView_->item(row, 0))
        return;
    const int line = basketView_->item(row, 0)->data(kLineRole).toInt();
    runAction(this, [&] { basket_->remove(line); });
    showBasket();
}

void Txiaoshou::collectToggled(bool on)
{
    // Collected at the station: nobody delivers.
    if (on)
        worker_->setCurrentIndex(-1);
    worker_->setVisible(!on);
    workerLabel_->setVisible(!on);
}

void Txiaoshou::updateActionButtons()
{
    // A button with no action registered under its object name stays disabled. reload calls this,
    // so actions registered later take effect at the next opening.
    for (QPushButton* b : {bucketsDetail_, dispenserDetail_, iouDetail_, ticketSale_})
        b->setEnabled(actions().count(b->objectName()) != 0);
}

void Txiaoshou::runCustomerAction(const QString& button)
{
    // Ticket sales need a customer with an id; the detail buttons run even with id 0.
    if (button == QStringLiteral("水票销售") && customerId_ == 0) {
        Messages::instance().information(this, QStringLiteral("请先选择一个客户"));
        return;
    }
    const auto it = actions().find(button);
    if (it == actions().end())
        return;
    // The action is copied out of the registry before it runs, so changes to the registry
    // meanwhile do not affect this run.
    const CustomerAction action = it->second;
    runAction(this, [&] { action(customerId_, name_->currentText(), this); });
    // Tickets sold there are tickets the customer has now.
    if (button == QStringLiteral("水票销售"))
        runAction(this, [this] { tickets_->load(CustomerList(appDb()).remainingTickets(customerId_)); });
}

void Txiaoshou::focusBasket()
{
    basketView_->setFocus();
    // Only when the table has lines and none is current does the cursor go to the first line's
    // quantity.
    if (basketView_->rowCount() > 0 && basketView_->currentRow() < 0)
        basketView_->setCurrentCell(0, 1);
}

// Gathers the whole form for confirming, saving a customer alone and building the SMS text. The
// worker text is taken even when self-collect hid the box; collectToggled has then left it empty.
OrderDraft Txiaoshou::draft() const
{
    OrderDraft d;
    d.basketKey = basket_ ? basket_->key() : QString();
    d.customerId = customerId_;
    d.phone = phone_->text();
    d.name = name_->currentText();
    d.code = code_->text();
    d.customerType = type_->currentText();
    d.company = company_->text();
    d.district = district_->currentText();
    d.subDistrict = subDistrict_->currentText();
    d.address = address_->text();
    d.remark = remark_->text();
    d.warehouse = warehouse_->currentText();
    d.paymentMethod = payment_->currentText();
    d.worker = worker_->currentText();
    d.customerCollects = collect_->isChecked();
    d.smsToWorker = sms_->isChecked();
    d.deliveryRemark = deliveryRemark_->text();
    d.booked = booked_->isChecked();
    d.bookingDate = bookingDate_->date();
    d.bookingTime = bookingTime_->time();
    d.commissionRate = rate_;
    d.recordingFile = recordingFile_;
    d.bookingNotice = kind_ == Kind::Manual;
    d.callRow = callRow_;
    return d;
}

void Txiaoshou::confirmOrder()
{
    if (!basket_)
        return;
    Confirmation c;
    const Outcome o = runAction(this, [&] {
        c = confirmDraft(draft());
        return c.outcome;
    });
    // An empty name goes in as a blank, and the form says what went in.
    if (!c.name.isEmpty() && c.name != name_->currentText())
        name_->setEditText(c.name);
    // On refusal the form stays open with the basket as it was.
    if (!o)
        return;
    // The id reported back also covers a customer the confirmation added. result_ and the document
    // number are left for closeOrder, which done runs on accept.
    customerId_ = c.customerId;
    id_->setText(QString::number(c.customerId));
    result_ = kOrdered;
    documentNumber_ = c.documentNumber;
    accept();
}

void Txiaoshou::saveCustomerOnly()
{
    qint64 id = 0;
    // The caller is on the line: the automatic form neither insists on the
    // number nor stops to say it saved.
    const bool manual = kind_ == Kind::Manual;
    // The manual form keeps the default rules; the other kinds pass both flags as false.
    const NewCustomerRules rules = manual ? NewCustomerRules{} : NewCustomerRules{false, false};
    const Outcome o = runAction(this, [&] { return entry().saveNewCustomer(draft(), rules, &id); });
    if (!o)
        return;
    customerId_ = id;
    id_->setText(QString::number(id));
    oldCustomer_->setChecked(true);
    if (manual)
        Messages::instance().information(this, o.message);
    // Accepting ends the form as an order would, but result_ stays empty, so the call is not
    // marked as ordered.
    accept();
}

void Txiaoshou::showSms()
{
    if (!basket_)
        return;
    QString text;
    if (!runAction(this, [&] { text = entry().smsText(draft(), basket_->lines()); }))
        return;
    // The text is copied to the clipboard and also shown to the operator.
    QApplication::clipboard()->setText(text);
    Messages::instance().information(this, text);
}

// Both accept and reject end in done, so each way out closes the basket and the call before the
// dialog ends.
void Txiaoshou::done(int r)
{
    closeOrder();
    clearInputs();
    Form::done(r);
}

void Txiaoshou::closeOrder()
{
    // The basket goes and the call is marked together, or neither.
    runAction(this, [this] {
        // One database write clears the basket and closes the call. An automatic call is closed
        // with whether it ordered, its document and its recording; a manual one is marked only
        // when it ordered.
        appDb().write([this] {
            if (basket_)
                basket_->clear();
            // Without a logged call, only the basket is cleared.
            if (callRow_ == 0)
                return;
            if (kind_ == Kind::Automatic)
                entry().closeCall(callRow_, result_ == kOrdered, documentNumber_, recordingFile_);
            else if (result_ == kOrdered)
                entry().markCallOrdered(callRow_);
        });
    });
    // Zeroed whatever the write did, so a second closing marks no call.
    callRow_ = 0;
    // Re-reading the emptied basket clears the table.
    showBasket();
}

void Txiaoshou::clearInputs()
{
    // The payment method, warehouse and booking are left for reload to reset.
    for (QComboBox* box : {type_, district_, subDistrict_, worker_})
        box->setCurrentIndex(-1);
    name_->setEditText(QString());
    for (QLineEdit* e : {code_, company_, address_, remark_, phone_, cleaningDays_, lastOrder_, lastProduct_, prepayment_})
        e->clear();
}

bool Txiaoshou::eventFilter(QObject* watched, QEvent* event)
{
    // Space in the basket outside an edit skips to delivery, as Space inside an edit does through
    // SpaceEndsEdit.
    if (watched == basketView_) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            (worker_->isHidden() ? static_cast<QWidget*>(collect_) : worker_)->setFocus();
            return true;
        }
        return Form::eventFilter(watched, event);
    }
    if (!isEnter(event))
        return Form::eventFilter(watched, event);

    QWidget* next = nullptr;
    if (watched == phone_) {
        // Enter in a search field searches by it and then moves focus on, even when the search
        // opened the customer list.
        search(CustomerField::Telephone);
        next = name_;
    } else if (watched == name_ || watched == name_->lineEdit()) {
        search(CustomerField::Name);
        next = code_;
    } else if (watched == code_) {
        search(CustomerField::Code);
        next = type_;
    } else if (watched == confirm_) {
        confirm_->click();
        return true;
    } else if (watched == payment_) {
        focusBasket();
        return true;
    } else if (watched == worker_) {
        next = collect_;
    } else if (watched == collect_) {
        next = confirm_;
    } else if (watched == deliveryRemark_) {
        // The delivery remark leads back to the warehouse box.
        next = warehouse_;
    } else {
        // For example, Enter in company_, index 1, moves to district_. payment_ is handled above,
        // so the chain is never left from its last entry here.
        const QList<QWidget*> chain{type_, company_, district_, subDistrict_, address_, remark_, warehouse_, payment_};
        const auto i = chain.indexOf(static_cast<QWidget*>(watched));
        if (i >= 0 && i + 1 < chain.size())
            next = chain.at(i + 1);
    }
    // Widgets outside every step keep Enter's usual handling.
    if (!next)
        return Form::eventFilter(watched, event);
    next->setFocus();
    return true;
}

} // namespace ts
