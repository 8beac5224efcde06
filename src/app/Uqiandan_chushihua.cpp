/*
 * Lists the IOU lines from OpeningBalances with a per-row 可改 flag, and offers the products as the
 * pick-list of 产品名称. It writes or removes one line at a time through saveIou and removeIou, which
 * the base grid calls when a row is left, saved or deleted. A typed 客户编号 looks up the customer and
 * fills the rest of the line.
 */
#include "app/Uqiandan_chushihua.h"

#include "app/opening_balances.h"
#include "session/app_context.h"
#include "widgets/action.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const QString kDay = QStringLiteral("购物日期");
const QString kProduct = QStringLiteral("产品名称");
const QString kUnits = QStringLiteral("签单数");
const QString kPrice = QStringLiteral("销售单价");
const QString kCustomer = QStringLiteral("客户编号");
const QString kName = QStringLiteral("客户姓名");
const QString kPhone = QStringLiteral("电话");
const QString kDistrict = QStringLiteral("区域");
const QString kSubArea = QStringLiteral("小区域");
const QString kAddress = QStringLiteral("地址");

} // namespace

// Only 产品名称 is a pick-list; the two district columns show 一级区域 and 二级区域 over their fields.
Tqiandan_chushihua::Tqiandan_chushihua(QWidget* parent)
    : OpeningGridForm(QStringLiteral("Tqiandan_chushihua"), str("签单数据初始化"),
                      {{kDay, {}, false},
                       {kProduct, {}, true},
                       {kUnits, {}, false},
                       {kPrice, {}, false},
                       {kCustomer, {}, false},
                       {kName, {}, false},
                       {kPhone, {}, false},
                       {kDistrict, str("一级区域"), false},
                       {kSubArea, str("二级区域"), false},
                       {kAddress, {}, false}},
                      parent)
{
    grid()->setObjectName(str("产品销售开票"));
    note_ = new QLabel(OpeningBalances::iouNote());
    note_->setObjectName(str("提示"));
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: red;"));
    top()->addWidget(note_);
    grid()->setToolTip(OpeningBalances::iouNote());
    // The address takes what room is left; the other columns their text.
    QHeaderView* header = grid()->horizontalHeader();
    // This replaces the base form's Stretch mode for every column.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setStretchLastSection(true);
    resize(980, 520);
}

OpeningGridForm::Listed Tqiandan_chushihua::list()
{
    Listed l;
    // The key of each line is its id. Lines whose 可改 is false are listed grey and read-only.
    l.rows = OpeningBalances(appDb()).ious();
    for (int i = 0; i < l.rows.size(); ++i) {
        l.keys << l.rows.value(i, QStringLiteral("id"));
        l.editable << l.rows.value(i, str("可改")).toBool();
    }
    return l;
}

QMap<QString, QStringList> Tqiandan_chushihua::pickLists()
{
    return {{kProduct, OpeningBalances(appDb()).products()}};
}

Outcome Tqiandan_chushihua::write(int row, const QVariant& key, QVariant* saved)
{
    OpeningBalances::IouEntry e;
    e.day = text(row, kDay);
    e.product = text(row, kProduct);
    e.units = text(row, kUnits);
    e.unitPrice = text(row, kPrice);
    e.customerId = text(row, kCustomer);
    e.customerName = text(row, kName);
    e.phone = text(row, kPhone);
    e.district = text(row, kDistrict);
    e.subArea = text(row, kSubArea);
    e.address = text(row, kAddress);
    qint64 id = 0;
    // A new line is written with the payment 签单: what makes it an IOU.
    const Outcome o = OpeningBalances(appDb()).saveIou(key.isValid() ? key.toLongLong() : 0, e, &id);
    if (o)
        *saved = id;
    return o;
}

Outcome Tqiandan_chushihua::erase(const QVariant& key)
{
    return OpeningBalances(appDb()).removeIou(key.toLongLong());
}

void Tqiandan_chushihua::edited(int row, const QString& field)
{
    if (field != kCustomer)
        return;
    // A number that names no customer, or not exactly one, leaves the line
    // as it was typed.
    std::optional<OpeningBalances::Customer> c;
    // If the lookup inside runAction fails, c stays empty and the line is left as typed.
    runAction(this, [&] { c = OpeningBalances(appDb()).customer(text(row, kCustomer)); });
    if (!c)
        return;
    // Each setText goes through the grid's itemChanged, so these filled cells mark the row as
    // edited and come back here with their own field.
    setText(row, kName, c->name);
    setText(row, kDistrict, c->district);
    setText(row, kSubArea, c->subArea);
    setText(row, kAddress, c->address);
    setText(row, kPhone, c->phone);
}

} // namespace ts
