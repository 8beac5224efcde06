/*
 * Builds a two-tab settings window: station name, telephone, service slogan and stock warning on
 * the first tab, and the custom slip, commission method and print preview on the second. reload
 * fills the controls from LoginValues and station::current. Each save button writes only its own
 * group: info and preview through station:: with the program directory, and the commission method
 * inside a database write. Each shows the returned message when the outcome holds, so the settings
 * are read once per opening and saved piece by piece.
 */
#include "app/Ushuizhan_xinxi.h"

#include "app/Uzidingyi_xiaopiao.h"
#include "orders/commission_rules.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "session/station_settings.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ts {

namespace {

QRadioButton* radio(const char* caption, QWidget* parent)
{
    auto* r = new QRadioButton(QString::fromUtf8(caption), parent);
    // The caption doubles as the object name, so a button can be found by its text.
    r->setObjectName(QString::fromUtf8(caption));
    return r;
}

// Two or three choices of one setting, side by side in their group.
QGroupBox* choiceGroup(const char* title, std::initializer_list<QRadioButton*> choices, QWidget* extra = nullptr)
{
    auto* box = new QGroupBox(QString::fromUtf8(title));
    auto* row = new QHBoxLayout(box);
    // The QButtonGroup, owned by the box, makes the choices exclusive only among themselves.
    auto* group = new QButtonGroup(box);
    for (QRadioButton* r : choices) {
        group->addButton(r);
        row->addWidget(r);
    }
    row->addStretch();
    // The extra widget sits at the far right, after the stretch.
    if (extra)
        row->addWidget(extra);
    return box;
}

} // namespace

TFshuizhan_xinxi::TFshuizhan_xinxi(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFshuizhan_xinxi"));
    setWindowTitle(QStringLiteral("系统信息设置"));

    // 基础息设置
    auto* basic = new QWidget;
    name_ = makeLineEdit(QStringLiteral("水站名称"));
    phone_ = makeLineEdit(QStringLiteral("联系电话"));
    slogan_ = makeLineEdit(QStringLiteral("服务用语"));
    // These caps bound what can be typed into each field.
    name_->setMaxLength(100);
    phone_->setMaxLength(50);
    slogan_->setMaxLength(200);
    auto* company = new QGroupBox(QStringLiteral("公司信息设置"));
    auto* fields = new QFormLayout(company);
    fields->addRow(QStringLiteral("水站名称"), name_);
    fields->addRow(QStringLiteral("联系电话"), phone_);
    fields->addRow(QStringLiteral("服务用语"), slogan_);
    warn_ = radio("提示", basic);
    noWarn_ = radio("不提示", basic);
    QPushButton* ok = makeButton(QStringLiteral("确定"), [this] { saveInfo(); }, basic);
    ok->setDefault(true);
    auto* basicLayout = new QVBoxLayout(basic);
    basicLayout->addWidget(company);
    basicLayout->addWidget(choiceGroup("库存提示功能", {warn_, noWarn_}));
    basicLayout->addStretch();
    QBoxLayout* basicButtons = buttonRow({{QStringLiteral("取消"), [this] { reject(); }}});
    // 确定 is inserted at item position 1 of the row that buttonRow built around 取消.
    basicButtons->insertWidget(1, ok);
    basicLayout->addLayout(basicButtons);

    // 提成及打印设置
    auto* other = new QWidget;
    auto* slip = new QGroupBox(QStringLiteral("自定义小票"));
    auto* slipRow = new QHBoxLayout(slip);
    slipRow->addWidget(makeButton(QStringLiteral("自定义小票"), [this] { editSlip(); }, slip));
    slipRow->addStretch();
    byProduct_ = radio("根据商品提成", other);
    byDistrict_ = radio("根据客户地区提成", other);
    byType_ = radio("根据客户类型提成", other);
    auto* commissionButtons = new QWidget;
    auto* cb = new QVBoxLayout(commissionButtons);
    cb->setContentsMargins(0, 0, 0, 0);
    cb->addWidget(makeButton(QStringLiteral("成批修改客户提成"),
                             [this] { openModal(QStringLiteral("TFchengpi_xiugai_ticheng"), this); }, commissionButtons));
    cb->addWidget(makeButton(QStringLiteral("保存提成设置"), [this] { saveCommission(); }, commissionButtons));
    auto* commission = new QGroupBox(QStringLiteral("提成设置"));
    auto* commissionLayout = new QHBoxLayout(commission);
    auto* methods = new QVBoxLayout;
    // The three commission methods share their own group, kept apart from the preview and warning
    // pairs.
    auto* methodGroup = new QButtonGroup(commission);
    for (QRadioButton* r : {byProduct_, byDistrict_, byType_}) {
        methodGroup->addButton(r);
        methods->addWidget(r);
    }
    commissionLayout->addLayout(methods);
    commissionLayout->addStretch();
    commissionLayout->addWidget(commissionButtons);
    preview_ = radio("预览后再打印", other);
    noPreview_ = radio("不预览直接打印", other);
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(slip);
    otherLayout->addWidget(commission);
    otherLayout->addWidget(choiceGroup("打印预览设置", {preview_, noPreview_},
                                       makeButton(QStringLiteral("保存设置"), [this] { savePreview(); }, other)));
    otherLayout->addStretch();

    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(basic, QStringLiteral("基础息设置"));
    tabs->addTab(other, QStringLiteral("提成及打印设置"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(520, 380);
}

void TFshuizhan_xinxi::reload()
{
    const LoginValues& login = LoginValues::current();
    const station::Info info = station::current(login);
    name_->setText(info.name);
    phone_->setText(info.phone);
    slogan_->setText(info.slogan);
    (info.stockWarning ? warn_ : noWarn_)->setChecked(true);
    // Another method checks none, so that saving asks for a choice.
    for (QRadioButton* r : {byProduct_, byDistrict_, byType_}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    // A stored method that matches none of the three leaves every button unchecked.
    if (login.commissionMethod == commission::kByProduct)
        byProduct_->setChecked(true);
    else if (login.commissionMethod == commission::kByDistrict)
        byDistrict_->setChecked(true);
    else if (login.commissionMethod == commission::kByCustomerType)
        byType_->setChecked(true);
    (login.printPreview == QStringLiteral("不预览") ? noPreview_ : preview_)->setChecked(true);
}

void TFshuizhan_xinxi::saveInfo()
{
    const Outcome o = runAction(this, [&] {
        return station::saveInfo(programDir(), {name_->text(), phone_->text(), slogan_->text(), warn_->isChecked()},
                                 LoginValues::current());
    });
    if (o)
        Messages::instance().information(this, o.message);
}

void TFshuizhan_xinxi::saveCommission()
{
    // method stays empty when no button is checked and is passed on as it is.
    QString method;
    if (byProduct_->isChecked())
        method = commission::kByProduct;
    else if (byDistrict_->isChecked())
        method = commission::kByDistrict;
    else if (byType_->isChecked())
        method = commission::kByCustomerType;
    const Outcome o = runAction(this, [&] {
        Db& db = appDb();
        // saveMethod runs inside db.write with the same Db it is given.
        return db.write([&] { return commission::saveMethod(db, LoginValues::current(), method); });
    });
    if (o)
        Messages::instance().information(this, o.message);
}

void TFshuizhan_xinxi::savePreview()
{
    const Outcome o = runAction(
        this, [&] { return station::savePrintPreview(programDir(), preview_->isChecked(), LoginValues::current()); });
    if (o)
        Messages::instance().information(this, o.message);
}

void TFshuizhan_xinxi::editSlip()
{
    // The editor lives on the stack only for this call, so execOver must finish with it before the
    // function returns.
    TFzidingyi_xiaopiao editor(this);
    execOver(&editor, this);
}

} // namespace ts
