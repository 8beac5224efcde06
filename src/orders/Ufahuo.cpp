/*
 * A dialog that confirms one order went out with a chosen delivery worker and then prints its
 * slip. prepare must run first: it stores the document number, clears any earlier confirmation,
 * loads the order and the worker lists through Delivery, and fills the line grid and the customer
 * boxes. Choosing a grid row shows that line's quantity, price, phone, address, time and worker.
 * confirmClick records the worker and the confirmation time, which printClick puts on the slip, so
 * 打印 is enabled only after a successful 确定. The 保存后直接关闭 box is kept both in the login values and
 * in the station settings file.
 */
#include "orders/Ufahuo.h"

#include "session/app_context.h"
#include "printing/Uprint_output.h"
#include "printing/custom_report.h"
#include "printing/slip_text.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "storage/settings_files.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

Tfahuo::Tfahuo(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tfahuo"));
    setWindowTitle(str("发货"));

    // The grid has only two columns. The other per-line fields are read from order_.lines by
    // showLine, not from the grid.
    lines_ = new QTableWidget(0, 2);
    lines_->setObjectName(str("开票信息"));
    lines_->setHorizontalHeaderLabels({str("产品名称"), str("数量")});
    lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lines_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lines_->setSelectionMode(QAbstractItemView::SingleSelection);
    lines_->horizontalHeader()->setStretchLastSection(true);
    lines_->verticalHeader()->hide();
    auto* linesBox = new QGroupBox(str("开票信息"));
    (new QVBoxLayout(linesBox))->addWidget(lines_);

    name_ = makeReadOnlyLineEdit(str("客户姓名"));
    district_ = makeReadOnlyLineEdit(str("区域"));
    quantity_ = makeReadOnlyLineEdit(str("应发数量"));
    worker_ = makeComboBox(str("配送工"));
    previous_ = makeReadOnlyLineEdit(str("以前去过的配送工"));
    customerId_ = makeReadOnlyLineEdit(str("客户编号"));
    price_ = makeReadOnlyLineEdit(str("销售单价"));
    code_ = makeReadOnlyLineEdit(str("手工编码"));
    phone_ = makeReadOnlyLineEdit(str("联系电话"));
    address_ = makeReadOnlyLineEdit(str("详细地址"));
    remark_ = makeReadOnlyLineEdit(str("发货备注"));
    company_ = makeReadOnlyLineEdit(str("客户单位"));
    orderTime_ = makeReadOnlyLineEdit(str("订水时间"));

    // The boxes are sized to sample texts, so a full timestamp and a long address show without
    // scrolling.
    fitWidthTo(orderTime_, QStringLiteral("2026-12-11 08:15:00  "));
    fitWidthTo(address_, str("北京市海淀区中关村大街二十七号院"));

    auto* left = new QFormLayout;
    left->addRow(str("客户姓名"), name_);
    left->addRow(str("区    域"), district_);
    left->addRow(str("应发数量"), quantity_);
    left->addRow(str("配送工"), worker_);
    left->addRow(str("以前去过的配送工"), previous_);
    left->addRow(str("客户编号"), customerId_);
    left->addRow(str("销售单价"), price_);
    auto* right = new QFormLayout;
    right->addRow(str("手工编码"), code_);
    right->addRow(str("联系电话"), phone_);
    right->addRow(str("详细地址"), address_);
    right->addRow(str("发货备注"), remark_);
    right->addRow(str("客户单位"), company_);
    right->addRow(str("订水时间"), orderTime_);
    auto* infoBox = new QGroupBox(str("基本信息"));
    auto* info = new QHBoxLayout(infoBox);
    info->addLayout(left);
    info->addLayout(right);

    confirm_ = makeButton(str("确定"), [this] { confirmClick(); });
    print_ = makeButton(str("打印"), [this] { printClick(); });
    QPushButton* back = makeButton(str("返回"), [this] { reject(); });
    closeAfterSave_ = makeCheckBox(str("保存后直接关闭"));
    // 确定 is the default button, so Enter confirms the delivery.
    confirm_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(closeAfterSave_);
    buttons->addStretch();
    buttons->addWidget(confirm_);
    buttons->addWidget(print_);
    buttons->addWidget(back);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(linesBox, 1);
    layout->addWidget(infoBox);
    layout->addLayout(buttons);

    // Only the new row is used, so moving between cells of one row shows the same line again.
    connect(lines_, &QTableWidget::currentCellChanged, this, [this](int row) { showLine(row); });
    // Toggling writes the setting at once. reload sets the box under a signal blocker, so loading
    // the stored value does not write it back.
    connect(closeAfterSave_, &QCheckBox::toggled, this, &Tfahuo::closeAfterSaveToggled);
}

void Tfahuo::prepare(const QString& document)
{
    document_ = document;
    // The last confirmation belongs to the previous order; clearing it keeps this order's slip
    // from carrying the earlier worker and time.
    deliveredBy_.clear();
    deliveredAt_ = {};
    Delivery delivery(appDb());
    runAction(this, [&] {
        order_ = delivery.load(document);
        setChoices(worker_, delivery.workers(), QString());
        QStringList previous;
        // Each earlier worker is followed by two spaces and the list is joined with nothing, so A
        // and B give "A  B  ".
        for (const QString& w : delivery.previousWorkers(order_.customerId))
            previous << w + QStringLiteral("  ");
        previous_->setText(previous.join(QString()));
    });
    name_->setText(order_.customerName);
    district_->setText(order_.district);
    code_->setText(order_.manualCode);
    company_->setText(order_.company);
    remark_->setText(order_.remark);
    // A customer id of 0 shows as an empty box rather than "0".
    customerId_->setText(order_.customerId ? QString::number(order_.customerId) : QString());

    // Blocking the grid while its rows are rebuilt stops currentCellChanged from calling showLine
    // on half-filled rows; showLine is called once by hand below.
    const QSignalBlocker block(lines_);
    lines_->setRowCount(order_.lines.size());
    for (int i = 0; i < order_.lines.size(); ++i) {
        lines_->setItem(i, 0, new QTableWidgetItem(order_.lines.text(i, QStringLiteral("产品名称"))));
        lines_->setItem(i, 1, new QTableWidgetItem(order_.lines.text(i, QStringLiteral("数量"))));
    }
    // With no lines nothing is selected, and showLine(-1) empties every per-line box.
    lines_->setCurrentCell(order_.lines.isEmpty() ? -1 : 0, 0);
    showLine(order_.lines.isEmpty() ? -1 : 0);
    // A freshly prepared order can be confirmed but cannot be printed until 确定 succeeds.
    confirm_->setEnabled(true);
    print_->setEnabled(false);
}

void Tfahuo::reload()
{
    const QSignalBlocker block(closeAfterSave_);
    closeAfterSave_->setChecked(LoginValues::current().closeDeliveryAfterSave == str("是"));
}

void Tfahuo::showLine(int row)
{
    auto text = [&](const char* column) {
        // Rows out of range, including -1, give empty text, so the boxes clear instead of reading
        // past the lines.
        return row >= 0 && row < order_.lines.size() ? printing::fieldText(order_.lines.value(row, str(column)))
                                                    : QString();
    };
    quantity_->setText(text("数量"));
    price_->setText(text("销售单价"));
    phone_->setText(text("电话"));
    address_->setText(text("地址"));
    orderTime_->setText(text("时间"));
    // The worker the order was taken for comes first; a name no longer on
    // the list is still shown rather than silently replaced.
    const QString worker = text("配送工");
    if (!worker.isEmpty() && worker_->findText(worker) < 0)
        worker_->addItem(worker);
    // An empty worker leaves no selection (index -1), so the combo's current text is then empty.
    worker_->setCurrentIndex(worker.isEmpty() ? -1 : worker_->findText(worker));
}

void Tfahuo::closeAfterSaveToggled(bool on)
{
    const QString value = on ? str("是") : str("否");
    // The value in memory changes even if writing the file fails, so the choice still holds for
    // this session; the write error is only shown.
    LoginValues::current().closeDeliveryAfterSave = value;
    QString error;
    if (!writeSetting(programDir(), kStationFile, str("发货确定按钮直接关闭"), valueKey(), value, &error))
        Messages::instance().error(this, error);
}

void Tfahuo::confirmClick()
{
    DeliveryConfirmation c;
    // The worker is read once, so the same name is sent to confirm and kept for the slip.
    const QString worker = worker_->currentText();
    const Outcome o = runAction(this, [&] {
        c = Delivery(appDb()).confirm(document_, worker);
        return c.outcome;
    });
    // On failure the buttons stay as they were, so 确定 can be tried again.
    if (!o.ok)
        return;
    deliveredBy_ = worker;
    // The time comes from the confirmation result, not from the local clock, and printClick passes
    // it on to the slip.
    deliveredAt_ = c.deliveredAt;
    confirm_->setEnabled(false);
    print_->setEnabled(true);
    if (closeAfterSave_->isChecked())
        accept();
}

void Tfahuo::printClick()
{
    const LoginValues& login = LoginValues::current();
    // An empty layout or POS76 builds the built-in delivery slip, and 自定义报表 fills the template
    // file that sits next to the program.
    const QString style = login.singlePrintLayout;
    printing::Printout slip;
    const bool ready = runAction(this, [&] {
        const printing::OrderNote note =
            Delivery(appDb()).slip(document_, printing::StationInfo::fromLogin(login), deliveredBy_, deliveredAt_,
                                   login.operatorName);
        if (style.isEmpty() || style == QStringLiteral("POS76")) {
            slip = printing::deliverySlip(note);
        } else if (style == str("自定义报表")) {
            printing::ReportTemplate report;
            QString error;
            if (!printing::loadReportTemplate(QDir(programDir()).filePath(str("自定义送水单.frf")), &report, &error))
                return Outcome::refused(error);
            slip = printing::customReport(report, note);
        }
        return Outcome::done();
    }).ok;
    // Any other style (the word processor's) prints nothing from here.
    if (!ready || slip.html.isEmpty())
        return;
    // With 预览 the slip is shown in a preview that is waited on until closed, instead of being sent
    // straight to the printer.
    if (login.printPreview == str("预览")) {
        printing::showPreview(this, slip, printing::PreviewWait::UntilClosed);
        return;
    }
    QPrinter printer;
    // The printer is set up from the slip before rendering. A render that returns false reports
    // that the printer cannot print.
    printing::setUpPrinter(&printer, slip);
    if (!printing::render(&printer, slip))
        Messages::instance().error(this, str("打印机无法打印！！"));
}

} // namespace ts
