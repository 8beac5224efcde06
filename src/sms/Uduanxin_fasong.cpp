/*
 * Builds the 短信发送 window, with a customer grid on the left, ">" and ">>" in the middle, and the
 * number box, message box and send-time choice on the right. Picked customers reach the number box
 * through addNumbers, which hands their 联系电话 values to sms::Desk::withNumbers to merge with what
 * the box already holds. send() packs both boxes, the 定时发送 choice and the time text into one
 * sms::Desk::Message and queues it. Only a queue that succeeds clears the boxes. reload() empties
 * the search text and lists every customer.
 */
#include "sms/Uduanxin_fasong.h"

#include "session/app_context.h"
#include "session/clock.h"
#include "sms/sms_desk.h"
#include "storage/dates.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The 查询方式 choices in combo order. search() maps index 0, 1 and 2 to Desk::Field::Code, Name and
// Address, so reordering this list needs the same change there.
const char* const kFields[] = {"手工编号", "客户姓名", "联系地址"};

} // namespace

TFduanxin_fasong::TFduanxin_fasong(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFduanxin_fasong"));
    setWindowTitle(str("短信发送"));

    // Left: the customers to pick from.
    field_ = makeComboBox(str("查询方式"), this);
    for (const char* f : kFields)
        field_->addItem(str(f));
    text_ = makeLineEdit(str("查询内容"), this);
    connect(text_, &QLineEdit::returnPressed, this, [this] { search(); });
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(field_);
    criteria->addWidget(text_, 1);
    criteria->addWidget(makeButton(str("查询"), [this] { search(); }, this));

    grid_ = new DataGrid(this);
    grid_->setObjectName(str("客户列表"));
    grid_->setColumns({str("客户类型"), str("客户地区"), str("联系电话"), str("客户姓名"), str("客户单位"),
                       str("联系地址"), str("小区域"), str("最后订水时间"), str("手工编码"), str("备用1"),
                       str("洗机频率"), str("最后洗机时间"), str("下次洗机时间"), str("订水总数量"),
                       str("订水总金额"), str("订水总次数"), str("业务员"), str("提成")});
    // Only the shown titles change, so lookups by column name, such as text(row, ...), keep using
    // 手工编码 and 备用1.
    grid_->setTitle(str("手工编码"), str("手工编号"));
    grid_->setTitle(str("备用1"), str("客户备注"));
    grid_->setSortable(true);
    // A double click adds the clicked row's 联系电话, as selecting that row and pressing ">" does.
    connect(grid_, &DataGrid::rowDoubleClicked, this, [this](int row) {
        runAction(this, [this, row] { addNumbers({grid_->text(row, str("联系电话"))}); });
    });

    auto* left = new QVBoxLayout;
    left->addLayout(criteria);
    left->addWidget(grid_, 1);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(makeButton(QStringLiteral(">"), [this] { addCurrent(); }, this));
    middle->addWidget(makeButton(QStringLiteral(">>"), [this] { addAll(); }, this));
    middle->addStretch();

    // Right: the message.
    numbers_ = new QPlainTextEdit(this);
    numbers_->setObjectName(str("手机号"));
    content_ = new QPlainTextEdit(this);
    content_->setObjectName(str("短信内容"));
    now_ = new QRadioButton(str("立即发送"), this);
    now_->setObjectName(str("立即发送"));
    later_ = new QRadioButton(str("定时发送"), this);
    later_->setObjectName(str("定时发送"));
    auto* when = new QButtonGroup(this);
    when->addButton(now_);
    when->addButton(later_);
    now_->setChecked(true);
    at_ = makeLineEdit(str("发送时间"), this);
    // The box is sized to fit a full date and time, so a typed time is not clipped. The sample
    // sets only the width.
    fitWidthTo(at_, str("2026-12-31 08:30:00"));
    at_->setVisible(false);
    connect(later_, &QRadioButton::toggled, this, [this](bool on) {
        // The time box starts from now, written the way it is read.
        if (on && at_->text().trimmed().isEmpty())
            at_->setText(dbDateTime(clock::now()));
        // Unchecking 定时发送 only hides the box. Its text stays and is still passed to send(), with
        // the later flag false.
        at_->setVisible(on);
    });
    auto* whenRow = new QHBoxLayout;
    whenRow->addWidget(now_);
    whenRow->addWidget(later_);
    whenRow->addWidget(at_);
    whenRow->addStretch();

    // No default button: Enter in the search box searches, and must not
    // send what the boxes hold as well.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("发送"), [this] { send(); }, this));
    buttons->addWidget(makeButton(str("清空"), [this] { clearBoxes(); }, this));
    buttons->addWidget(makeButton(str("关闭"), [this] { reject(); }, this));

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(str("手机号以逗号分开"), this));
    right->addWidget(numbers_, 1);
    right->addWidget(new QLabel(str("汉字不允许超过55个，英文不允许超过110个"), this));
    right->addWidget(content_, 1);
    right->addLayout(whenRow);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(middle);
    layout->addLayout(right, 2);
    resize(1000, 600);
    fitToScreen(this);
}

void TFduanxin_fasong::reload()
{
    text_->clear();
    runAction(this, [this] { grid_->load(appDb(), sms::Desk::customers()); });
}

void TFduanxin_fasong::search()
{
    const QString text = text_->text().trimmed();
    std::optional<sms::Desk::Field> field;
    // An empty search lists every customer again.
    if (!text.isEmpty()) {
        const int index = field_->currentIndex();
        // Any index past 1 searches by address, which is the third entry of kFields.
        field = index == 0 ? sms::Desk::Field::Code : index == 1 ? sms::Desk::Field::Name : sms::Desk::Field::Address;
    }
    runAction(this, [&] { grid_->load(appDb(), sms::Desk::customers(field, text)); });
}

void TFduanxin_fasong::addNumbers(const QStringList& numbers)
{
    // The desk gets the box's current text and the new numbers and returns the whole new text,
    // which replaces the box.
    numbers_->setPlainText(sms::Desk::withNumbers(numbers_->toPlainText(), numbers));
}

void TFduanxin_fasong::addCurrent()
{
    const int row = grid_->currentRow();
    // With no current row, ">" does nothing and says nothing.
    if (row < 0)
        return;
    runAction(this, [this, row] { addNumbers({grid_->text(row, str("联系电话"))}); });
}

void TFduanxin_fasong::addAll()
{
    // Every row the grid holds is added: the result of the last search or reload, not only the
    // selected rows.
    runAction(this, [this] { addNumbers(grid_->allRows().texts(str("联系电话"))); });
}

void TFduanxin_fasong::send()
{
    const sms::Desk::Message m{numbers_->toPlainText(), content_->toPlainText(), later_->isChecked(), at_->text()};
    const Outcome o = runAction(this, [&m] { return sms::Desk(appDb()).queue(m); });
    // On a failed Outcome both boxes keep their text, so the message can be corrected and sent
    // again.
    if (!o)
        return;
    Messages::instance().information(this, o.message);
    // Only the number and message boxes are emptied. The search, the grid and the send-time choice
    // stay as they were.
    clearBoxes();
}

void TFduanxin_fasong::clearBoxes()
{
    numbers_->clear();
    content_->clear();
}

} // namespace ts
