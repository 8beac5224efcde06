/*
 * Builds the data-initialisation window as two tabs: one clears the ticked groups of data, the
 * other has three buttons that each open an initial-entry form modally by its registry name. Each
 * time the window is shown, reload puts it back on the first tab with an empty code and no boxes
 * ticked. The second tab is let through only when DataInitialisation::checkCodeForEntry accepts
 * the typed code; otherwise the tabs snap back to the first. clearData checks the code, asks the
 * operator, runs the optional backup step when some group is ticked, and then runs
 * DataInitialisation through runAction.
 */
#include "app/Ushujv_chushihua.h"

#include "app/data_initialisation.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ts {

Tshujv_chushihua::Tshujv_chushihua(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tshujv_chushihua"));
    setWindowTitle(QStringLiteral("数据初始化"));

    // 一、删除数据
    auto* clearing = new QWidget;
    code_ = makeLineEdit(QStringLiteral("数据初始化密码"));
    // The code is masked as it is typed, and the field is sized to fit a ten-character sample
    // instead of taking its default width.
    code_->setEchoMode(QLineEdit::Password);
    fitWidthTo(code_, QStringLiteral("5402165402"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("数据初始化密码")));
    codeRow->addWidget(code_);
    auto* dealer = new QLabel(QStringLiteral("请咨询销售商"));
    dealer->setObjectName(QStringLiteral("请咨询销售商"));
    codeRow->addWidget(dealer);
    codeRow->addStretch();

    customers_ = makeCheckBox(QStringLiteral("客户数据"));
    products_ = makeCheckBox(QStringLiteral("商品数据"));
    orders_ = makeCheckBox(QStringLiteral("订水数据"));
    business_ = makeCheckBox(QStringLiteral("业务数据"));
    auto* groups = new QGroupBox;
    auto* groupLayout = new QGridLayout(groups);
    groupLayout->addWidget(customers_, 0, 0);
    groupLayout->addWidget(products_, 0, 1);
    groupLayout->addWidget(orders_, 1, 0);
    groupLayout->addWidget(business_, 1, 1);

    // The clear button goes in at position 1 of the row that buttonRow built around 退出, so both
    // buttons share one row.
    QPushButton* clear = makeButton(QStringLiteral("清除数据"), [this] { clearData(); });
    auto* clearingLayout = new QVBoxLayout(clearing);
    clearingLayout->addLayout(codeRow);
    clearingLayout->addWidget(groups);
    clearingLayout->addStretch();
    QBoxLayout* clearButtons = buttonRow({{QStringLiteral("退出"), [this] { reject(); }}});
    clearButtons->insertWidget(1, clear);
    clearingLayout->addLayout(clearButtons);

    // 二、初始数据录入
    auto* entry = new QWidget;
    auto* entryLayout = new QVBoxLayout(entry);
    // Each pair is a UTF-8 caption and the registry name of the form it opens. The name is copied
    // into the lambda by value, so it outlives the loop.
    for (const auto& [caption, form] : {std::pair{"空桶库存数据", "Tkongtong_chushihua"},
                                        std::pair{"本店库存数据", "Tkucun_chushihua"},
                                        std::pair{"历史签单数据", "Tqiandan_chushihua"}}) {
        const QString name = QString::fromLatin1(form);
        QPushButton* open = makeButton(QString::fromUtf8(caption), [this, name] { openModal(name, this); });
        // Twice the natural height, to make the three entry buttons stand out.
        open->setMinimumHeight(open->sizeHint().height() * 2);
        entryLayout->addWidget(open);
    }
    entryLayout->addStretch();

    pages_ = new QTabWidget;
    pages_->addTab(clearing, QStringLiteral("一、删除数据"));
    pages_->addTab(entry, QStringLiteral("二、初始数据录入"));
    // This is connected only after both tabs exist, so adding them never runs the code check.
    connect(pages_, &QTabWidget::currentChanged, this, &Tshujv_chushihua::pageChosen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    resize(460, 300);
}

void Tshujv_chushihua::reload()
{
    // Every opening asks for the code again and ticks nothing.
    const QSignalBlocker block(pages_);
    pages_->setCurrentIndex(0);
    code_->clear();
    for (QCheckBox* box : {customers_, products_, orders_, business_})
        box->setChecked(false);
}

void Tshujv_chushihua::pageChosen(int page)
{
    // Only entering the second tab is guarded; going back to the first never needs the code.
    if (page != 1)
        return;
    // The Outcome tests true when the code is accepted. Its message is the reason shown on
    // refusal.
    const Outcome code = DataInitialisation::checkCodeForEntry(code_->text());
    if (code)
        return;
    {
        // The blocker stops this forced move back from raising currentChanged again.
        const QSignalBlocker block(pages_);
        pages_->setCurrentIndex(0);
    }
    Messages::instance().information(this, code.message);
}

void Tshujv_chushihua::clearData()
{
    // The text is read once, and this same string is both checked and passed to run.
    const QString typed = code_->text();
    if (const Outcome code = DataInitialisation::checkCode(typed); !code) {
        Messages::instance().information(this, code.message);
        return;
    }
    // Answering no stops the clearing before anything is backed up or removed.
    if (!Messages::instance().question(this, LoginValues::current().companyShortName + QStringLiteral("rivodaz"),
                                       DataInitialisation::questionText()))
        return;
    DataInitialisation::Groups g;
    g.customers = customers_->isChecked();
    g.products = products_->isChecked();
    g.orders = orders_->isChecked();
    g.business = business_->isChecked();
    // The copy is taken before the first row goes, and only when some go.
    if (g.any() && backup_ && !runAction(this, backup_).ok)
        return;
    // The lambda captures typed and g by reference, which holds because runAction runs it before
    // returning. On failure the code stays in the field so it can be tried again.
    if (!runAction(this, [&] { return DataInitialisation(appDb()).run(typed, g); }).ok)
        return;
    // Clearing the code after a run means the next run needs it typed again.
    code_->clear();
    Messages::instance().information(this, DataInitialisation::doneText());
}

} // namespace ts
