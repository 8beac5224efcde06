// The customer follow-up 客户追踪 from the customer list and from the board,
// the customer ranking 客户订水情况统计 and the delivery commission report
// 配送提成查询 with its drill-down, on screen and on paper.

#include "app/Ucustomer_wiring.h"
#include "app/Umain.h"
#include "app/Umain_board.h"
#include "app/Ustatistics_wiring.h"
#include "customers/Uchaxun.h"
#include "customers/Ukehu_goumai_chaxun.h"
#include "customers/Ukehu_list.h"
#include "customers/Ukehu_zhuizong.h"
#include "orders/Uticheng_mingxi.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/pdf_reading.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace ts {
namespace {

using namespace ts::test;
using Page = CustomerHistory::Page;

// Reads a UTF-8 literal into a QString; every Chinese column name, widget name and expected text
// in these tests goes through it.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// With TONGSHUI_SCREENSHOTS=<folder> the window as the test left it.
void picture(QWidget* w, const QString& name)
{
    const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
    // When the variable is unset or empty nothing is written, so an ordinary run leaves no files;
    // the PNG is named after the form.
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void keepPdf(const QString& pdf, const QString& name)
{
    const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
    if (!folder.isEmpty()) {
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(QDir(folder).filePath(name));
        QFile::copy(pdf, QDir(folder).filePath(name));
    }
}

// Each test gets a fresh main window wired with the customer and statistics forms, a clock held at
// ten o'clock on the day of the latest order, and a temporary folder for printed and exported
// files.
class HistoryFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // A skipped or already failed base setup leaves `main_` empty; TearDown then resets a null
        // pointer, which does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        main_ = std::make_unique<Tmain>();
        // The wiring functions take the main window, so it must exist before either is called.
        wireCustomerForms(*main_);
        wireStatisticsForms(*main_);
        // The staff's wiring registers the commission detail in the program.
        FormRegistry::instance().add<Tticheng_mingxi>();
    }
    void TearDown() override
    {
        // The window and its forms go away before FormTest's own teardown runs.
        main_.reset();
        FormTest::TearDown();
    }
    // Builds 张三 with three order lines in two documents (3 + 2 + 4 = 9 units) and a rental of 2
    // buckets in the last second of the held day. It adds a return of 1 bucket at the first second
    // of the next day and a water card with 5 left, then returns the new customer id.
    qint64 customerWithHistory()
    {
        const qint64 id = addCustomer(db(), {{u("客户姓名"), u("张三")}, {u("联系电话"), u("13912345678")},
                                             {u("最后订水时间"), u("2026-12-11")}});
        const QVariant bh = id;
        // The first two lines share one document number, so the customer has 3 lines but only 2
        // orders.
        for (const auto& [doc, day, product, units] :
             {std::tuple{"202612010001", "2026-12-01", "桶装水", 3}, std::tuple{"202612010001", "2026-12-01", "矿泉水", 2},
              std::tuple{"202612110001", "2026-12-11", "桶装水", 4}})
            addOrderLine(db(), {{u("客户编号"), bh}, {u("客户姓名"), u("张三")}, {u("单据编号"), u(doc)},
                                {u("购物日期"), u(day)}, {u("产品名称"), u(product)}, {u("数量"), units}});
        // 23:59:59 on the held day and 00:00:00 on the next day sit on either side of the day
        // boundary that the rent pages are checked against.
        insertRow(db(), u("出租桶"), {{u("客户编号"), bh}, {u("客户姓名"), u("张三")}, {u("产品名称"), u("桶装水")},
                                      {u("桶数"), 2}, {u("时间"), u("2026-12-11 23:59:59")}});
        insertRow(db(), u("回收桶"), {{u("客户编号"), bh}, {u("客户姓名"), u("张三")}, {u("产品名称"), u("桶装水")},
                                      {u("桶数"), 1}, {u("回收桶时间"), u("2026-12-12 00:00:00")}});
        insertRow(db(), u("客户水卡总表"), {{u("客户编号"), bh}, {u("客户名称"), u("张三")}, {u("产品名称"), u("水卡")},
                                          {u("还剩数量"), 5}});
        return id;
    }
    // The follow-up as `open` shows it, handed to `inside`.
    void followUp(const std::function<void()>& open, const std::function<void(TFkehu_zhuizong*)>& inside)
    {
        // ASSERT_NE returns only from this lambda, so `inside` is skipped when the modal that
        // appeared is not a follow-up form.
        withModal(open, [&](QWidget* w) {
            auto* form = qobject_cast<TFkehu_zhuizong*>(w);
            ASSERT_NE(form, nullptr);
            inside(form);
        });
    }

    std::unique_ptr<Tmain> main_;
    // Holding the clock fixes what the forms take as today, which the date filter and the printed
    // date range depend on.
    HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(10, 0))};
    // Printed and exported files go here and are removed with the directory when the fixture is
    // destroyed.
    QTemporaryDir out_;
};

TEST_P(HistoryFormTest, FollowUpFromTheCustomerListShowsEveryPageAndPrintsIt)
{
    const qint64 id = customerWithHistory();
    // A second customer without orders makes the list hold more than one row, so choosing the
    // right row matters.
    addCustomer(db(), {{u("客户姓名"), u("李四")}});
    auto* list = FormRegistry::instance().get<Tkehu_list>();
    ASSERT_NE(list, nullptr);
    list->show();
    list->search();
    // The row is found by its `id` column, so the button acts on 张三 and not on whichever row
    // happens to be current.
    list->grid()->setCurrentRow(list->grid()->findRow(u("id"), id));
    auto* button = child<QPushButton>(list, u("客户追踪"));
    // A disabled button would swallow the click, and the modal would never appear.
    ASSERT_TRUE(button->isEnabled());

    followUp([&] { QTest::mouseClick(button, Qt::LeftButton); }, [&](TFkehu_zhuizong* form) {
        EXPECT_EQ(form->customer(), id);
        EXPECT_EQ(child<QLineEdit>(form, u("姓名"))->text(), u("张三"));
        EXPECT_EQ(child<QLineEdit>(form, u("联系电话"))->text(), u("13912345678"));
        // 9 is the sum of the three lines: 3 + 2 + 4.
        EXPECT_EQ(child<QLineEdit>(form, u("历史订水桶数"))->text(), u("9"));
        // Three lines in two documents.
        EXPECT_EQ(child<QLineEdit>(form, u("历史订水次数"))->text(), u("2"));
        // The orders page is the one in front when the form opens.
        EXPECT_EQ(form->pages()->currentIndex(), 0);
        EXPECT_EQ(form->grid(Page::Orders)->rowCount(), 3);
        EXPECT_EQ(form->grid(Page::Orders)->footerText(u("数量")), u("9"));
        EXPECT_EQ(form->grid(Page::OrderSummary)->rowCount(), 2);

        // Today alone: the order of the 11th; the summary stays of all time.
        child<QRadioButton>(form, u("任意时间段"))->setChecked(true);
        // With the range left at the held day, only document 202612110001 and its single line
        // remain.
        QTest::mouseClick(child<QPushButton>(form, u("查询")), Qt::LeftButton);
        EXPECT_EQ(form->grid(Page::Orders)->rowCount(), 1);
        EXPECT_EQ(form->grid(Page::OrderSummary)->footerText(u("总数量")), u("9"));

        // Another page lists itself when it comes to the front: the rental at
        // 23:59:59 counts, the return at midnight after does not.
        form->showPage(Page::RentReturns);
        EXPECT_EQ(form->grid(Page::RentTotals)->rowCount(), 1);
        EXPECT_EQ(form->grid(Page::RentReturns)->rowCount(), 0);
        form->showPage(Page::WaterCards);
        EXPECT_EQ(form->grid(Page::WaterCards)->rowCount(), 1);
        // The orders page is brought back so that the screenshot shows it.
        form->showPage(Page::Orders);
        picture(form, u("TFkehu_zhuizong"));

        const QString pdf = out_.filePath(u("follow.pdf"));
        // The print takes the filtered list: the title joins the customer name to 订水记录, the range
        // reads from the held day to itself, and only the document of that day appears.
        ASSERT_TRUE(form->printTo(Page::Orders, pdf));
        keepPdf(pdf, u("TFkehu_zhuizong.pdf"));
        const PdfInfo info = pdfInfo(pdf);
        EXPECT_EQ(info.pages, 1);
        // 297 mm is the long side of A4, so the page comes out landscape.
        EXPECT_NEAR(info.pageMm.width(), 297, 1);  // the order list is wide
        expectAll(pdfText(pdf), {u("张三订水记录"), u("2026-12-11-2026-12-11"), u("202612110001")});

        ASSERT_TRUE(form->printTo(Page::RentTotals, pdf));
        // The rent totals page prints under its own title, the customer name joined to 租桶总帐.
        expectAll(pdfText(pdf), {u("张三租桶总帐")});
    });
    // Any error message raised during the run fails the test, with all of them joined in the
    // output.
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(u("\n")).toStdString();
}

TEST_P(HistoryFormTest, FollowUpFromTheBoardTakesTheSelectedLinesCustomer)
{
    const qint64 id = customerWithHistory();
    // The board is filled from the order lines just added.
    main_->refreshBoard();
    DataGrid* board = main_->board()->grid();
    ASSERT_GT(board->rowCount(), 0);
    // The line is picked by document number; the follow-up must resolve the customer from it.
    board->setCurrentRow(board->findRow(u("单据编号"), u("202612110001")));
    followUp([&] { main_->board()->operate(u("客户追踪")); }, [&](TFkehu_zhuizong* form) {
        EXPECT_EQ(form->customer(), id);
        EXPECT_EQ(child<QLineEdit>(form, u("姓名"))->text(), u("张三"));
    });
    // The same command is also on the toolbar, and with a line current it is enabled.
    QAction* toolbar = main_->action(u("toolbar/客户追踪"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->isEnabled());
}

TEST_P(HistoryFormTest, CustomerRankingNarrowsByTheTypedNamePrintsAndExports)
{
    // Both customers start without names; the names the ranking shows come from the order lines.
    const qint64 a = addCustomer(db());
    const qint64 b = addCustomer(db());
    // b has two lines, paying 90 + 5 = 95 for 2 + 1 = 3 units, while a pays 20 for 10 units.
    for (const auto& [id, name, units, paid] :
         {std::tuple{a, "张三", 10, 20}, std::tuple{b, "50%李", 2, 90}, std::tuple{b, "50%李", 1, 5}})
        addOrderLine(db(), {{u("客户编号"), id}, {u("客户姓名"), u(name)}, {u("购物日期"), u("2026-12-11")},
                            {u("数量"), units}, {u("实付货款"), Money::yuan(paid).toVariant()}});
    QAction* entry = main_->action(u("客户订水情况统计"));
    ASSERT_TRUE(entry && entry->isEnabled());
    entry->trigger();
    auto* form = FormRegistry::instance().get<Tkehu_goumai_chaxun>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // The ranking is not modal, so the test drives it directly instead of through withModal.
    EXPECT_FALSE(form->isModal());

    QTest::mouseClick(child<QPushButton>(form, u("查询")), Qt::LeftButton);
    ASSERT_EQ(form->grid()->rowCount(), 2);
    // Ranked by what was paid (95 before 20), showing the units.
    EXPECT_EQ(form->grid()->text(0, u("客户姓名")), u("50%李"));
    EXPECT_EQ(form->grid()->text(0, u("总数量")), u("3"));
    // The `总数量` column is shown under the title 购买数量.
    EXPECT_EQ(form->grid()->title(u("总数量")), u("购买数量"));

    // The check box and the line edit share the name 按姓名 and are told apart by their type.
    child<QCheckBox>(form, u("按姓名"))->setChecked(true);
    child<QLineEdit>(form, u("按姓名"))->setText(u("0%"));
    QTest::mouseClick(child<QPushButton>(form, u("查询")), Qt::LeftButton);
    // Only 50%李 contains the typed text.
    ASSERT_EQ(form->grid()->rowCount(), 1);
    EXPECT_EQ(form->grid()->text(0, u("客户姓名")), u("50%李"));
    picture(form, u("Tkehu_goumai_chaxun"));

    const QString pdf = out_.filePath(u("ranking.pdf"));
    ASSERT_TRUE(form->printTo(pdf));
    keepPdf(pdf, u("Tkehu_goumai_chaxun.pdf"));
    EXPECT_EQ(pdfInfo(pdf).pages, 1);
    // The PDF gives 户 back as the compatibility glyph 戶: the titles are
    // looked for without it.
    expectAll(pdfText(pdf), {u("购买汇总"), u("电话"), u("购买数量"), u("50%李")});

    const QString sheet = out_.filePath(u("ranking.xlsx"));
    // Only the existence of the file is checked, not its contents.
    EXPECT_TRUE(form->exportTo(sheet));
    EXPECT_TRUE(QFile::exists(sheet));
    form->hide();
}

TEST_P(HistoryFormTest, CommissionReportLeavesOutWorkersWithoutCommissionAndOpensTheWorkersLines)
{
    // 王师傅 has a paid line (10 units, commission 5) and an unpaid line (4 units, commission 2); 李师傅
    // has one paid line of 30 units with no commission.
    for (const auto& [worker, units, commission, paid] :
         {std::tuple{"王师傅", 10, 5, true}, std::tuple{"王师傅", 4, 2, false}, std::tuple{"李师傅", 30, 0, true}})
        addOrderLine(db(), {{u("配送工"), u(worker)}, {u("购物日期"), u("2026-12-11")}, {u("数量"), units},
                            {u("提成"), Money::yuan(commission).toVariant()}, {u("交款完毕"), paid}});
    // The commission report opens as a modal from the 配送员销售情况 action.
    withModal([&] { main_->action(u("配送员销售情况"))->trigger(); }, [&](QWidget* w) {
        auto* form = qobject_cast<Tchaxun*>(w);
        ASSERT_NE(form, nullptr);
        QTest::mouseClick(child<QPushButton>(form, u("查询")), Qt::LeftButton);
        ASSERT_EQ(form->grid()->rowCount(), 1);
        EXPECT_EQ(form->grid()->text(0, u("配送工")), u("王师傅"));
        // 10 rather than 14, and a footer of 5 rather than 7: the report counts only the paid
        // line, and 李师傅 drops out with a commission of 0.
        EXPECT_EQ(form->grid()->text(0, u("数量")), u("10"));
        EXPECT_EQ(form->grid()->footerText(u("提成")), u("5"));
        picture(form, u("Tchaxun"));

        const QString pdf = out_.filePath(u("commission.pdf"));
        ASSERT_TRUE(form->printTo(pdf));
        keepPdf(pdf, u("Tchaxun.pdf"));
        expectAll(pdfText(pdf), {u("配送提成查询"), u("桶数"), u("王师傅")});

        // Every line the worker carried, paid or not.
        withModal([&] { form->openWorker(0); }, [&](QWidget* d) {
            auto* detail = qobject_cast<Tticheng_mingxi*>(d);
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(detail->grid()->rowCount(), 2);
            picture(detail, u("Tticheng_mingxi"));
        });
    });
}

// The parameterized suite is instantiated for each database engine, so every TEST_P runs on both.
TS_BOTH_ENGINES(HistoryFormTest);

} // namespace
} // namespace ts
