// 产品销售统计 and 订单查询 from the main menu: the list, the charts, the
// printed page with its chart, the picture and the spreadsheet.

#include "app/Umain.h"
#include "app/Ustatistics_wiring.h"
#include "money/Uchanpin_xiaoshou_tongji.h"
#include "money/Udangri_yeji.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/pdf_reading.h"
#include "widgets/chart_view.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace ts {
namespace {

using namespace ts::test;

// Drives the 产品销售统计 and 订单查询 forms as a user would. Each form is opened from its main-window menu
// action; the test sets dates and criteria, presses 查询, and checks the grid, footer totals and
// charts. It then prints to PDF, saves the chart picture and exports a spreadsheet. SetUp builds
// the main window, wires the statistics forms into it, and seeds two products and four order
// lines; the line at midnight of the 12th falls outside every queried range. The held clock makes
// the 11th today, as the first query's results show. Screenshots and PDFs are copied out only when
// TONGSHUI_SCREENSHOTS names a folder.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Saves a PNG of the widget into the folder named by TONGSHUI_SCREENSHOTS; with the variable unset
// or empty, nothing is written.
void picture(QWidget* w, const QString& name)
{
    const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void keepPdf(const QString& pdf, const QString& name)
{
    const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
    if (!folder.isEmpty()) {
        // QFile::copy does not overwrite an existing file, so any older copy is removed first.
        QFile::remove(QDir(folder).filePath(name));
        QFile::copy(pdf, QDir(folder).filePath(name));
    }
}

class StatisticsFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // A skipped or already failed base setup stops here, leaving main_ empty.
        if (IsSkipped() || HasFatalFailure())
            return;
        main_ = std::make_unique<Tmain>();
        wireStatisticsForms(*main_);
        addProduct(db(), {{u("产品名称"), u("桶装水")}, {u("产品类型"), u("水")}});
        addProduct(db(), {{u("产品名称"), u("矿泉水")}, {u("产品类型"), u("水")}});
        struct L {
            const char* doc;
            const char* day;
            const char* customer;
            const char* product;
            int units;
            int paid;
            int tickets;
        };
        // Due is paid plus tickets, so the ticket-paid 矿泉水 line is due 5 yuan and pays 0 in money.
        for (const L& l : {L{"202612100001", "2026-12-10", "张三", "桶装水", 3, 30, 0},
                           L{"202612110001", "2026-12-11 23:59:59", "O'Neil", "矿泉水", 5, 0, 5},
                           L{"202612110002", "2026-12-11", "张三", "桶装水", 2, 20, 0},
                           L{"202612120001", "2026-12-12 00:00:00", "张三", "桶装水", 50, 500, 0}})
            addOrderLine(db(), {{u("单据编号"), u(l.doc)}, {u("购物日期"), u(l.day)}, {u("客户姓名"), u(l.customer)},
                                {u("产品名称"), u(l.product)}, {u("数量"), l.units},
                                {u("应付货款"), Money::yuan(l.paid + l.tickets).toVariant()},
                                {u("实付货款"), Money::yuan(l.paid).toVariant()}, {u("实付票数"), l.tickets}});
    }
    void TearDown() override
    {
        // Destroys the main window and its forms before the base teardown runs.
        main_.reset();
        FormTest::TearDown();
    }
    // Triggers the named menu action inside withModal and hands the modal widget, cast to T, to
    // the callback. A fatal assertion in either lambda only leaves that lambda.
    template <class T> void open(const char* entry, const std::function<void(T*)>& inside)
    {
        QAction* a = main_->action(u(entry));
        // A missing or disabled action fails here, with the entry name in the message.
        ASSERT_TRUE(a && a->isEnabled()) << entry;
        withModal([&] { a->trigger(); }, [&](QWidget* w) {
            auto* form = qobject_cast<T*>(w);
            ASSERT_NE(form, nullptr);
            inside(form);
        });
    }

    std::unique_ptr<Tmain> main_;
    // Holds the time at 18:00 on the 11th for the whole test, so the forms see the 11th as today.
    HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(18, 0))};
    // Scratch folder for the PDF, PNG and spreadsheet files each test writes.
    QTemporaryDir out_;
};

TEST_P(StatisticsFormTest, ProductSalesListChartPrintAndPicture)
{
    open<Tchanpin_xiaoshou_tongji>("产品销售统计", [&](Tchanpin_xiaoshou_tongji* form) {
        // Today, the 11th: 2 of 桶装水 for 20 yuan come before 5 of 矿泉水
        // for 5 (stamped 23:59:59): the list ranks by amount.
        QTest::mouseClick(child<QPushButton>(form, u("查询")), Qt::LeftButton);
        ASSERT_EQ(form->grid()->rowCount(), 2);
        EXPECT_EQ(form->grid()->text(0, u("产品名称")), u("桶装水"));
        // Only the 11th counts: 2 + 5 = 7, and the line at midnight of the 12th stays out.
        EXPECT_EQ(form->grid()->footerText(u("总数量")), u("7"));
        EXPECT_EQ(form->chart()->barCount(), 2);
        EXPECT_TRUE(messages.informations.isEmpty());

        child<QDateEdit>(form, u("从"))->setDate(QDate(2026, 12, 10));
        QTest::mouseClick(child<QPushButton>(form, u("查询")), Qt::LeftButton);
        // From the 10th, 桶装水 adds its 3 units: 3 + 2 + 5 = 10.
        EXPECT_EQ(form->grid()->footerText(u("总数量")), u("10"));
        picture(form, u("Tchanpin_xiaoshou_tongji"));

        const QString pdf = out_.filePath(u("products.pdf"));
        ASSERT_TRUE(form->printTo(pdf));
        keepPdf(pdf, u("Tchanpin_xiaoshou_tongji.pdf"));
        const PdfInfo info = pdfInfo(pdf);
        EXPECT_EQ(info.pages, 1);
        // 210 mm is the width of portrait A4.
        EXPECT_NEAR(info.pageMm.width(), 210, 1);
        expectAll(pdfText(pdf), {u("产品销售统计"), u("时间从2026-12-10到2026-12-11"), u("桶装水"), u("合计10")});

        const QString png = out_.filePath(u("chart.png"));
        ASSERT_TRUE(form->chart()->savePng(png));
        const QImage image(png);
        // The saved chart is a fixed 960 × 420 pixels.
        EXPECT_EQ(image.size(), QSize(960, 420));

        const QString sheet = out_.filePath(u("products.xlsx"));
        EXPECT_TRUE(form->exportTo(sheet));
        EXPECT_TRUE(QFile::exists(sheet));

        // A period with no lines empties both the grid and the chart, and raises the 没有找到符合条件的数据
        // message checked after the form closes.
        child<QDateEdit>(form, u("从"))->setDate(QDate(2026, 12, 20));
        child<QDateEdit>(form, u("到"))->setDate(QDate(2026, 12, 21));
        QTest::mouseClick(child<QPushButton>(form, u("查询")), Qt::LeftButton);
        EXPECT_EQ(form->grid()->rowCount(), 0);
        EXPECT_EQ(form->chart()->barCount(), 0);
    });
    // Messages arrive in order, the export's first and then the empty query's; the earlier queries
    // raised none.
    EXPECT_EQ(messages.informations, (QStringList{u("导出完毕"), u("没有找到符合条件的数据")}));
}

TEST_P(StatisticsFormTest, OrderQueryCriteriaChartsAndLandscapePrint)
{
    open<Tdangri_yeji>("订单查询", [&](Tdangri_yeji* form) {
        child<QDateEdit>(form, u("起始日期"))->setDate(QDate(2026, 12, 10));
        QTest::mouseClick(child<QPushButton>(form, u("查询")), Qt::LeftButton);
        EXPECT_EQ(form->grid()->rowCount(), 3);  // not the line at midnight after
        // 3 + 5 + 2 units, and 30 + 0 + 20 yuan paid.
        EXPECT_EQ(form->grid()->footerText(u("数量")), u("10"));
        EXPECT_EQ(form->grid()->footerText(u("实付货款")), u("50"));
        // The 11th's bar adds the 23:59:59 line to the plain-dated one: 5 + 2 = 7.
        EXPECT_EQ(form->dateChart()->series(), (ChartSeries{{u("2026-12-10"), 3}, {u("2026-12-11"), 7}}));

        // A name with a quote is a name, not a piece of the statement.
        child<QCheckBox>(form, u("客户姓名"))->setChecked(true);
        child<QLineEdit>(form, u("客户姓名"))->setText(u("O'Neil"));
        QTest::mouseClick(child<QPushButton>(form, u("查询")), Qt::LeftButton);
        // Exactly one row: the quote neither broke the query nor widened it.
        ASSERT_EQ(form->grid()->rowCount(), 1);
        EXPECT_EQ(form->grid()->text(0, u("单据编号")), u("202612110001"));
        EXPECT_EQ(form->productChart()->series(), (ChartSeries{{u("矿泉水"), 5}}));
        EXPECT_TRUE(messages.errors.isEmpty());

        // With the name off and cash plus 桶装水 on, 202612100001 and 202612110002 match, but the
        // ticket-paid line does not.
        child<QCheckBox>(form, u("客户姓名"))->setChecked(false);
        child<QCheckBox>(form, u("现金"))->setChecked(true);
        child<QCheckBox>(form, u("产品名称"))->setChecked(true);
        child<QComboBox>(form, u("产品名称"))->setCurrentText(u("桶装水"));
        QTest::mouseClick(child<QPushButton>(form, u("查询")), Qt::LeftButton);
        EXPECT_EQ(form->grid()->rowCount(), 2);
        // Switches to the second chart tab before the screenshot, so the picture shows that chart.
        child<QTabWidget>(form, u("图表"))->setCurrentIndex(1);
        picture(form, u("Tdangri_yeji"));

        const QString pdf = out_.filePath(u("orders.pdf"));
        ASSERT_TRUE(form->printTo(pdf));
        keepPdf(pdf, u("Tdangri_yeji.pdf"));
        const PdfInfo info = pdfInfo(pdf);
        EXPECT_EQ(info.pages, 1);
        // 297 mm wide is A4 in landscape.
        EXPECT_NEAR(info.pageMm.width(), 297, 1);
        expectAll(pdfText(pdf), {u("订单查询"), u("时间从2026-12-10到2026-12-11"), u("202612100001")});

        const QString sheet = out_.filePath(u("orders.xlsx"));
        EXPECT_TRUE(form->exportTo(sheet));
        EXPECT_TRUE(QFile::exists(sheet));
    });
}

// Instantiates the parameterized tests for this fixture, as in the statistics test.
TS_BOTH_ENGINES(StatisticsFormTest);

} // namespace
} // namespace ts
