/*
 * Exercises the stock movement windows: receipt entry, issue entry, the total stock view, the
 * receipt and issue lists, and the receipt summary. The fixture holds the clock at one fixed
 * moment. It stocks two products in the first warehouse, adds an empty second warehouse, and
 * rewrites purchase prices and stock values to known numbers. Line forms are driven through
 * addLine, which picks goods by clicking a grid row. Printed slips are caught in their preview
 * dialog and sent to a PDF whose text and page size are then checked. The receive helper books
 * receipts directly through StockMovements on a chosen day and restores the held time afterwards.
 */
#include "customers/customer_spreadsheet.h"
#include "session/clock.h"
#include "stock/Uchuku.h"
#include "stock/Uchuku_add.h"
#include "stock/Uchuku_mingxi.h"
#include "stock/Uruku.h"
#include "stock/Uruku_add.h"
#include "stock/Uruku_huizong.h"
#include "stock/Uruku_mingxi.h"
#include "stock/Uzongkucun.h"
#include "storage/dates.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/pdf_reading.h"
#include "widgets/data_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace ts {
namespace {

using namespace ts::test;

// Warehouse and product names shared by the fixture and the tests. The cup is created with its own
// product type, apart from the water.
const QString kFirst = QStringLiteral("一号库");
const QString kSecond = QStringLiteral("二号库");
const QString kWater = QStringLiteral("桶装水");
const QString kCup = QStringLiteral("纸杯");
// The moment the clock is held at. Booking numbers and each window's default of today follow it.
const QDateTime kNow(QDate(2026, 12, 11), QTime(9, 30));

class StockMovementsFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        FormRegistry::instance().add<Truku_add>();
        FormRegistry::instance().add<Tchuku_add>();
        // Water starts with 10 units in the first warehouse and a commission of 0.5. The cup gets
        // no stock, so the issue line form lists water alone.
        addDepot(db(), {kFirst, {{kWater, "10", "0.5", 10}, {kCup, "1", "", {}, QStringLiteral("杂货")}}, {}, {}});
        addWarehouse(db(), kSecond);
        // Purchase prices are fixed so that the line forms fill in known values: 6 for water and
        // 0.1 for the cup.
        db().run(QStringLiteral("update 产品列表 set 进货价=6 where 产品名称=:p"), {{QStringLiteral("p"), kWater}});
        db().run(QStringLiteral("update 产品列表 set 进货价=0.1 where 产品名称=:p"), {{QStringLiteral("p"), kCup}});
        // Every stock row is valued at 6 a unit, which makes 60 for the ten units of water.
        db().run(QStringLiteral("update 库存总表 set 单价=6, 金额=60"));
    }

    static void show(QWidget& w)
    {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    static void click(const QObject& form, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(form, QString::fromUtf8(button)), Qt::LeftButton);
    }
    // A click on a row of the grid, as the operator picks goods.
    static void clickRow(DataGrid* grid, int row)
    {
        QTableView* view = grid->view();
        int column = 0;
        // Skips hidden leading columns, which have an empty visual rectangle and could not take
        // the click.
        while (view->isColumnHidden(column))
            ++column;
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        // scrollTo brings the row into view, so its rectangle lies inside the viewport before the
        // real mouse click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    static QString text(const QObject& form, const char* input)
    {
        return child<QLineEdit>(form, QString::fromUtf8(input))->text();
    }
    // Through 添加: picks the goods in the line form's grid, types the count
    // (and a price, when given) and confirms. The messages the line form
    // showed come back.
    QStringList addLine(QWidget& form, const QString& goods, const char* count, const char* price = nullptr)
    {
        // Remembers how many messages already existed, so only those shown by this line form are
        // returned.
        const qsizetype before = messages.informations.size();
        withModal([&] { click(form, "添加"); },
                  [&](QWidget* line) {
                      auto* grid = line->findChild<DataGrid*>();
                      ASSERT_TRUE(grid);
                      const int row = grid->findRow(QStringLiteral("产品名称"), goods);
                      ASSERT_GE(row, 0) << goods.toStdString();
                      clickRow(grid, row);
                      EXPECT_EQ(text(*line, "产品名称"), goods);
                      // A freshly picked product starts at a count of 1, which selectAll lets the
                      // typed count replace.
                      EXPECT_EQ(text(*line, "数量"), "1");
                      QLineEdit* quantity = child<QLineEdit>(line, "数量");
                      quantity->selectAll();
                      QTest::keyClicks(quantity, count);
                      if (price) {
                          // The receipt line form names its price field 进货单价 and the issue line
                          // form names it 单价, so the fallback covers both.
                          QLineEdit* p = line->findChild<QLineEdit*>(QStringLiteral("进货单价"));
                          p = p ? p : child<QLineEdit>(line, "单价");
                          p->selectAll();
                          QTest::keyClicks(p, price);
                      }
                      // Enter takes the line, as 确定 does.
                      QTest::keyClick(quantity, Qt::Key_Return);
                  });
        return messages.informations.mid(before);
    }
    // The preview the next step opens, printed through its own printer into
    // a PDF of the test's folder (KEEP_PDF=<file> keeps it to look at).
    QString printPreviewOf(const std::function<void()>& open, const QString& name,
                           const std::function<void()>& whileShown = {})
    {
        // KEEP_PDF replaces the default path. Any % in it becomes the file name, so several
        // previews in one run write separate files.
        const QString pdf = qEnvironmentVariable("KEEP_PDF", dir_.filePath(name)).replace(QStringLiteral("%"), name);
        withModal(open, [&](QWidget* shown) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(shown);
            ASSERT_TRUE(preview) << shown->metaObject()->className();
            if (whileShown)
                whileShown();
            // Switches the preview's own printer to PDF output, so printing writes a file rather
            // than reaching a device.
            preview->printer()->setOutputFormat(QPrinter::PdfFormat);
            preview->printer()->setOutputFileName(pdf);
            preview->findChild<QPrintPreviewWidget*>()->print();
        });
        return pdf;
    }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
    int stock(const QString& product, const QString& warehouse = kFirst)
    {
        return db().scalar(QStringLiteral("select 数量 from 库存总表 where 产品名称=:p and 库房名称=:w"),
                           {{QStringLiteral("p"), product}, {QStringLiteral("w"), warehouse}})
            .toInt();
    }
    // A receipt booked the way the window books it, on `day`.
    QString receive(const QDate& day, const QList<std::pair<QString, int>>& lines, const QString& warehouse = kFirst)
    {
        // Sets the clock to 10:00 on the given day so the booking carries that day. kNow is put
        // back after booking.
        clock::setNow(QDateTime(day, QTime(10, 0)));
        StockDocument d;
        d.sourceNumber = QStringLiteral("GYS");
        d.warehouse = warehouse;
        for (const auto& [product, n] : lines) {
            StockLine l;
            l.product = product;
            l.quantity = n;
            // Each line is priced at 2 a unit, so n units cost 2n. The summary test's totals rely
            // on this.
            l.unitPrice = Money::yuan(2);
            l.amount = Money::yuan(2 * n);
            d.lines << l;
        }
        const StockBooking b = StockMovements(db(), QStringLiteral("admin")).receive(d);
        EXPECT_TRUE(b.outcome) << b.outcome.message.toStdString();
        clock::setNow(kNow);
        return b.number;
    }

    // Holds the clock at kNow for as long as the fixture lives.
    HeldClock clock_{kNow};
};

TEST_P(StockMovementsFormTest, AReceiptOfTwoLinesIsBookedBeforeItsSlipShowsAndSendsTheEmptiesBack)
{
    // Twenty empty water buckets in the second warehouse, which is where the returned empties will
    // come from.
    insertRow(db(), QStringLiteral("空桶库存表"), {{"库房名称", kSecond}, {"产品名称", kWater}, {"数量", 20}});
    Truku form;
    show(form);
    EXPECT_EQ(form.windowTitle(), "产品入库");
    EXPECT_EQ(child<QComboBox>(form, "库房")->currentText(), kFirst);
    auto* empties = child<QComboBox>(form, "空桶库房");
    EXPECT_EQ(empties->count(), 2);
    // The empties warehouse choice stays disabled until the send-back box is checked.
    EXPECT_FALSE(empties->isEnabled());

    // The line form fills the product's purchase price and commission, and
    // the amount follows count × price.
    withModal([&] { click(form, "添加"); },
              [&](QWidget* line) {
                  EXPECT_EQ(line->windowTitle(), "入库添加");
                  // Nothing is taken until a product is clicked.
                  EXPECT_EQ(text(*line, "产品名称"), "");
                  auto* grid = child<DataGrid>(line, "产品列表");
                  clickRow(grid, grid->findRow(QStringLiteral("产品名称"), kWater));
                  EXPECT_EQ(text(*line, "进货单价"), "6");
                  // The amount is count × price: the count starts at 1, giving 6, and becomes 18
                  // once 3 is typed.
                  EXPECT_EQ(text(*line, "金额"), "6");
                  EXPECT_EQ(text(*line, "业务员提成"), "0.5");
                  auto* quantity = child<QLineEdit>(line, "数量");
                  quantity->clear();
                  click(*line, "确定");
                  // An empty count is refused, and the line form stays open.
                  EXPECT_EQ(messages.informations, QStringList{"请填写数量！！"});
                  EXPECT_TRUE(line->isVisible());
                  QTest::keyClicks(quantity, "3");
                  EXPECT_EQ(text(*line, "金额"), "18");
                  click(*line, "确定");
                  EXPECT_FALSE(line->isVisible());
              });
    EXPECT_EQ(form.basket()->rowCount(), 1);
    EXPECT_EQ(text(form, "数量"), "3");
    EXPECT_EQ(text(form, "总金额"), "18");
    // 100 cups at 0.12 add 12: the count goes from 3 to 103 and the total from 18 to 30.
    EXPECT_TRUE(addLine(form, kCup, "100", "0.12").isEmpty());
    EXPECT_EQ(text(form, "数量"), "103");
    EXPECT_EQ(text(form, "总金额"), "30");
    // A line taken and deleted again: the totals follow both ways.
    EXPECT_TRUE(addLine(form, kWater, "7").isEmpty());
    // 7 more water makes 110. Deleting that third line takes the totals back to 103 and 30.
    EXPECT_EQ(text(form, "数量"), "110");
    form.basket()->setCurrentRow(2);
    click(form, "删除");
    EXPECT_EQ(form.basket()->rowCount(), 2);
    EXPECT_EQ(text(form, "数量"), "103");
    EXPECT_EQ(text(form, "总金额"), "30");

    // Asked to send empties back without saying from where.
    messages.clear();
    // Checking the box enables the empties choice but selects no warehouse, so 确定 asks for one.
    child<QCheckBox>(form, "入库同时，从库房返给厂家同样型号的空桶")->setChecked(true);
    EXPECT_TRUE(empties->isEnabled());
    click(form, "确定");
    EXPECT_EQ(messages.informations, QStringList{"请选择库房名称"});
    empties->setCurrentText(kSecond);
    click(form, "确定");
    // The next check wants the source document number. Neither refusal booked anything.
    EXPECT_EQ(messages.informations.last(), "原始单据不能为空！！");
    EXPECT_EQ(count(QStringLiteral("select count(*) from 入库明细表")), 0);

    QTest::keyClicks(child<QLineEdit>(form, "原始单据编号"), "20261201");
    child<QLineEdit>(form, "备注")->setText(QStringLiteral("月初进货"));
    child<QDateEdit>(form, "单据日期")->setDate(QDate(2026, 12, 10));
    // Counted while the preview is open, so the lines must already be in the receipts table by
    // then.
    int bookedWhenShown = -1;
    const QString pdf = printPreviewOf([&] { click(form, "确定"); }, QStringLiteral("receipt.pdf"),
                                       [&] { bookedWhenShown = count(QStringLiteral("select count(*) from 入库明细表")); });
    EXPECT_EQ(bookedWhenShown, 2) << "the slip shows a receipt already booked";
    EXPECT_FALSE(form.isVisible());
    // Only the two earlier refusals; the successful save adds no message.
    EXPECT_EQ(messages.informations.size(), 2);
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join('|').toStdString();

    // Water goes from 10 to 13. The cups had no stock row before and now hold 100.
    EXPECT_EQ(stock(kWater), 13);
    EXPECT_EQ(stock(kCup), 100);
    const Rows lines = db().select(QStringLiteral("select 产品名称,数量,金额,原始单据编号,单据日期,备注,入库单号,入库时间,库房名称 "
                                                  "from 入库明细表 order by 产品名称"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.texts(QStringLiteral("产品名称")), (QStringList{kWater, kCup}));
    EXPECT_EQ(lines.value(0, "数量").toInt(), 3);
    EXPECT_EQ(Money::fromVariant(lines.value(0, "金额")), Money::yuan(18));
    EXPECT_EQ(lines.value(1, "数量").toInt(), 100);
    // The cup line's amount is 100 × 0.12 = 12, taken from the typed price rather than the stored
    // 0.1.
    EXPECT_EQ(Money::fromVariant(lines.value(1, "金额")), Money::yuan(12));
    EXPECT_EQ(lines.text(0, "原始单据编号"), "20261201");
    EXPECT_EQ(dateText(lines.value(0, "单据日期")), "2026-12-10");
    EXPECT_EQ(lines.text(0, "备注"), "月初进货");
    // Both lines share one receipt number. 入库时间 follows the held clock, while 单据日期 keeps the typed
    // document date.
    EXPECT_EQ(lines.texts(QStringLiteral("入库单号")), (QStringList{"202612110001", "202612110001"}));
    EXPECT_EQ(dateText(lines.value(0, "入库时间")), "2026-12-11");
    EXPECT_EQ(lines.text(0, "库房名称"), kFirst);
    // Only water's 3 are taken from the 20 empties, leaving 17. The empties log holds two rows for
    // the second warehouse under admin.
    EXPECT_EQ(db().scalar(QStringLiteral("select 数量 from 空桶库存表")).toInt(), 17);
    EXPECT_EQ(count(QStringLiteral("select count(*) from 空桶出库明细表 where 库房名称='二号库' and 操作员='admin'")), 2);
    // The window's basket is its own: the shared scratch table stays empty.
    EXPECT_EQ(count(QStringLiteral("select count(*) from 入库临时表")), 0);

    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    // A4 portrait, allowing half a millimetre either way.
    EXPECT_NEAR(info.pageMm.width(), 210, 0.5);
    EXPECT_NEAR(info.pageMm.height(), 297, 0.5);
    expectAll(pdfText(pdf), {"产品入库单", "入库单号：202612110001", "入库日期：2026-12-11", "原始单据编号：20261201",
                             "原始单据日期：2026-12-10", "仓库名称：一号库", "月初进货", kWater, kCup, "0.12",
                             "总数量：103", "总金额：30"});

    // Shown again, it starts a new receipt.
    show(form);
    // Showing the form again clears the source number, the basket, the totals and the send-back
    // box.
    EXPECT_EQ(text(form, "原始单据编号"), "");
    EXPECT_EQ(form.basket()->rowCount(), 0);
    EXPECT_EQ(text(form, "数量"), "0");
    EXPECT_FALSE(child<QCheckBox>(form, "入库同时，从库房返给厂家同样型号的空桶")->isChecked());
}

TEST_P(StockMovementsFormTest, AnIssueShortOfStockIsRefusedWithNothingWrittenThenBookedSmaller)
{
    Tchuku form;
    show(form);
    EXPECT_EQ(form.windowTitle(), "产品出库");
    // With nothing filled in, the first refusal is for the missing source number.
    click(form, "确定");
    EXPECT_EQ(messages.informations, QStringList{"请填写原始单据编号！！"});

    // The line form lists what the chosen warehouse holds, and no more
    // than that goes on one line.
    withModal([&] { click(form, "添加"); },
              [&](QWidget* line) {
                  EXPECT_EQ(line->windowTitle(), "出库物品添加");
                  auto* grid = child<DataGrid>(line, "库存");
                  // Only water has stock in the first warehouse, so the stock grid has a single
                  // row.
                  ASSERT_EQ(grid->rowCount(), 1);
                  // Enter on a row takes it and goes on to the count.
                  grid->view()->setFocus();
                  grid->setCurrentRow(0);
                  // Selecting a row alone takes nothing. Return on the grid takes it and moves
                  // focus to the count.
                  EXPECT_EQ(text(*line, "产品名称"), "");
                  QTest::keyClick(grid->view(), Qt::Key_Return);
                  EXPECT_EQ(text(*line, "产品名称"), kWater);
                  EXPECT_EQ(text(*line, "单价"), "6");
                  auto* quantity = child<QLineEdit>(line, "数量");
                  EXPECT_EQ(line->focusWidget(), quantity);
                  EXPECT_TRUE(line->isVisible());
                  quantity->selectAll();
                  QTest::keyClicks(quantity, "11");
                  // 11 × 6 = 66, but 11 is above the 10 in stock, so 确定 is refused and the line
                  // form stays open.
                  EXPECT_EQ(text(*line, "金额"), "66");
                  click(*line, "确定");
                  EXPECT_EQ(messages.informations.last(), "出库数量不能大于库存数量！！");
                  quantity->selectAll();
                  QTest::keyClicks(quantity, "6");
                  click(*line, "确定");
              });
    // Each line fits; together they do not.
    EXPECT_TRUE(addLine(form, kWater, "5").isEmpty());
    EXPECT_EQ(text(form, "数量"), "11");
    EXPECT_EQ(text(form, "总金额"), "66");
    QTest::keyClicks(child<QLineEdit>(form, "原始单据编号"), "CK-01");
    messages.clear();
    click(form, "确定");
    // On save the whole document is checked and refused, naming the product. Stock and the issue
    // log stay untouched.
    EXPECT_EQ(messages.informations, QStringList{"桶装水库存数量不足了"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(stock(kWater), 10);
    EXPECT_EQ(count(QStringLiteral("select count(*) from 出库明细表")), 0);

    // Removing the line of 5 leaves 6 units, which is 36 at 6 a unit.
    form.basket()->setCurrentRow(1);
    click(form, "删除");
    EXPECT_EQ(text(form, "数量"), "6");
    EXPECT_EQ(text(form, "总金额"), "36");
    bool slipShown = false;
    withModal([&] { click(form, "确定"); },
              [&](QWidget* preview) {
                  slipShown = preview->windowTitle() == "产品出库单";
                  // 10 − 6 = 4 is already in stock while the slip preview is open.
                  EXPECT_EQ(stock(kWater), 4) << "booked before the slip shows";
              });
    EXPECT_TRUE(slipShown);
    EXPECT_FALSE(form.isVisible());
    // Since the clear, only the shortage message was shown.
    EXPECT_EQ(messages.informations.size(), 1);
    const Rows out = db().select(QStringLiteral("select 产品名称,数量,金额,出库单号,原始单据编号 from 出库明细表"));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out.value(0, "数量").toInt(), 6);
    EXPECT_EQ(Money::fromVariant(out.value(0, "金额")), Money::yuan(36));
    EXPECT_EQ(out.text(0, "出库单号"), "202612110001");
    EXPECT_EQ(out.text(0, "原始单据编号"), "CK-01");
    // The scratch issue table stays empty, since the basket belongs to the window.
    EXPECT_EQ(count(QStringLiteral("select count(*) from 出库临时表")), 0);
}

TEST_P(StockMovementsFormTest, TheStockViewShowsWaterApartFromOtherGoodsWithTheirSums)
{
    // Cups go to the first warehouse and 5 water to the second. With the 10 already in the first,
    // water totals 15.
    receive(kNow.date(), {{kCup, 100}});
    receive(kNow.date(), {{kWater, 5}}, kSecond);
    // A zero row with an empty warehouse name must not show, and opening the view deletes it.
    addStock(db(), QStringLiteral(""), kWater, 0);  // a row left with no warehouse and nothing in it
    Tzongkucun form;
    show(form);
    EXPECT_EQ(form.windowTitle(), "总库存查询");
    EXPECT_EQ(child<QLabel>(form, "说明")->text(), "请注意：订水后，库存就会减少，而不是发货后库存减少。");
    DataGrid* water = child<DataGrid>(form, "桶装水库存情况");
    DataGrid* others = child<DataGrid>(form, "其他物品库存情况");
    // Water is listed per warehouse, other goods in their own grid, and each footer sums the
    // quantities.
    EXPECT_EQ(water->allRows().texts(QStringLiteral("库房名称")), (QStringList{kFirst, kSecond}));
    EXPECT_EQ(water->footerText(QStringLiteral("数量")), "15");
    EXPECT_EQ(others->allRows().texts(QStringLiteral("产品名称")), QStringList{kCup});
    EXPECT_EQ(others->footerText(QStringLiteral("数量")), "100");
    EXPECT_EQ(count(QStringLiteral("select count(*) from 库存总表 where 库房名称=''")), 0);
    // Clicking the 数量 title sorts by count, so the second warehouse's 5 comes before the first
    // warehouse's 10.
    water->clickTitle(QStringLiteral("数量"));
    EXPECT_EQ(water->allRows().texts(QStringLiteral("库房名称")), (QStringList{kSecond, kFirst}));

    // One more water into the first warehouse shows only after 刷新.
    receive(kNow.date(), {{kWater, 1}});
    click(form, "刷新");
    EXPECT_EQ(water->footerText(QStringLiteral("数量")), "16");

    const QString path = dir_.filePath(QStringLiteral("水.xlsx"));
    // exportTo writes the given grid in its current sorted order.
    ASSERT_TRUE(form.exportTo(water, path));
    EXPECT_EQ(messages.informations, QStringList{"导出完毕"});
    SheetRows sheet;
    QString error;
    ASSERT_TRUE(readWorksheet(path, &sheet, &error)) << error.toStdString();
    // A header row plus one row per warehouse.
    ASSERT_EQ(sheet.size(), 3);
    EXPECT_EQ(sheet.at(0), (QVariantList{"库房名称", "产品名称", "数量"}));
    // In the order shown, the count a number the spreadsheet sums.
    EXPECT_EQ(sheet.at(1).at(0).toString(), kSecond);
    // The second data row is the first warehouse with 11 units, stored as a number.
    EXPECT_EQ(sheet.at(2).at(2).toDouble(), 11.0);
}

TEST_P(StockMovementsFormTest, MovementListsByDaysOrByNumberPrintAndExportAsText)
{
    const QDate yesterday = kNow.date().addDays(-1);
    // Yesterday's receipt holds 2 water and 50 cups, 52 units. Today's holds 4 water.
    const QString early = receive(yesterday, {{kWater, 2}, {kCup, 50}});
    receive(kNow.date(), {{kWater, 4}});
    auto book = [&](const QDate& day, int n) {
        clock::setNow(QDateTime(day, QTime(11, 0)));
        StockDocument d;
        d.sourceNumber = QStringLiteral("CK");
        d.warehouse = kFirst;
        // Issues n water at 6 a unit, filling StockLine's fields by position.
        d.lines = {StockLine{0, kWater, {}, Money::yuan(6), n, Money::yuan(6 * n), {}}};
        const QString number = StockMovements(db(), QStringLiteral("admin")).issue(d).number;
        clock::setNow(kNow);
        return number;
    };
    // An issue of 1 today and one of 3 yesterday.
    book(kNow.date(), 1);
    const QString earlyOut = book(yesterday, 3);
    struct Case {
        std::function<StockMovementListForm*()> make;
        const char* number;
        QString earlyNumber;
        int todayUnits, allUnits, earlyUnits;
    };
    // Per case: today's units, units over both days, and units on yesterday's single document.
    // That is 4, 56 and 52 for receipts, and 1, 4 and 3 for issues.
    const Case cases[] = {
        {[] { return new Truku_mingxi; }, "入库单号", early, 4, 56, 52},
        {[] { return new Tchuku_mingxi; }, "出库单号", earlyOut, 1, 4, 3},
    };
    for (const Case& c : cases) {
        std::unique_ptr<StockMovementListForm> form(c.make());
        SCOPED_TRACE(form->windowTitle().toStdString());
        show(*form);
        // Today's at first.
        DataGrid* grid = form->grid();
        // The list opens on today only.
        EXPECT_EQ(grid->footerText(QStringLiteral("数量")), QString::number(c.todayUnits));
        child<QDateEdit>(*form, "时间从")->setDate(yesterday);
        click(*form, "查询");
        EXPECT_EQ(grid->footerText(QStringLiteral("数量")), QString::number(c.allUnits));

        auto* number = child<QLineEdit>(*form, c.number);
        EXPECT_FALSE(number->isEnabled());
        // Choosing search by number enables the number field and disables both date fields.
        child<QRadioButton>(*form, c.number)->setChecked(true);
        EXPECT_TRUE(number->isEnabled());
        EXPECT_FALSE(child<QDateEdit>(*form, "时间从")->isEnabled());
        EXPECT_FALSE(child<QDateEdit>(*form, "到")->isEnabled());
        number->setText(c.earlyNumber);
        // Return in the number field runs the search.
        QTest::keyClick(number, Qt::Key_Return);
        EXPECT_EQ(grid->footerText(QStringLiteral("数量")), QString::number(c.earlyUnits));

        const QString pdf = printPreviewOf([&] { click(*form, "打印"); }, form->objectName() + ".pdf");
        expectAll(pdfText(pdf), {c.number, c.earlyNumber, QStringLiteral("合计数量：%1").arg(c.earlyUnits)});
        EXPECT_EQ(pdfInfo(pdf).pages, 1);

        messages.clear();
        const QString path = dir_.filePath(form->objectName() + ".xlsx");
        ASSERT_TRUE(form->exportTo(path));
        EXPECT_EQ(messages.informations, QStringList{"导出完毕"});
        SheetRows sheet;
        QString error;
        ASSERT_TRUE(readWorksheet(path, &sheet, &error)) << error.toStdString();
        ASSERT_GE(sheet.size(), 2);
        EXPECT_EQ(sheet.at(0).at(0).toString(), c.number);
        // Numbers and days stay text, as the list shows them.
        EXPECT_EQ(sheet.at(1).at(0).userType(), QMetaType::QString);
        EXPECT_EQ(sheet.at(1).at(0).toString(), c.earlyNumber);
        // The day comes out in the text form that dbDate gives.
        EXPECT_EQ(sheet.at(1).at(1).toString(), dbDate(yesterday));
        // Hidden before the unique_ptr deletes it at the end of the loop body.
        form->hide();
    }
}

TEST_P(StockMovementsFormTest, TheReceiptSummaryTotalsEachProductOverThePeriodOrEverything)
{
    // Three days back: 2 water and 50 cups. Today: two water lines of 4 and 1. Every line is at 2
    // a unit.
    receive(kNow.date().addDays(-3), {{kWater, 2}, {kCup, 50}});
    receive(kNow.date(), {{kWater, 4}, {kWater, 1}});
    TFruku_huizong form;
    show(form);
    EXPECT_EQ(form.windowTitle(), "入库汇总查询");
    DataGrid* grid = form.grid();
    // Renders each row as product=count/amount, using the texts as the grid shows them.
    auto totals = [&] {
        QStringList out;
        const Rows rows = grid->allRows();
        for (int r = 0; r < rows.size(); ++r)
            out << rows.text(r, QStringLiteral("产品名称")) + "=" + grid->text(r, QStringLiteral("总数量")) + "/" +
                       grid->text(r, QStringLiteral("总金额"));
        return out;
    };
    // With no period, every receipt counts: water 2 + 4 + 1 = 7 costing 14, cups 50 costing 100,
    // and a footer of 57.
    EXPECT_EQ(totals(), (QStringList{"桶装水=7/14", "纸杯=50/100"}));
    EXPECT_EQ(grid->footerText(QStringLiteral("总数量")), "57");
    // Checking 入库时间 limits the sum to the date range, which starts on today, so only water's 5
    // costing 10 remains.
    child<QCheckBox>(form, "入库时间")->setChecked(true);
    click(form, "查询");
    EXPECT_EQ(totals(), QStringList{"桶装水=5/10"});
    child<QDateEdit>(form, "时间从")->setDate(kNow.date().addDays(-3));
    child<QDateEdit>(form, "到")->setDate(kNow.date().addDays(-1));
    click(form, "查询");
    // From three days back to yesterday catches only the first receipt.
    EXPECT_EQ(totals(), (QStringList{"桶装水=2/4", "纸杯=50/100"}));
}

TS_BOTH_ENGINES(StockMovementsFormTest);

} // namespace
} // namespace ts
