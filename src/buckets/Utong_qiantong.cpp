/*
 * Lists loans of buckets a customer still owes, filtered by date range and/or customer id, and
 * turns the selected loan into a rental once a deposit is paid. search builds a
 * bucket_queries::LoanFilter from the criteria and loads bucket_queries::openLoans into the grid.
 * showRow then copies the selected row's name, owed count and product into the read-only fields of
 * the 欠转租借操作 box. convert asks for confirmation and passes the selected loan id and the typed
 * deposit to BucketDesk::convertLoan. On success it clears the deposit and repeats the search.
 */
#include "buckets/Utong_qiantong.h"

#include "buckets/Ulist_window.h"
#include "buckets/bucket_desk.h"
#include "buckets/bucket_queries.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/data_grid.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {
// Decodes a UTF-8 literal; the labels and the column keys read back in showRow all pass through
// it.
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

Ttong_qiantong::Ttong_qiantong(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Ttong_qiantong"));
    setWindowTitle(str("欠桶查询和交纳押金"));
    byDate_ = makeCheckBox(str("时间从"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    list_window::today(from_, to_);
    byCustomer_ = makeCheckBox(str("客户编号"), this);
    customer_ = makeLineEdit(str("客户编号"), this);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(byDate_);
    criteria->addWidget(from_);
    criteria->addWidget(new QLabel(str("至"), this));
    criteria->addWidget(to_);
    criteria->addWidget(byCustomer_);
    criteria->addWidget(customer_);
    criteria->addStretch();
    criteria->addWidget(makeButton(str("查找"), [this] { runAction(this, [this] { search(); }); }, this));

    grid_ = list_window::listGrid(this, "欠桶",
                                  list_window::fields({"单据编号", "客户编号", "客户姓名", "联系地址", "联系电话", "产品名称",
                                                       "未还数量", "客户地区", "时间"}),
                                  list_window::fields({"未还数量"}));
    // Keeps the box's fields on the row that convert will act on, since convert reads the grid's
    // current row.
    connect(grid_, &DataGrid::currentRowChanged, this, [this] { showRow(); });

    auto* box = new QGroupBox(str("欠转租借操作"), this);
    box->setObjectName(str("欠转租借操作"));
    name_ = makeReadOnlyLineEdit(str("客户姓名"), box);
    // What becomes the rental: the buckets the customer still has.
    count_ = makeReadOnlyLineEdit(str("桶数"), box);
    product_ = makeReadOnlyLineEdit(str("产品名称"), box);
    deposit_ = makeLineEdit(str("收取押金"), box);
    deposit_->setValidator(moneyValidator(deposit_));
    auto* row = new QHBoxLayout(box);
    for (const auto& [label, w] : {std::pair{"客户姓名", name_}, {"桶数", count_}, {"产品名称", product_}, {"收取押金", deposit_}}) {
        row->addWidget(new QLabel(str(label), box));
        row->addWidget(w);
    }
    // Unlike 查找, this button calls convert unwrapped: convert shows its question first and wraps
    // only the desk call and the search in runAction.
    row->addWidget(makeButton(str("收取押金"), [this] { convert(); }, box));

    auto* extra = new QHBoxLayout;
    extra->addWidget(box);
    list_window::lay(this, criteria, grid_, extra, this);
    resize(1000, 560);
}

// Only the customer criterion is reset; the date tick and both dates keep their values, and the
// grid stays empty until 查找 is pressed.
void Ttong_qiantong::startAfresh()
{
    byCustomer_->setChecked(false);
    grid_->closeData();
    showRow();
}

void Ttong_qiantong::showCustomer(qint64 customerId)
{
    // The date criterion is dropped so that dates do not narrow the customer's loans.
    byDate_->setChecked(false);
    byCustomer_->setChecked(true);
    customer_->setText(QString::number(customerId));
    runAction(this, [this] { search(); });
}

void Ttong_qiantong::search()
{
    bucket_queries::LoanFilter f;
    f.byDate = byDate_->isChecked();
    f.period = {from_->date(), to_->date()};
    f.byCustomer = byCustomer_->isChecked();
    // Read even when unticked; blank or non-numeric text gives 0, and " 1024 " gives 1024 after
    // trimming.
    f.customerId = customer_->text().trimmed().toLongLong();
    grid_->load(appDb(), bucket_queries::openLoans(f));
    showRow();
}

void Ttong_qiantong::showRow()
{
    const QVariantMap row = grid_->currentValues();
    name_->setText(row.value(str("客户姓名")).toString());
    count_->setText(row.value(str("未还数量")).toString());
    product_->setText(row.value(str("产品名称")).toString());
}

void Ttong_qiantong::convert()
{
    Messages& messages = Messages::instance();
    if (!messages.question(this, list_window::caption(), BucketDesk::convertQuestion()))
        return;
    // The loan id is read after the question is answered, from whichever row is current then.
    const qint64 loan = grid_->value(grid_->currentRow(), QStringLiteral("id")).toLongLong();
    const Outcome o = runAction(this, [&] {
        return BucketDesk(appDb(), LoginValues::current().operatorName).convertLoan(loan, deposit_->text());
    });
    // On a false outcome the typed deposit and the list stay as they were.
    if (!o)
        return;
    deposit_->clear();
    runAction(this, [this] { search(); });
    // Only a non-empty message from convertLoan is shown.
    if (!o.message.isEmpty())
        messages.information(this, o.message);
}

} // namespace ts
