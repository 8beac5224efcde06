/*
 * Prints the board's A4 list, stock slips, POS58 and POS76 notes, delivery slips and single-order
 * previews. The printouts go to PDF or to preview dialogs, and the tests check the page count, the
 * page size in millimetres and the text read back. The free tests print in-memory rows from
 * boardRows(). PrintOutputTest first writes a two-line order, an owed-bucket row and a ticket
 * balance into the database with order(), then collects them through gatherOrderNote. Previews are
 * closed and their deferred deletes flushed, so later checks see none open.
 */
#include "orders/board_prints.h"
#include "printing/Uprint_output.h"
#include "printing/order_note.h"
#include "session/app_context.h"
#include "session/login_settings.h"
#include "session/login_values.h"
#include "stock/stock_slips.h"
#include "storage/money.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/pdf_reading.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace ts::printing {
namespace {

using namespace ts::test;

// The checks look for this address's first 15 characters, and on POS76 also for the rest on its
// own.
const QString kAddress = QStringLiteral("北京市海淀区中关村大街二十七号院");

// The quantities 2, 3 and 1 add up to the "送水合计（桶）：6" the A4 list must print, and 375000 units
// prints as 37.5.
Rows boardRows()
{
    return Rows({"id", "客户姓名", "电话", "地址", "产品名称", "数量", "应付货款", "收款方式", "配送工", "发货备注"},
                {{1, "王芳", "01062223333", kAddress, "桶装水", 2, Money::yuan(20).toVariant(), "现金", "张三", "上午送"},
                 {2, "李强", "13900001111", "学院路8号", "矿泉水", 3, Money::fromUnits(375000).toVariant(), "水票",
                  "李四", ""},
                 {3, "赵敏", "13900002222", "花园路2号", "桶装水", 1, Money::yuan(10).toVariant(), "签单", "张三", ""}});
}

// One A4 page, 210 by 297 mm to within half a millimetre.
TEST(PrintOutput, TheA4ListReadsBackFromItsPdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("a4.pdf");
    QString error;
    ASSERT_TRUE(printToPdf(a4List(boardRows(), QDate(2026, 12, 11)), pdf, &error)) << error.toStdString();
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.pageMm.width(), 210, 0.5);
    EXPECT_NEAR(info.pageMm.height(), 297, 0.5);
    expectAll(pdfText(pdf), {"2026年12月11日送水单", "姓名", "地址", "产品名称", "送水量", "应收货款", "收款方式", "备注",
                             "王芳", "李强", "赵敏", kAddress.left(15), "学院路8号", "桶装水", "矿泉水", "37.5", "水票",
                             "上午送", "送水合计（桶）：6"});
}

// Two identical lines of 30 at 7.5 with an amount of 225 give a total quantity of 60 and a total
// amount of 450. The slip number and date come from the booking b, while the original number and
// date come from the document.
TEST(PrintOutput, TheStockSlipReadsBackFromItsPdf)
{
    StockDocument d;
    d.sourceNumber = QStringLiteral("20261130");
    d.documentDate = QDate(2026, 12, 10);
    d.warehouse = QStringLiteral("一号库");
    d.remark = QStringLiteral("月初进货");
    StockLine l;
    l.product = QStringLiteral("桶装水");
    l.size = QStringLiteral("18.9升");
    l.unitPrice = Money::fromUnits(75000);
    l.quantity = 30;
    l.amount = Money::yuan(225);
    d.lines = {l, l};
    const StockBooking b{Outcome::done(), QStringLiteral("202612110002"), QDate(2026, 12, 11)};
    QTemporaryDir dir;
    // Setting KEEP_PDF writes to a fixed path outside the temporary directory, so the file
    // outlives the test.
    const QString pdf = qEnvironmentVariableIsSet("KEEP_PDF") ? QStringLiteral("/tmp/stock.pdf") : dir.filePath("stock.pdf");
    ASSERT_TRUE(printToPdf(stockSlip(StockDirection::In, d, b), pdf));
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.pageMm.width(), 210, 0.5);
    expectAll(pdfText(pdf), {"产品入库单", "入库单号：202612110002", "入库日期：2026-12-11", "原始单据编号：20261130",
                             "原始单据日期：2026-12-10", "仓库名称：一号库", "月初进货", "18.9升", "7.5", "总数量：60",
                             "总金额：450"});
    // The outbound slip overwrites the same file and must switch its title and number label.
    ASSERT_TRUE(printToPdf(stockSlip(StockDirection::Out, d, b), pdf));
    expectAll(pdfText(pdf), {"产品出库单", "出库单号：202612110002"});
}

// Each board row becomes one 58 mm page, and page r + 1 holds row r because PDF pages count from
// 1.
TEST(PrintOutput, EachPos58NoteIsAPageOfItsOwn)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pos58.pdf");
    const Rows rows = boardRows();
    ASSERT_TRUE(printToPdf(pos58Notes(rows), pdf));
    const PdfInfo info = pdfInfo(pdf);
    ASSERT_EQ(info.pages, rows.size());
    EXPECT_NEAR(info.pageMm.width(), 58, 0.5);
    for (int r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        const QString page = pdfText(pdf, r + 1);
        expectAll(page, {"桶装水配送信息", "电话：" + rows.text(r, "电话"), "桶数：" + rows.text(r, "数量"),
                         "配送员：" + rows.text(r, "配送工"), "产品：" + rows.text(r, "产品名称")});
        // Nothing of the other notes on this page.
        EXPECT_FALSE(page.contains(rows.text((r + 1) % rows.size(), "电话")));
    }
}

// Form fixture that stores one order under kDoc and tracks the preview dialogs printing leaves
// open.
class PrintOutputTest : public FormTest {
protected:
    // The first line is 3 at 10 yuan and the second 2 at 6.25, so 30 + 12.5 = 42.5. Two unreturned
    // buckets, 3 signed-for buckets and 5 tickets left feed the POS76 footer line. customer_ keeps
    // the new customer id as text for the "编号：" check.
    void order()
    {
        const qint64 customer = addCustomer(db());
        addOrderLine(db(), {{"单据编号", kDoc}, {"客户编号", customer}, {"客户姓名", "王芳"}, {"电话", "01062223333"},
                            {"地址", kAddress}, {"单位", "澄源科技"}, {"发货备注", "下午送"}, {"配送工", "张三"},
                            {"操作员", "李丽"}, {"时间", "2026-12-11 08:30:00"}, {"发货时间", "2026-12-11 09:10:00"},
                            {"数量", 3}, {"销售单价", Money::yuan(10).toVariant()},
                            {"应付货款", Money::yuan(30).toVariant()}, {"收款方式", "签单"}, {"签单数", 3}});
        addOrderLine(db(), {{"单据编号", kDoc}, {"客户编号", customer}, {"产品名称", "矿泉水"}, {"数量", 2},
                            {"销售单价", Money::fromUnits(62500).toVariant()},
                            {"应付货款", Money::fromUnits(125000).toVariant()}});
        insertRow(db(), "欠桶", {{"客户编号", customer}, {"桶数", 2}, {"未还数量", 2}}, "id");
        insertRow(db(), "客户水票总表", {{"客户编号", customer}, {"还剩数量", 5}}, "id");
        customer_ = QString::number(customer);
    }

    // The previews left open, closed and gone.
    QList<QPrintPreviewDialog*> openPreviews()
    {
        QList<QPrintPreviewDialog*> out;
        // Only visible dialogs count, so one that has closed but is not yet deleted is left out.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible())
                out << d;
        return out;
    }

    const QString kDoc = QStringLiteral("202612110007");
    const StationInfo kStation{QStringLiteral("清泉水站"), QStringLiteral("0571-88886666"), QStringLiteral("送水到家")};
    QString customer_;
};

TEST_P(PrintOutputTest, ThePos76SlipReadsBackWithEveryItemOnAPageAsLongAsItsRule)
{
    order();
    const QString pdf = dir_.filePath("pos76.pdf");
    ASSERT_TRUE(printToPdf(pos76(gatherOrderNote(db(), kDoc, kStation)), pdf));
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.pageMm.width(), 76.2, 0.1);
    // 457 + 2 × 19 = 495 units at 96 per inch gives 495 × 25.4 / 96 ≈ 130.97 mm.
    EXPECT_NEAR(info.pageMm.height(), (457 + 19 * 2) * 25.4 / 96, 0.1);
    expectAll(pdfText(pdf), {"清泉水站", "送水到家", "服务电话：0571-88886666", "订单号码：" + kDoc, "张三", "王芳",
                             "编号：" + customer_, "01062223333", kAddress.left(15), kAddress.mid(15), "澄源科技",
                             "下午送", "2026-12-11 08:30:00", "2026-12-11 09:10:00", "李丽", "金额合计：42.5",
                             "水种名称", "桶", "单价", "合计", "桶装水", "矿泉水", "6.25", "12.5",
                             "欠空桶：2 个 签单：3 桶  剩余水票：5 张"});
}

TEST_P(PrintOutputTest, ASlipGrowsToHoldAllItSaysAndThePreviewPrintsOnItsOwnPaper)
{
    order();
    const OrderNote note = gatherOrderNote(db(), kDoc, kStation);
    // The slip carries the customer's verdict boxes below its items: the
    // page grows to hold them instead of running onto a second page.
    const QString pdf = dir_.filePath("slip.pdf");
    const Printout slip = deliverySlip(note);
    ASSERT_TRUE(printToPdf(slip, pdf));
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.pageMm.width(), 76.2, 0.1);
    // The PDF page must be at least as tall as the slip asked for, less 0.1 mm of tolerance.
    EXPECT_GE(info.pageMm.height(), slip.pageMm.height() - 0.1);

    // The preview's print dialog may leave the printer on its default
    // paper; every drawing puts the slip's own page back.
    QDialog* shown = showPreview(nullptr, pos76(note), PreviewWait::No);
    auto* preview = qobject_cast<QPrintPreviewDialog*>(shown);
    ASSERT_TRUE(preview);
    // Switching to Letter stands in for the print dialog changing the paper; redrawing must bring
    // back 76.2 mm.
    preview->printer()->setPageSize(QPageSize(QPageSize::Letter));
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_TRUE(pages);
    pages->updatePreview();
    EXPECT_EQ(pages->pageCount(), 1);
    EXPECT_NEAR(preview->printer()->pageLayout().fullRect(QPageLayout::Millimeter).width(), 76.2, 0.1);
    preview->close();
    // Flushing deferred deletes destroys the closed dialog before the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(PrintOutputTest, SingleOrderPrintKeepsTheStyleAndShowsItsPreview)
{
    order();
    // printSingleOrder reads the custom template from the program directory, so the shipped one is
    // copied there.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TS_ASSETS "/自定义送水单.frf"), QDir(programDir()).filePath("自定义送水单.frf")));
    for (const char* style : {"POS76", "自定义报表"}) {
        SCOPED_TRACE(style);
        printSingleOrder(nullptr, db(), kDoc, QString::fromUtf8(style));
        const QList<QPrintPreviewDialog*> previews = openPreviews();
        ASSERT_EQ(previews.size(), 1);
        auto* pages = previews[0]->findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(pages);
        pages->updatePreview();
        EXPECT_EQ(pages->pageCount(), 1);
        previews[0]->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(openPreviews().isEmpty());

        // The chosen style must be both the current login value and the value saved in the special
        // settings file.
        EXPECT_EQ(LoginValues::current().singlePrintLayout, QString::fromUtf8(style));
        LoginValues saved;
        readSpecialSettings(programDir(), saved);
        EXPECT_EQ(saved.singlePrintLayout, QString::fromUtf8(style));
    }
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(' ').toStdString();

    // What stops each style, told to the operator.
    QFile::remove(QDir(programDir()).filePath("自定义送水单.frf"));
    printSingleOrder(nullptr, db(), kDoc, "自定义报表");
    printSingleOrder(nullptr, db(), kDoc, "word2003");
    EXPECT_EQ(messages.errors, (QStringList{"找不到报表模板：" + QDir(programDir()).filePath("自定义送水单.frf"),
                                            "找不到订单模板：" + QDir(programDir()).filePath("订单模板.doc")}));
    // An unknown document number gives an information message and opens no preview.
    printSingleOrder(nullptr, db(), "202612110099", "POS76");
    EXPECT_EQ(messages.informations, QStringList{"该订水单据已不存在，可能已被其他电脑删除！！"});
    EXPECT_TRUE(openPreviews().isEmpty());
}

TS_BOTH_ENGINES(PrintOutputTest);

} // namespace
} // namespace ts::printing
