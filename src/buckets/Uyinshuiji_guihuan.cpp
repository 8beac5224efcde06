#include "buckets/Uyinshuiji_guihuan.h"

#include "buckets/dispenser_desk.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/money.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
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

QString caption()
{
    return LoginValues::current().companyShortName + QStringLiteral("rivodaz");
}

// A grid of a list window, its footer sums and "合计" under the first column.
DataGrid* listGrid(QWidget* parent, const char* name, const QStringList& columns, const QStringList& sums)
{
    auto* grid = new DataGrid(parent);
    grid->setObjectName(str(name));
    grid->setColumns(columns);
    grid->setFooterText(columns.first(), str("合计"));
    for (const QString& s : sums)
        grid->setFooterSum(s);
    grid->setSortable(true);
    return grid;
}

QStringList fields(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << str(n);
    return out;
}

// The window's frame: criteria above, the grid, the buttons below.
void lay(QWidget* form, QLayout* criteria, DataGrid* grid, QLayout* extra, QDialog* closer)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(str("退出"), [closer] { closer->reject(); }, form));
    auto* layout = new QVBoxLayout(form);
    layout->addLayout(criteria);
    layout->addWidget(grid, 1);
    if (extra)
        layout->addLayout(extra);
    layout->addLayout(buttons);
}

void today(QDateEdit* from, QDateEdit* to)
{
    from->setDate(clock::today());
    to->setDate(clock::today());
}

} // namespace

// ---- 饮水机归还 --------------------------------------------------------------

Tyinshuiji_guihuan::Tyinshuiji_guihuan(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tyinshuiji_guihuan"));
    setWindowTitle(str("饮水机归还"));
    byDate_ = makeCheckBox(str("租借时间"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    from_->setDate(clock::today().addDays(-365));
    to_->setDate(clock::today());
    byName_ = makeCheckBox(str("客户姓名"), this);
    name_ = makeLineEdit(str("客户姓名"), this);
    byCustomer_ = makeCheckBox(str("客户编号"), this);
    customer_ = makeLineEdit(str("客户编号"), this);
    auto* criteria = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{byDate_, from_, to_, byName_, name_, byCustomer_, customer_})
        criteria->addWidget(w);
    criteria->addStretch();
    criteria->addWidget(makeButton(str("查询已租借出的饮水机"), [this] { runAction(this, [this] { search(); }); }, this));

    grid_ = listGrid(this, "已租借出的饮水机",
                     fields({"品牌", "数量", "未还数量", "客户姓名", "联系电话", "联系地址", "租金", "日期", "押金", "租借人员", "备注"}),
                     fields({"数量", "未还数量"}));
    connect(grid_, &DataGrid::currentRowChanged, this, [this] { showRow(); });

    out_ = makeReadOnlyLineEdit(str("未还数量"), this);
    rent_ = makeReadOnlyLineEdit(str("收取租金"), this);
    refund_ = makeReadOnlyLineEdit(str("返还押金"), this);
    count_ = makeLineEdit(str("本次归还数量"), this);
    // What the typed count of dispensers carries of the deposit.
    connect(count_, &QLineEdit::textChanged, this, [this] { showRow(); });
    warehouse_ = makeComboBox(str("放入库房"), this);
    auto* inputs = new QHBoxLayout;
    for (const auto& [label, w] : {std::pair{"未还数量", static_cast<QWidget*>(out_)}, {"本次归还数量", count_},
                                   {"收取租金", rent_}, {"返还押金", refund_}, {"放入库房", warehouse_}}) {
        inputs->addWidget(new QLabel(str(label), this));
        inputs->addWidget(w);
    }
    inputs->addStretch();
    inputs->addWidget(makeButton(str("归还"), [this] { giveBack(); }, this));
    lay(this, criteria, grid_, inputs, this);
    resize(1000, 560);
}

void Tyinshuiji_guihuan::reload()
{
    runAction(this, [this] {
        setChoices(warehouse_, DispenserDesk(appDb(), {}).warehouses(), warehouse_->currentText());
        if (warehouse_->currentIndex() < 0 && warehouse_->count() > 0)
            warehouse_->setCurrentIndex(0);
    });
}

void Tyinshuiji_guihuan::showCustomer(qint64 customerId)
{
    byDate_->setChecked(false);
    byName_->setChecked(false);
    byCustomer_->setChecked(true);
    customer_->setText(QString::number(customerId));
    runAction(this, [this] { search(); });
}

void Tyinshuiji_guihuan::search()
{
    bucket_queries::DispenserLoanFilter f;
    f.byDate = byDate_->isChecked();
    f.period = {from_->date(), to_->date()};
    f.byName = byName_->isChecked();
    f.name = name_->text();
    f.byCustomer = byCustomer_->isChecked();
    f.customerId = customer_->text().trimmed().toLongLong();
    grid_->load(appDb(), bucket_queries::openDispenserLoans(f));
    showRow();
}

void Tyinshuiji_guihuan::showRow()
{
    const QVariantMap row = grid_->currentValues();
    if (row.isEmpty()) {
        for (QLineEdit* e : {out_, rent_, refund_})
            e->clear();
        return;
    }
    const int out = row.value(str("未还数量")).toInt();
    out_->setText(QString::number(out));
    bool whole = false;
    const int n = count_->text().trimmed().toInt(&whole);
    const Money share = whole && n > 0 && n <= out
                            ? DispenserDesk::depositShare(Money::fromVariant(row.value(str("押金"))), row.value(str("数量")).toInt(), out, n)
                            : Money();
    rent_->setText(share.toDisplayString());
    refund_->setText(share.toDisplayString());
}

void Tyinshuiji_guihuan::giveBack()
{
    const QVariantMap row = grid_->currentValues();
    const qint64 loan = row.value(QStringLiteral("id")).toLongLong();
    const Outcome check = DispenserDesk::checkReturn(loan, out_->text().toInt(), count_->text(), warehouse_->currentText());
    if (!check) {
        Messages::instance().information(this, check.message);
        return;
    }
    if (!Messages::instance().question(this, caption(), DispenserDesk::returnQuestion()))
        return;
    const Outcome o = runAction(this, [&] {
        return DispenserDesk(appDb(), LoginValues::current().operatorName).giveBack(loan, count_->text(), warehouse_->currentText());
    });
    if (!o)
        return;
    count_->clear();
    runAction(this, [this] { search(); });
    Messages::instance().information(this, o.message);
}

// ---- 饮水机租借流水帐查询 ----------------------------------------------------

TFyinshuiji_zujie_liushuizhang::TFyinshuiji_zujie_liushuizhang(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFyinshuiji_zujie_liushuizhang"));
    setWindowTitle(str("饮水机租借流水帐查询"));
    byCustomer_ = makeCheckBox(str("客户编号"), this);
    customer_ = makeLineEdit(str("客户编号"), this);
    byDate_ = makeCheckBox(str("时间段"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    today(from_, to_);
    auto* criteria = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{byCustomer_, customer_, byDate_, from_, to_})
        criteria->addWidget(w);
    criteria->addStretch();
    criteria->addWidget(makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this));

    grid_ = listGrid(this, "饮水机租借明细表",
                     fields({"客户姓名", "品牌", "数量", "联系电话", "联系地址", "租金", "日期", "押金", "租借人员", "备注", "客户编号"}),
                     fields({"数量", "租金", "押金"}));

    // The dispensers of a deleted loan go back into the warehouse the
    // operator names; until then the button stands in its place.
    removal_ = new QWidget(this);
    warehouse_ = makeComboBox(str("放入库房"), removal_);
    auto* removal = new QHBoxLayout(removal_);
    removal->setContentsMargins(0, 0, 0, 0);
    removal->addWidget(new QLabel(str("放入库房"), removal_));
    removal->addWidget(warehouse_);
    removal->addWidget(makeButton(str("确定"), [this] { removeCurrent(); }, removal_));
    removal->addWidget(makeButton(str("取消"), [this] { removal_->hide(); }, removal_));
    removal_->hide();
    auto* extra = new QHBoxLayout;
    extra->addWidget(makeButton(str("删除记录"), [this] { askWarehouse(); }, this));
    extra->addWidget(removal_);
    extra->addStretch();
    lay(this, criteria, grid_, extra, this);
    resize(1000, 560);
}

void TFyinshuiji_zujie_liushuizhang::reload()
{
    runAction(this, [this] { setChoices(warehouse_, DispenserDesk(appDb(), {}).warehouses(), QString()); });
    removal_->hide();
}

void TFyinshuiji_zujie_liushuizhang::search()
{
    bucket_queries::DispenserJournalFilter f;
    f.byCustomer = byCustomer_->isChecked();
    f.customerId = customer_->text().trimmed().toLongLong();
    f.byDate = byDate_->isChecked();
    f.period = {from_->date(), to_->date()};
    grid_->load(appDb(), bucket_queries::dispenserJournal(f));
}

void TFyinshuiji_zujie_liushuizhang::askWarehouse()
{
    if (grid_->rowCount() == 0) {
        Messages::instance().information(this, str("没有数据！！"));
        return;
    }
    if (warehouse_->count() > 0)
        warehouse_->setCurrentIndex(0);
    removal_->show();
}

void TFyinshuiji_zujie_liushuizhang::removeCurrent()
{
    const QVariantMap row = grid_->currentValues();
    if (row.isEmpty())
        return;
    const Outcome o = runAction(this, [&] {
        return DispenserDesk(appDb(), LoginValues::current().operatorName)
            .removeLoan(row.value(str("租借编号")).toString(), warehouse_->currentText());
    });
    if (!o)
        return;
    removal_->hide();
    runAction(this, [this] { search(); });
    Messages::instance().information(this, o.message);
}

// ---- 饮水机归还查询 / 饮水机清洗查询 -----------------------------------------

Tyinshuiji_guihuan_chaxun::Tyinshuiji_guihuan_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tyinshuiji_guihuan_chaxun"));
    setWindowTitle(str("饮水机归还查询"));
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    today(from_, to_);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(new QLabel(str("归还日期"), this));
    criteria->addWidget(from_);
    criteria->addWidget(new QLabel(str("到"), this));
    criteria->addWidget(to_);
    criteria->addStretch();
    criteria->addWidget(makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this));
    grid_ = listGrid(this, "饮水机归还明细表",
                     fields({"品牌", "数量", "客户姓名", "联系电话", "联系地址", "租金", "租借日期", "押金", "租借人员", "归还日期", "客户编号"}),
                     fields({"数量", "租金", "押金"}));
    lay(this, criteria, grid_, nullptr, this);
    resize(1000, 560);
}

void Tyinshuiji_guihuan_chaxun::search()
{
    grid_->load(appDb(), bucket_queries::dispenserReturns({from_->date(), to_->date()}));
}

TFyinshuiji_qingxi_chaxun::TFyinshuiji_qingxi_chaxun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFyinshuiji_qingxi_chaxun"));
    setWindowTitle(str("饮水机清洗查询"));
    byDate_ = makeCheckBox(str("清洗时间从"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    today(from_, to_);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(byDate_);
    criteria->addWidget(from_);
    criteria->addWidget(new QLabel(str("到"), this));
    criteria->addWidget(to_);
    criteria->addStretch();
    criteria->addWidget(makeButton(str("查询"), [this] { runAction(this, [this] { search(); }); }, this));
    grid_ = listGrid(this, "饮水机清洗记录表", fields({"日期", "清洗台数", "收取费用", "送水员", "提成", "客户编号", "客户名称"}),
                     fields({"清洗台数", "收取费用", "提成"}));
    lay(this, criteria, grid_, nullptr, this);
    resize(860, 520);
}

void TFyinshuiji_qingxi_chaxun::search()
{
    grid_->load(appDb(), bucket_queries::cleanings(byDate_->isChecked(), {from_->date(), to_->date()}));
}

} // namespace ts
