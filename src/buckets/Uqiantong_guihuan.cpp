/*
 * Lists the loans whose buckets are still owed, filtered by a date period, a customer's manual
 * code or both, and records buckets coming back from one loan into a warehouse. The constructor
 * builds the criteria row, a grid that sums 桶数 and 未还数量, and a return box below it. Each change of
 * the grid's current row copies that loan into the read-only boxes through showRow. returnLoan
 * gathers the selected loan and the typed count, day and warehouse, has BucketDesk check them,
 * asks the operator, performs the return, then clears the inputs and searches again so the list
 * shows what is still owed.
 */
#include "buckets/Uqiantong_guihuan.h"

#include "buckets/Ulist_window.h"
#include "buckets/bucket_desk.h"
#include "buckets/bucket_queries.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "storage/rows.h"
#include "storage/typed_input.h"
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
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ts {

namespace {
// Reads each literal as UTF-8, so the Chinese labels and field names reach Qt as the right
// characters.
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

TFqiantong_guihuan::TFqiantong_guihuan(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("TFqiantong_guihuan"));
    setWindowTitle(str("欠桶查询及归还操作"));
    byDate_ = makeCheckBox(str("时间从"), this);
    from_ = makeDateEdit(str("开始日期"), this);
    to_ = makeDateEdit(str("结束日期"), this);
    list_window::today(from_, to_);
    byCode_ = makeCheckBox(str("手工编码"), this);
    code_ = makeLineEdit(str("手工编码"), this);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(byDate_);
    criteria->addWidget(from_);
    criteria->addWidget(new QLabel(str("至"), this));
    criteria->addWidget(to_);
    criteria->addWidget(byCode_);
    criteria->addWidget(code_);
    criteria->addStretch();
    // The button wraps search in runAction, as showToday and returnLoan do; search itself does
    // not.
    criteria->addWidget(makeButton(str("查找"), [this] { runAction(this, [this] { search(); }); }, this));

    grid_ = list_window::listGrid(this, "欠桶",
                                  list_window::fields({"单据编号", "客户编号", "客户姓名", "联系地址", "联系电话", "产品名称",
                                                       "桶数", "未还数量", "客户地区", "时间"}),
                                  list_window::fields({"桶数", "未还数量"}));
    // Only the titles of these two columns change; showRow still reads them as 桶数 and 时间.
    grid_->setTitle(str("桶数"), str("首次借桶"));
    grid_->setTitle(str("时间"), str("欠桶发生时间"));
    // Keeps the return box describing whichever loan is current.
    connect(grid_, &DataGrid::currentRowChanged, this, [this] { showRow(); });

    auto* box = new QGroupBox(str("归还操作"), this);
    box->setObjectName(str("归还操作"));
    lentAt_ = makeReadOnlyLineEdit(str("借桶时间"), box);
    // Widened to fit a full date and time, so the loan time is never cut off.
    fitWidthTo(lentAt_, QStringLiteral("2026-12-11 09:30:00"));
    name_ = makeReadOnlyLineEdit(str("客户姓名"), box);
    out_ = makeReadOnlyLineEdit(str("未还桶数"), box);
    product_ = makeReadOnlyLineEdit(str("产品名称"), box);
    phone_ = makeReadOnlyLineEdit(str("联系电话"), box);
    address_ = makeReadOnlyLineEdit(str("联系地址"), box);
    count_ = makeLineEdit(str("本次还桶"), box);
    // The validator only limits typing to 0 through typed::kMostUnits; the text itself is still
    // judged by checkLoanReturn.
    count_->setValidator(new QIntValidator(0, typed::kMostUnits, count_));
    day_ = makeDateEdit(str("还桶时间"), box);
    warehouse_ = makeComboBox(str("放入库房"), box);
    return_ = makeButton(str("归还"), [this] { returnLoan(); }, box);
    auto* form = new QGridLayout(box);
    const std::pair<const char*, QWidget*> cells[] = {
        {"借桶时间", lentAt_}, {"客户姓名", name_},   {"未还桶数", out_},    {"产品名称", product_}, {"联系电话", phone_},
        {"联系地址", address_}, {"本次还桶", count_}, {"还桶时间", day_},     {"放入库房", warehouse_},
    };
    // Five cells to a row, each a label at an even column and its box at the next odd one, so the
    // nine cells fill row 0 and columns 0 to 7 of row 1.
    int i = 0;
    for (const auto& [label, w] : cells) {
        form->addWidget(new QLabel(str(label), box), i / 5, (i % 5) * 2);
        form->addWidget(w, i / 5, (i % 5) * 2 + 1);
        ++i;
    }
    // Column 9 of row 1 is the place the nine cells leave free.
    form->addWidget(return_, 1, 9);
    // Only the box columns stretch, so the labels keep their natural width.
    for (int c : {1, 3, 5, 7, 9})
        form->setColumnStretch(c, 1);

    auto* extra = new QHBoxLayout;
    extra->addWidget(box);
    list_window::lay(this, criteria, grid_, extra, this);
    resize(1000, 580);
}

void TFqiantong_guihuan::reload()
{
    runAction(this, [this] {
        // The warehouse list is rebuilt without keeping the earlier choice, and the first
        // warehouse is then selected, so a return always starts with one chosen when any exist.
        setChoices(warehouse_, BucketDesk(appDb(), {}).warehouses(), QString());
        if (warehouse_->count() > 0)
            warehouse_->setCurrentIndex(0);
    });
    clearInputs();
}

void TFqiantong_guihuan::setReturnShown(bool shown)
{
    // Only the button is hidden; the grid and the read-only boxes still work for a query-only
    // opening.
    return_->setVisible(shown);
}

void TFqiantong_guihuan::showToday()
{
    // Code filtering is switched off so that the day's period alone decides what is listed.
    byDate_->setChecked(true);
    byCode_->setChecked(false);
    list_window::today(from_, to_);
    runAction(this, [this] { search(); });
}

void TFqiantong_guihuan::search()
{
    bucket_queries::LoanFilter f;
    f.byDate = byDate_->isChecked();
    f.period = {from_->date(), to_->date()};
    f.byCustomer = byCode_->isChecked();
    if (f.byCustomer) {
        // A code nobody has finds no loan.
        const Rows found = appDb().select(bucket_queries::customersByCode(code_->text()));
        // When the code matches several customers, only the first one's id is used; no match gives
        // id 0.
        f.customerId = found.isEmpty() ? 0 : found.value(0, QStringLiteral("id")).toLongLong();
    }
    grid_->load(appDb(), bucket_queries::openLoans(f));
    // Needed because the load changes the rows under the boxes.
    showRow();
}

void TFqiantong_guihuan::showRow()
{
    const QVariantMap row = grid_->currentValues();
    // A field missing from the row, as with no current row, reads as empty text, so the boxes are
    // cleared.
    const auto text = [&](const char* field) { return row.value(str(field)).toString(); };
    lentAt_->setText(text("时间"));
    name_->setText(text("客户姓名"));
    out_->setText(text("未还数量"));
    product_->setText(text("产品名称"));
    phone_->setText(text("联系电话"));
    address_->setText(text("联系地址"));
}

void TFqiantong_guihuan::clearInputs()
{
    count_->clear();
    // The return day starts at today after every reload and every return.
    day_->setDate(clock::today());
}

void TFqiantong_guihuan::returnLoan()
{
    BucketDesk::LoanReturn r;
    // The loan id comes from the grid's id field of the current row, which is not one of the
    // listed columns.
    r.loanId = grid_->value(grid_->currentRow(), QStringLiteral("id")).toLongLong();
    r.product = product_->text();
    // The outstanding count is the one shown in the box; empty text becomes 0.
    r.outShown = out_->text().toInt();
    r.buckets = count_->text();
    r.warehouse = warehouse_->currentText();
    r.day = day_->date();
    Messages& messages = Messages::instance();
    // A failed check shows its message and nothing is written.
    if (const Outcome check = BucketDesk::checkLoanReturn(r); !check) {
        messages.information(this, check.message);
        return;
    }
    if (!messages.question(this, list_window::caption(), BucketDesk::loanReturnQuestion()))
        return;
    const Outcome o = runAction(this, [&] { return BucketDesk(appDb(), LoginValues::current().operatorName).returnLoan(r); });
    // On failure the typed count, day and warehouse stay, so the operator can correct and retry.
    if (!o)
        return;
    clearInputs();
    runAction(this, [this] { search(); });
}

} // namespace ts
