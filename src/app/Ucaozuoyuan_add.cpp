/*
 * A dialog for adding an operator or changing an existing one's name and password. The list window
 * calls editNew or editOperator before showing it. id_ is 0 for a new operator and holds the
 * record id otherwise, and save uses it to choose between Operators::add and Operators::change. A
 * failed outcome returns early and leaves the dialog open with the typed values; only success
 * reaches accept.
 */
#include "app/Ucaozuoyuan_add.h"

#include "session/app_context.h"
#include "session/login_values.h"
#include "session/operators.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

Tcaozuoyuan_add::Tcaozuoyuan_add(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tcaozuoyuan_add"));
    setWindowTitle(QStringLiteral("操作员添加"));
    name_ = makeLineEdit(QStringLiteral("用户"));
    password_ = makeLineEdit(QStringLiteral("密码"));
    password_->setEchoMode(QLineEdit::Password);
    repeat_ = makeLineEdit(QStringLiteral("重复密码"));
    repeat_->setEchoMode(QLineEdit::Password);
    ok_ = makeButton(QStringLiteral("确定"));
    // ok_ is built apart from buttonRow because save is connected to it and it is the default
    // button. It is then placed at index 1 of the row buttonRow returns.
    ok_->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用    户"), name_);
    form->addRow(QStringLiteral("密    码"), password_);
    form->addRow(QStringLiteral("重复密码"), repeat_);
    QBoxLayout* buttons = buttonRow({{QStringLiteral("取消"), [this] { reject(); }}});
    buttons->insertWidget(1, ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &Tcaozuoyuan_add::save);
}

void Tcaozuoyuan_add::editNew()
{
    // Clears the hints an earlier editOperator call set on this same object, so a new operator is
    // not shown the "leave empty" placeholders.
    id_ = 0;
    name_->clear();
    password_->clear();
    repeat_->clear();
    password_->setPlaceholderText(QString());
    repeat_->setPlaceholderText(QString());
}

void Tcaozuoyuan_add::editOperator(qint64 id, const QString& name)
{
    id_ = id;
    name_->setText(name);
    // Only a hash is stored, so there is nothing to show: empty keeps it.
    password_->clear();
    repeat_->clear();
    password_->setPlaceholderText(QStringLiteral("不修改请留空"));
    repeat_->setPlaceholderText(QStringLiteral("不修改请留空"));
}

void Tcaozuoyuan_add::save()
{
    const Outcome r = runAction(this, [&] {
        Operators ops(appDb());
        // Both password fields go through untouched, so comparing them happens inside Operators.
        if (id_ == 0)
            return ops.add(name_->text(), password_->text(), repeat_->text());
        // The logged-in operator's name is passed by address, next to the edited record's id and
        // fields.
        return ops.change(id_, name_->text(), password_->text(), repeat_->text(),
                          &LoginValues::current().operatorName);
    });
    if (!r)
        return;
    // An empty message means there is nothing to report, and the dialog closes silently.
    if (!r.message.isEmpty())
        Messages::instance().information(this, r.message);
    accept();
}

} // namespace ts
