/*
 * Runs the login dialog: it takes a user name, a password and the caller-ID hardware choice, which
 * is either a serial box (port and type) or a USB recorder (model and channel count). The user
 * list is read from the database when the dialog is built, and the stored hardware choice is shown
 * each time the dialog appears. 登陆 passes the user, password and hardware to Login::login, and
 * loggedIn is emitted only when that succeeds. The serial and USB check boxes exclude each other:
 * checking one unchecks the other, and each toggle handler shows or hides its own row of detail
 * widgets.
 */
#include "app/Ulogin.h"

#include "session/app_context.h"
#include "session/login_values.h"
#include "session/session_schema.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ts {

namespace {

// The items are added in the given order to an empty box, so the first one becomes current until
// showHardware picks a stored value.
QComboBox* combo(const QString& name, const QStringList& items)
{
    QComboBox* c = makeComboBox(name);
    c->addItems(items);
    return c;
}

QLabel* label(const QString& text)
{
    auto* l = new QLabel(text);
    // The label gets a "标签" suffix because the combo box beside it is named with the same text
    // (串口, 类型 …), and object names should tell the two apart.
    l->setObjectName(text + QStringLiteral("标签"));
    return l;
}

} // namespace

Tlogin::Tlogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tlogin"));
    const LoginValues& lv = LoginValues::current();
    // Only the default brand gets the 登陆 spelling in the title; any other company short name gets
    // 登录.
    setWindowTitle(lv.companyShortName == QStringLiteral("澄源") ? QStringLiteral("用户登陆")
                                                                 : QStringLiteral("用户登录"));

    user_ = makeComboBox(QStringLiteral("用户名"), nullptr, true);
    password_ = makeLineEdit(QStringLiteral("密码"));
    password_->setEchoMode(QLineEdit::Password);
    auto* hint = new QLabel(QStringLiteral("初始用户：admin　初始密码：%1").arg(kInitialAdminPassword));
    hint->setObjectName(QStringLiteral("提示"));

    serial_ = makeCheckBox(QStringLiteral("串口来电"));
    QStringList ports;
    // The ports are the texts "1" to "20". showHardware selects a stored port by matching this
    // text.
    for (int i = 1; i <= 20; ++i)
        ports << QString::number(i);
    portLabel_ = label(QStringLiteral("串口"));
    port_ = combo(QStringLiteral("串口"), ports);
    typeLabel_ = label(QStringLiteral("类型"));
    boxType_ = combo(QStringLiteral("类型"), {QStringLiteral("MODEM"), QStringLiteral("一路"), QStringLiteral("二路"),
                                              QStringLiteral("四路")});

    usb_ = makeCheckBox(QStringLiteral("USB来电录音"));
    modelLabel_ = label(QStringLiteral("型号"));
    model_ = combo(QStringLiteral("型号"), {QStringLiteral("H型"), QStringLiteral("Q型"), QStringLiteral("H型无录音")});
    channelsLabel_ = label(QStringLiteral("路数"));
    channels_ = combo(QStringLiteral("路数"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"),
                                               QStringLiteral("8"), QStringLiteral("16")});

    loginButton_ = makeButton(QStringLiteral("登陆"));
    loginButton_->setDefault(true);
    // Enter anywhere in the window, the password above all, means 登陆.
    quitButton_ = makeButton(QStringLiteral("退出"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名"), user_);
    form->addRow(QStringLiteral("密码"), password_);
    form->addRow(QString(), hint);

    auto* hwBox = new QGroupBox(QStringLiteral("来电设备"));
    auto* grid = new QGridLayout(hwBox);
    grid->addWidget(serial_, 0, 0);
    grid->addWidget(portLabel_, 0, 1);
    grid->addWidget(port_, 0, 2);
    grid->addWidget(typeLabel_, 0, 3);
    grid->addWidget(boxType_, 0, 4);
    grid->addWidget(usb_, 1, 0);
    grid->addWidget(modelLabel_, 1, 1);
    grid->addWidget(model_, 1, 2);
    grid->addWidget(channelsLabel_, 1, 3);
    grid->addWidget(channels_, 1, 4);
    grid->setColumnStretch(5, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(loginButton_);
    buttons->addWidget(quitButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hwBox);
    layout->addLayout(buttons);

    connect(serial_, &QCheckBox::toggled, this, &Tlogin::serialToggled);
    connect(usb_, &QCheckBox::toggled, this, &Tlogin::usbToggled);
    connect(loginButton_, &QPushButton::clicked, this, &Tlogin::logIn);
    connect(quitButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing a user from the list moves straight on to the password.
    connect(user_, &QComboBox::activated, this, [this] { password_->setFocus(); });

    runAction(this, [this] { user_->addItems(Login(appDb()).userNames()); });
    user_->setCurrentText(QStringLiteral("admin"));
    // Starts from a default HardwareChoice. showEvent replaces it with the stored choice once the
    // dialog is shown.
    showHardware({});
}

void Tlogin::serialToggled(bool on)
{
    // Cast to QWidget* so that all four pointers share one initializer_list type.
    for (QWidget* w : {static_cast<QWidget*>(portLabel_), static_cast<QWidget*>(port_),
                       static_cast<QWidget*>(typeLabel_), static_cast<QWidget*>(boxType_)})
        w->setVisible(on);
    // Unchecking the other box fires its toggled signal, so its handler hides its row as well.
    if (on)
        usb_->setChecked(false);
}

void Tlogin::usbToggled(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(modelLabel_), static_cast<QWidget*>(model_),
                       static_cast<QWidget*>(channelsLabel_), static_cast<QWidget*>(channels_)})
        w->setVisible(on);
    if (on)
        serial_->setChecked(false);
}

void Tlogin::showHardware(const HardwareChoice& hw)
{
    serial_->setChecked(hw.serial);
    // setChecked emits toggled only when the state changes, so the handler is called directly to
    // set visibility even when the box was already in that state.
    serialToggled(hw.serial);
    // The port and type are applied only for a serial choice. Otherwise the combo boxes keep what
    // they showed.
    if (hw.serial) {
        port_->setCurrentText(hw.port);
        boxType_->setCurrentText(hw.boxType);
    }
    // Serial is applied first. If both flags are stored true, checking USB here unchecks serial
    // through usbToggled, so USB wins.
    usb_->setChecked(hw.usbRecording);
    usbToggled(hw.usbRecording);
    if (hw.usbRecording) {
        model_->setCurrentText(hw.model);
        channels_->setCurrentText(hw.channels);
    }
}

HardwareChoice Tlogin::hardware() const
{
    // Every field is read whether or not its box is checked, so the port and type are passed on
    // even when serial is off.
    HardwareChoice hw;
    hw.serial = serial_->isChecked();
    hw.port = port_->currentText();
    hw.boxType = boxType_->currentText();
    hw.usbRecording = usb_->isChecked();
    hw.model = model_->currentText();
    hw.channels = channels_->currentText();
    return hw;
}

void Tlogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runAction(this, [this] { showHardware(Login(appDb()).storedHardware()); });
    // The warning appears only for a screen exactly 800 pixels wide.
    if (const QScreen* s = screen(); s && s->geometry().width() == 800)
        Messages::instance().information(
            this, QStringLiteral("本软件推荐在1024*768或者更高分辨率下运行，否则可能会出现显示问题"));
    password_->setFocus();
}

void Tlogin::logIn()
{
    // Disabled while the login runs, then enabled again whatever the result.
    loginButton_->setEnabled(false);
    const LoginInput input{user_->currentText(), password_->text(), hardware()};
    const Outcome r = runAction(this, [&] { return Login(appDb()).login(input, programDir(), LoginValues::current()); });
    loginButton_->setEnabled(true);
    // On failure the dialog stays open for another try.
    if (!r)
        return;
    // The dialog is neither accepted nor closed here. Whoever handles loggedIn decides what
    // happens next.
    setWindowTitle(QStringLiteral("成功创建主窗体"));
    emit loggedIn();
}

} // namespace ts
