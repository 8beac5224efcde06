/*
 * A dialog that sets one delivery commission rate for many customers at once, either by district
 * and sub-district or by customer type. reload fills the district and type lists from
 * CustomerCommissionBatch and resets both rates to 0. Choosing a district refills the sub-district
 * list. Each group's 修改 button hands the chosen texts and the typed rate to the batch, and shows
 * the message of an outcome that succeeds.
 */
#include "orders/Uchengpi_xiugai_ticheng.h"

#include "session/app_context.h"
#include "orders/customer_commission_batch.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {

QComboBox* comboNamed(const QString& name)
{
    return makeComboBox(name);
}

// Both rate boxes start at 0, and reload sets them back to 0 each time the lists are refilled.
QLineEdit* rateInput()
{
    QLineEdit* e = makeLineEdit(QStringLiteral("送水提成"));
    e->setText(QStringLiteral("0"));
    return e;
}

// The first entry of each list stays empty: choosing nothing is how the
// operator means "every customer".
void fill(QComboBox* box, const QStringList& items)
{
    box->clear();
    box->addItem(QString());
    box->addItems(items);
}

} // namespace

TFchengpi_xiugai_ticheng::TFchengpi_xiugai_ticheng(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFchengpi_xiugai_ticheng"));
    setWindowTitle(QStringLiteral("成批修改客户提成"));

    // Builds one titled group: the given field layout above a 修改 button and a 取消 button that
    // rejects the dialog. 修改 calls the given slot through the member pointer, so the two groups
    // differ only in their fields and slot.
    auto group = [this](const QString& title, QFormLayout* fields, void (TFchengpi_xiugai_ticheng::*slot)()) {
        auto* box = new QGroupBox(title);
        box->setObjectName(title);
        QPushButton* change = makeButton(QStringLiteral("修改"), [this, slot] { (this->*slot)(); });
        QPushButton* cancel = makeButton(QStringLiteral("取消"), [this] { reject(); });
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(change);
        buttons->addWidget(cancel);
        auto* layout = new QVBoxLayout(box);
        layout->addLayout(fields);
        layout->addLayout(buttons);
        return box;
    };

    district_ = comboNamed(QStringLiteral("一级区域"));
    subDistrict_ = comboNamed(QStringLiteral("二级区域"));
    districtRate_ = rateInput();
    auto* byDistrict = new QFormLayout;
    byDistrict->addRow(QStringLiteral("一级区域"), district_);
    byDistrict->addRow(QStringLiteral("二级区域"), subDistrict_);
    byDistrict->addRow(QStringLiteral("送水提成"), districtRate_);

    type_ = comboNamed(QStringLiteral("客户类型"));
    typeRate_ = rateInput();
    auto* byType = new QFormLayout;
    byType->addRow(QStringLiteral("客户类型"), type_);
    byType->addRow(QStringLiteral("送水提成"), typeRate_);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group(QStringLiteral("按客户区域"), byDistrict, &TFchengpi_xiugai_ticheng::changeByDistrict));
    layout->addWidget(group(QStringLiteral("按客户类型"), byType, &TFchengpi_xiugai_ticheng::changeByType));

    // Only the district combo drives a refill; changing the sub-district or the type does nothing
    // until 修改 is pressed.
    connect(district_, &QComboBox::currentIndexChanged, this, &TFchengpi_xiugai_ticheng::districtChosen);
}

void TFchengpi_xiugai_ticheng::reload()
{
    CustomerCommissionBatch batch(appDb());
    // The sub-district list is emptied here because district_ is refilled under a signal blocker,
    // so districtChosen does not run to clear it.
    subDistrict_->clear();
    runAction(this, [&] {
        // The blocker stops fill's clear and re-add from firing districtChosen partway through the
        // refill.
        const QSignalBlocker block(district_);
        fill(district_, batch.districts());
        fill(type_, batch.customerTypes());
    });
    districtRate_->setText(QStringLiteral("0"));
    typeRate_->setText(QStringLiteral("0"));
}

void TFchengpi_xiugai_ticheng::districtChosen()
{
    const QString district = district_->currentText();
    // The empty first entry stands for every district, so there is no sub-district list to offer
    // under it.
    if (district.isEmpty()) {
        subDistrict_->clear();
        return;
    }
    subDistrict_->clear();
    // The list was cleared just above, so if the lookup does not complete it stays empty rather
    // than keeping the previous district's entries.
    runAction(this, [&] { fill(subDistrict_, CustomerCommissionBatch(appDb()).subDistricts(district)); });
}

void TFchengpi_xiugai_ticheng::changeByDistrict()
{
    // The texts are read when the button is clicked. An empty sub-district goes as an empty
    // string, and the rate goes as the typed text, not as a number.
    const Outcome o = runAction(this, [this] {
        return CustomerCommissionBatch(appDb())
            .byDistrict(district_->currentText(), subDistrict_->currentText(), districtRate_->text());
    });
    // Only an Outcome that tests true shows its message here.
    if (o)
        Messages::instance().information(this, o.message);
}

void TFchengpi_xiugai_ticheng::changeByType()
{
    // The same flow as by district, with only the type and its own rate box.
    const Outcome o = runAction(
        this, [this] { return CustomerCommissionBatch(appDb()).byCustomerType(type_->currentText(), typeRate_->text()); });
    if (o)
        Messages::instance().information(this, o.message);
}

} // namespace ts
