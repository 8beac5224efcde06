/*
 * Records a dispenser cleaning for a customer chosen from the customer list. 选择客户 opens Tkehu_list
 * in mode 饮水机清洗. The chosen row comes back through fillCustomer, which fills the read-only
 * customer block and sets customerId_. reload refills the worker choices and sets the date to
 * today. 确定 builds a DispenserCleaning entry from the cleaning fields and records it under the
 * operator's name, reporting the outcome's message on success.
 */
#include "customers/Uyinshuiji_qingxi.h"

#include "customers/Ukehu_list.h"
#include "customers/dispenser_cleaning.h"
#include "prepaid/ticket_desk.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// The customer block: label, 客户资料 column. Shown only: the customer's own
// records are changed where they are kept, not from a cleaning.
struct Shown {
    const char* label;
    const char* column;
};
// fillCustomer finds each box by its label, so a label here must stay unique; 一级区域 reads column
// 客户地区 and 客户备注 reads 备用1.
const Shown kShown[] = {{"电话号码", "联系电话"}, {"客户姓名", "客户姓名"}, {"手工编码", "手工编码"},
                        {"客户单位", "客户单位"}, {"客户类型", "客户类型"}, {"一级区域", "客户地区"},
                        {"二级区域", "小区域"},   {"联系地址", "联系地址"}, {"客户备注", "备用1"},
                        {"最后订水", "最后订水时间"}};

} // namespace

TFyinshuiji_qingxi::TFyinshuiji_qingxi(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFyinshuiji_qingxi"));
    setWindowTitle(str("饮水机清洗"));
    auto* customer = new QGroupBox(str("客户信息"), this);
    auto* block = new QGridLayout(customer);
    int i = 0;
    for (const Shown& s : kShown) {
        // Two fields per row: field i goes to row i/2, its label in column (i%2)*2 and its box
        // right after; field i=3 lands in row 1, columns 2 and 3.
        block->addWidget(new QLabel(str(s.label), customer), i / 2, (i % 2) * 2);
        block->addWidget(makeReadOnlyLineEdit(str(s.label), customer), i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // After the ten fields i is 10, so the button sits at row 6, column 3, one row below the last
    // field row 4.
    block->addWidget(makeButton(str("选择客户"), [this] { Tkehu_list::pick(str("饮水机清洗"), this); }, customer), i / 2 + 1, 3);

    count_ = makeLineEdit(str("清洗台数"), this);
    fee_ = makeLineEdit(str("收取费用"), this);
    worker_ = makeComboBox(str("送水员"), this);
    commission_ = makeLineEdit(str("提成"), this);
    day_ = makeDateEdit(str("清洗时间"), this);
    auto* cleaning = new QGroupBox(str("清洗信息"), this);
    auto* form = new QGridLayout(cleaning);
    int row = 0;
    // Casting the first pair's widget makes the list's element type std::pair<const char*,
    // QWidget*>, so line edits, the combo box and the date edit share one list.
    for (const auto& [label, w] : {std::pair{"清洗台数", static_cast<QWidget*>(count_)}, {"收取费用", fee_},
                                   {"送水员", worker_}, {"提成", commission_}, {"清洗时间", day_}}) {
        form->addWidget(new QLabel(str(label), cleaning), row, 0);
        form->addWidget(w, row, 1);
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("确定"), [this] { record(); }, this));
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(customer);
    layout->addWidget(cleaning);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(640, 520);
}

void TFyinshuiji_qingxi::reload()
{
    runAction(this, [this] {
        // 暂不指定 always comes first, ahead of the employees TicketDesk lists.
        QStringList workers{str("暂不指定")};
        workers << TicketDesk(appDb()).employees();
        setChoices(worker_, workers, worker_->currentText());
    });
    day_->setDate(clock::today());
}

void TFyinshuiji_qingxi::fillCustomer(const QVariantMap& row)
{
    // customerId_ stays 0 until a customer is picked.
    customerId_ = row.value(QStringLiteral("id")).toLongLong();
    for (const Shown& s : kShown)
        if (auto* box = findChild<QLineEdit*>(str(s.label)))
            box->setText(row.value(str(s.column)).toString());
}

void TFyinshuiji_qingxi::record()
{
    const LoginValues& login = LoginValues::current();
    // The fields go over as the texts typed; record receives them unconverted.
    const DispenserCleaning::Entry e{customerId_, count_->text(), fee_->text(), worker_->currentText(), commission_->text(),
                                     day_->date()};
    const Outcome o = runAction(this, [&] { return DispenserCleaning(appDb(), login.operatorName).record(e); });
    // On failure every entry stays as typed, for correction.
    if (!o)
        return;
    // After a record the cleaning fields are emptied and no worker is selected, while the customer
    // and date stay, so the next cleaning can follow.
    for (QLineEdit* box : {count_, fee_, commission_})
        box->clear();
    worker_->setCurrentIndex(-1);
    Messages::instance().information(this, o.message);
}

} // namespace ts
