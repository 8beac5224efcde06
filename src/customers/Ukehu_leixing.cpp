/*
 * Edits the customer type table, where each type carries a commission typed through a money
 * validator. reload() first calls CustomerTypes::fillEmptyCommissions and then lists the types.
 * Adding, deleting and the batch apply to customers each go through runAction, and add and delete
 * relist the grid afterwards.
 */
#include "customers/Ukehu_leixing.h"

#include "session/app_context.h"
#include "customers/customer_setup.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace ts {

TFkehu_leixing::TFkehu_leixing(QWidget* parent)
    : Form(parent)
{
    setObjectName(QStringLiteral("TFkehu_leixing"));
    setWindowTitle(QStringLiteral("客户类型设置"));
    resize(460, 400);

    type_ = makeLineEdit(QStringLiteral("客户类型"), this);
    commission_ = makeLineEdit(QStringLiteral("提成"), this);
    // The validator limits what can be typed as a commission to money values.
    commission_->setValidator(moneyValidator(commission_));

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("客户类型列表"));
    grid_->setColumns({QStringLiteral("客户类型"), QStringLiteral("提成")});
    // Only the commission column's title changes; the type column keeps its field name as its
    // title.
    grid_->setTitle(QStringLiteral("提成"), QStringLiteral("提成（以客户提成时生效）"));

    QPushButton* add = makeButton(QStringLiteral("添加"), {}, this);
    QPushButton* remove = makeButton(QStringLiteral("删除"), {}, this);
    QPushButton* apply = makeButton(QStringLiteral("成批根据设置修改客户提成"), {}, this);
    QPushButton* close = makeButton(QStringLiteral("退出"), {}, this);
    connect(add, &QPushButton::clicked, this, &TFkehu_leixing::addType);
    connect(remove, &QPushButton::clicked, this, &TFkehu_leixing::removeType);
    connect(apply, &QPushButton::clicked, this, &TFkehu_leixing::applyToCustomers);
    // Exit rejects the dialog rather than accepting it.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* inputs = new QHBoxLayout;
    inputs->addWidget(new QLabel(QStringLiteral("客户类型"), this));
    inputs->addWidget(type_);
    inputs->addWidget(new QLabel(QStringLiteral("提成"), this));
    inputs->addWidget(commission_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, remove, apply, close})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(inputs);
    layout->addLayout(buttons);
    layout->addWidget(grid_);
}

void TFkehu_leixing::reload()
{
    // Runs before showTypes, so the grid lists the commissions as they are after filling.
    CustomerTypes(appDb()).fillEmptyCommissions();
    showTypes();
}

void TFkehu_leixing::showTypes()
{
    grid_->load(CustomerTypes(appDb()).list());
}

void TFkehu_leixing::addType()
{
    runAction(this, [this] {
        const Outcome o = CustomerTypes(appDb()).add(type_->text(), commission_->text());
        // A failed add returns its Outcome as is and leaves the typed values in the boxes; only a
        // success clears them and relists.
        if (!o)
            return o;
        type_->clear();
        commission_->clear();
        showTypes();
        return o;
    });
}

void TFkehu_leixing::removeType()
{
    const QVariantMap row = grid_->currentValues();
    // Without a current row the delete does nothing and asks nothing.
    if (row.isEmpty())
        return;
    const QString type = row.value(QStringLiteral("客户类型")).toString();
    // The question names the chosen type in brackets; declining leaves the table untouched.
    if (!Messages::instance().question(this, LoginValues::current().companyShortName + QStringLiteral("razeroz"),
                                       QStringLiteral("确实要删除[") + type + QStringLiteral("]吗？")))
        return;
    runAction(this, [&] {
        CustomerTypes(appDb()).remove(type);
        showTypes();
    });
}

void TFkehu_leixing::applyToCustomers()
{
    // Only a successful outcome's message is shown here.
    const Outcome o = runAction(this, [] { return CustomerTypes(appDb()).applyToCustomers(); });
    if (o)
        Messages::instance().information(this, o.message);
}

} // namespace ts
