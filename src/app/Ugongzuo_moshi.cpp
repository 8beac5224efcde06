/*
 * A dialog that sets this computer as standalone/server or as a workstation using another
 * machine's shared folder or database address. reload reads the saved mode from the program folder
 * into the radio buttons and folder field. save checks the entry, writes it with writeWorkMode,
 * and reports success or the error text. The folder field is enabled only in workstation mode,
 * kept in step by the server button's toggled signal.
 */
#include "app/Ugongzuo_moshi.h"

#include "session/app_context.h"
#include "storage/settings_files.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ts {

namespace {

// The stored mode values. reload treats anything but kWorkstation, including an empty or unknown
// value, as server mode.
const QString kServer = QStringLiteral("服务器");
const QString kWorkstation = QStringLiteral("工作站");

// The sample folder shown in server mode and before anything is saved. It is the same text as the
// example label below.
QString firstFolderText()
{
    return QStringLiteral("\\\\server\\澄源纯净水配送管理系统$");
}

} // namespace

TFgongzuo_moshi::TFgongzuo_moshi(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFgongzuo_moshi"));
    setWindowTitle(QStringLiteral("工作模式"));

    server_ = new QRadioButton(QStringLiteral("单机或服务器"));
    server_->setObjectName(QStringLiteral("单机或服务器"));
    workstation_ = new QRadioButton(QStringLiteral("工作站"));
    workstation_->setObjectName(QStringLiteral("工作站"));
    auto* mode = new QGroupBox(QStringLiteral("工作模式"));
    auto* modeRow = new QHBoxLayout(mode);
    auto* modes = new QButtonGroup(mode);
    // Both buttons join one exclusive QButtonGroup parented to the box, so checking one unchecks
    // the other.
    for (QRadioButton* r : {server_, workstation_}) {
        modes->addButton(r);
        modeRow->addWidget(r);
    }
    modeRow->addStretch();

    folder_ = makeLineEdit(QStringLiteral("服务器名和共享目录名"));
    folder_->setText(firstFolderText());
    auto* place = new QGroupBox(QStringLiteral("请输入服务器名和共享目录名"));
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->addWidget(folder_);
    auto* example = new QLabel(QStringLiteral("注意：如果服务器名是server，共享目录\n"
                                              "是澄源纯净水配送管理系统，这里就写成\n"
                                              "\\\\server\\澄源纯净水配送管理系统"));
    placeLayout->addWidget(example);

    auto* notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("注意事项"));
    notes->setReadOnly(true);
    notes->setPlainText(QStringLiteral(
        "1. 网络中只能设置一台服务器。\n"
        "2. 在服务器上把本程序所在的目录完全共享（共享名可以以$结尾，使它在网络上隐藏），"
        "不要更改这个目录的名称，也不要改动其中的文件。\n"
        "3. 其他每台电脑都选择“工作站”，并按上面示例的格式填写服务器的计算机名和共享名。\n"
        "4. 设置好以后，不要再更改服务器的网络设置。\n"
        "使用PostgreSQL数据库服务器时，在这里填写它的地址，例如 postgresql://用户@主机:端口/数据库名。\n"
        "更改在下次启动程序时生效。"));
    auto* notesBox = new QGroupBox(QStringLiteral("注意事项"));
    auto* notesLayout = new QVBoxLayout(notesBox);
    notesLayout->addWidget(notes);

    QPushButton* save = makeButton(QStringLiteral("保存"), [this] { this->save(); });
    save->setDefault(true);
    QBoxLayout* buttons = buttonRow({{QStringLiteral("取消"), [this] { reject(); }}});
    buttons->insertWidget(1, save);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mode);
    layout->addWidget(place);
    layout->addWidget(notesBox, 1);
    layout->addLayout(buttons);
    resize(480, 460);

    // Only server_ is connected. Switching to workstation unchecks server_, which fires
    // toggled(false) and enables the field.
    connect(server_, &QRadioButton::toggled, this, [this](bool on) { folder_->setEnabled(!on); });
}

void TFgongzuo_moshi::reload()
{
    const WorkMode m = readWorkMode(programDir());
    if (m.mode == kWorkstation) {
        workstation_->setChecked(true);
        folder_->setText(m.folder);
        folder_->setEnabled(true);
    } else {
        server_->setChecked(true);
        // Server mode drops any stored folder and shows the sample again.
        folder_->setText(firstFolderText());
        folder_->setEnabled(false);
    }
}

void TFgongzuo_moshi::save()
{
    const bool workstation = workstation_->isChecked();
    // Only a workstation needs a folder. In server mode the field's trimmed text is saved as it
    // stands.
    if (workstation && folder_->text().trimmed().isEmpty()) {
        Messages::instance().information(this, QStringLiteral("请输入服务器名和共享目录名！！"));
        folder_->setFocus();
        return;
    }
    WorkMode m;
    m.mode = workstation ? kWorkstation : kServer;
    m.folder = folder_->text().trimmed();
    QString error;
    if (!writeWorkMode(programDir(), m, &error)) {
        Messages::instance().error(this, QStringLiteral("工作模式没有保存：") + error);
        return;
    }
    // save leaves the dialog open after success.
    Messages::instance().information(this, QStringLiteral("更改成功！！"));
}

} // namespace ts
