// Income and expenses entered by hand, the ledger query over them, and the
// handover slip from the main window, on screen and in its PDF.

#include "app/Umain.h"
#include "app/Umain_board.h"
#include "app/Umoney_wiring.h"
#include "money/Ufeiyong_chaxun.h"
#include "money/Ufeiyong_dengji.h"
#include "money/Uyewudan.h"
#include "money/Uzhichu_lb.h"
#include "money/hand_entries.h"
#include "printing/Uprint_output.h"
#include "session/login_values.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ts {
namespace {

using namespace ts::test;

QString u(const char* s)
{
    // The test literals are UTF-8 char strings; this turns them into QString.
    return QString::fromUtf8(s);
}

// What a reader finds in the PDF, compared in NFKC without white space: the
// CJK fonts draw 水 and a few more with the Kangxi radicals' glyphs.
QString squeezed(const QString& s)
{
    // NFKC maps those radical glyphs back to the ordinary characters. Dropping all white space
    // makes pdftotext's line breaks and spacing irrelevant to the contains() checks.
    return s.normalized(QString::NormalizationForm_KC).remove(QRegularExpression(QStringLiteral("\\s")));
}

QString pdfText(const QString& path)
{
    QProcess p;
    // "-" sends the extracted text to standard output, which is read back below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // If pdftotext is missing or hangs, the text comes back empty and each later contains() check
    // fails with it printed.
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext (poppler-utils) did not run";
    return squeezed(QString::fromUtf8(p.readAllStandardOutput()));
}

class LedgerFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Without a database from the base setup there is nothing to seed, so the test body is
        // left to deal with that.
        if (!db_)
            return;
        // The forms enter 李四 as 经手人, so he is a worker from the start.
        addWorker(db(), u("李四"));
        // The station name is expected at the top of the slip's PDF.
        LoginValues::current().stationName = u("清泉水站");
    }
    void business(const char* name, bool income, const char* amount, const char* at)
    {
        insertRow(db(), u("费用登记表"),
                  {{u("资金名称"), u(name)},
                   {u("金额"), money(u(amount)).toVariant()},
                   {u("经手人"), u("admin")},
                   {u("时间"), u(at)},
                   {u("资金类型"), income ? u("收入") : u("支出")},
                   {u("录入类型"), u("业务生成")},
                   {u("单据编号"), u("202612110001")}});
    }
    int rows() { return db().scalar(u("select count(*) from 费用登记表")).toInt(); }
    // Fills the entry form and presses 确定.
    void enter(QWidget* form, const char* name, const char* amount)
    {
        child<QComboBox>(form, u("资金类型"))->setCurrentText(u(name));
        child<QLineEdit>(form, u("金额"))->setText(u(amount));
        child<QComboBox>(form, u("经手人"))->setEditText(u("李四"));
        QTest::mouseClick(child<QPushButton>(form, u("确定")), Qt::LeftButton);
    }
    static int rowOf(DataGrid* grid, const char* name)
    {
        return grid->findRow(u("资金名称"), u(name));
    }

    // Holds "now" at 16:00 on 2026-12-11, the day both the query and the slip treat as today.
    HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(16, 0))};
};

TEST_P(LedgerFormTest, EntriesFromTheMenuAreListedChangedAndDeletedByHandOnly)
{
    // A business row of 80 plus hand entries of 12.5 and -30 gives the 3 rows and the 62.5 footer
    // checked later.
    business("送水收款", true, "80", "2026-12-11 09:30:00");
    Tmain main;
    wireMoneyForms(main);

    withModal([&] { main.action(u("其他收入登记"))->trigger(); },
              [&](QWidget* form) {
                  EXPECT_EQ(form->objectName(), u("Tfeiyong_dengji"));
                  enter(form, "其他收入", "12.5");
                  EXPECT_EQ(messages.informations, QStringList{u("费用录入完毕！！")});
                  // Ready for the next entry.
                  EXPECT_TRUE(form->isVisible());
                  // After saving, the form stays open with the amount cleared.
                  EXPECT_TRUE(child<QLineEdit>(form, u("金额"))->text().isEmpty());
              });
    messages.clear();
    withModal([&] { main.action(u("其他支出登记"))->trigger(); },
              [&](QWidget* form) {
                  enter(form, "房租支出", "30");
                  // A positive expense is refused with this message; the same form then takes -30.
                  EXPECT_EQ(messages.informations, QStringList{u("支出金额请填写负数")});
                  // Enter in the amount is 确定.
                  auto* amount = child<QLineEdit>(form, u("金额"));
                  amount->setText(u("-30"));
                  QTest::keyClick(amount, Qt::Key_Return);
                  EXPECT_EQ(messages.informations.last(), u("费用录入完毕！！"));
              });
    EXPECT_EQ(rows(), 3);
    messages.clear();

    withModal([&] { main.action(u("收支明细表"))->trigger(); }, [&](QWidget* w) {
        auto* query = qobject_cast<Tfeiyong_chaxun*>(w);
        ASSERT_NE(query, nullptr);
        // Turns on the date filter, which defaults to today.
        child<QCheckBox>(query, u("时间从"))->setChecked(true);
        QTest::mouseClick(child<QPushButton>(query, u("查询")), Qt::LeftButton);
        DataGrid* grid = query->grid();
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->footerText(u("金额")), u("62.5"));

        // A business row is refused before any form opens.
        grid->setCurrentRow(rowOf(grid, "送水收款"));
        QTest::mouseClick(child<QPushButton>(query, u("修改")), Qt::LeftButton);
        // The refusal comes before any edit form opens, so no modal is expected here.
        EXPECT_EQ(messages.informations, QStringList{u("该记录是业务自动产生的不能修改！！")});
        messages.clear();

        // The expense opens in the expense form, loaded, and closes when changed.
        const qint64 id = grid->value(rowOf(grid, "房租支出"), u("编号")).toLongLong();
        grid->setCurrentRow(rowOf(grid, "房租支出"));
        withModal([&] { QTest::mouseClick(child<QPushButton>(query, u("修改")), Qt::LeftButton); },
                  [&](QWidget* form) {
                      EXPECT_EQ(form->objectName(), u("Tzhichu_dengji"));
                      EXPECT_EQ(child<QComboBox>(form, u("资金类型"))->currentText(), u("房租支出"));
                      EXPECT_EQ(child<QLineEdit>(form, u("金额"))->text(), u("-30"));
                      // Changing -30 to -40 moves the footer from 62.5 to 80 + 12.5 - 40 = 52.5.
                      enter(form, "水电费支出", "-40");
                      EXPECT_FALSE(form->isVisible());
                  });
        EXPECT_EQ(messages.informations, QStringList{u("费用修改完毕！！")});
        // After the change the grid keeps the same row current under the same key.
        EXPECT_EQ(grid->value(grid->currentRow(), u("编号")).toLongLong(), id);
        EXPECT_EQ(grid->value(grid->currentRow(), u("资金名称")).toString(), u("水电费支出"));
        EXPECT_EQ(grid->footerText(u("金额")), u("52.5"));
        messages.clear();

        // Deleting a business row is refused; a hand entry another station
        // removed is said to be gone.
        grid->setCurrentRow(rowOf(grid, "送水收款"));
        // The confirmation is answered yes; the refusal for a business row comes after it.
        messages.expectQuestion(u("确实要删除数据吗？"), true);
        QTest::mouseClick(child<QPushButton>(query, u("删除")), Qt::LeftButton);
        EXPECT_EQ(messages.captions, QStringList{u("澄源rivodaz")});
        grid->setCurrentRow(rowOf(grid, "水电费支出"));
        // Removes the row behind the form's back, as another station would.
        db().run(u("delete from 费用登记表 where 编号=:id"), {{"id", id}});
        messages.expectQuestion(u("确实要删除数据吗？"), true);
        QTest::mouseClick(child<QPushButton>(query, u("删除")), Qt::LeftButton);
        EXPECT_EQ(messages.informations,
                  (QStringList{u("该记录是业务自动产生的不能删除！！"), u("该记录已经被其他电脑删除，请重新查询！！")}));
        // The vanished row is dropped from the grid, leaving the business row and 12.5.
        EXPECT_EQ(grid->rowCount(), 2);
    });
    EXPECT_EQ(rows(), 2);

    // After a change through the query the menu starts a new entry again.
    withModal([&] { main.action(u("其他支出登记"))->trigger(); }, [&](QWidget* form) {
        // Key 0 means the form is in new-entry mode, not still editing the changed row.
        EXPECT_EQ(qobject_cast<HandEntryForm*>(form)->editKey(), 0);
        EXPECT_TRUE(child<QLineEdit>(form, u("金额"))->text().isEmpty());
    });
}

TEST_P(LedgerFormTest, TheCategoryListAddsAndDeletesNames)
{
    Tmain main;
    wireMoneyForms(main);
    // wireMoneyForms makes the category list available from the registry.
    auto* list = FormRegistry::instance().get<TFzhichu_lb>();
    ASSERT_NE(list, nullptr);
    list->show();
    QTest::mouseClick(child<QPushButton>(list, u("新增")), Qt::LeftButton);
    child<QLineEdit>(list, u("支出类别"))->setText(u("油费"));
    QTest::mouseClick(child<QPushButton>(list, u("保存")), Qt::LeftButton);
    const int at = list->grid()->findRow(u("支出类别"), u("油费"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(list->grid()->currentRow(), at);
    // Pressing save again with nothing changed must show no message at all.
    QTest::mouseClick(child<QPushButton>(list, u("保存")), Qt::LeftButton);  // unchanged: nothing to say
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join('|').toStdString();
    messages.expectQuestion(u("确实要删除吗？"), true);
    QTest::mouseClick(child<QPushButton>(list, u("删除")), Qt::LeftButton);
    EXPECT_EQ(list->grid()->findRow(u("支出类别"), u("油费")), -1);
    EXPECT_EQ(db().scalar(u("select count(*) from 支出类别 where 支出类别='油费'")).toInt(), 0);
}

TEST_P(LedgerFormTest, TodaysSlipFromTheBoardShowsAndPrintsTheDaysFigures)
{
    // 18:30 still counts as today. The 999 row dated the 10th stays out of every figure.
    business("送水收款", true, "80", "2026-12-11 18:30:00");
    business("水票销售", true, "200", "2026-12-11");
    business("桶押金返还", false, "-40", "2026-12-11");
    business("送水收款", true, "999", "2026-12-10");
    // Positional entry: income, name, amount, worker and day.
    ASSERT_TRUE(HandEntries(db()).add({true, u("卖废品"), "12", u("李四"), QDate(2026, 12, 11)}));
    // The order line feeds 饮水机销售. The shown figures keep it out of 总收入, which is 80 + 200 + 12 =
    // 292, and out of the balance, which is 292 - 40 = 252.
    addOrderLine(db(), {{"产品类型", "饮水机"}, {"实付货款", money("298").toVariant()}});
    Tmain main;
    wireMoneyForms(main);

    // Before any query the slip prints the zeros on screen, without a period.
    auto* slip = FormRegistry::instance().get<Tyewudan>();
    ASSERT_NE(slip, nullptr);
    // Before any query the printout carries no period, so the 从 of the period text is absent.
    EXPECT_FALSE(slip->printout().html.contains(u("从")));

    auto* button = child<QPushButton>(main.board(), u("今日收支汇总单"));
    ASSERT_TRUE(button->isEnabled());
    withModal([&] { button->click(); }, [&](QWidget* w) {
        // The board button opens the same registered slip instance.
        ASSERT_EQ(w, slip);
        const std::pair<const char*, const char*> shown[] = {
            {"总收入", "292"},  {"总支出", "-40"},   {"收支余额", "252"},  {"开单收款", "80"},
            {"水票销售", "200"}, {"退桶押金", "-40"}, {"其他收入", "12"},  {"其他支出", "0"},
            {"饮水机销售", "298"}, {"收桶押金", "0"},
        };
        for (const auto& [caption, value] : shown)
            EXPECT_EQ(slip->figure(u(caption)), u(value)) << caption;
        QString preview;
        withModal([&] { QTest::mouseClick(child<QPushButton>(slip, u("打印")), Qt::LeftButton); },
                  [&](QWidget* p) { preview = p->metaObject()->className(); });
        EXPECT_EQ(preview, "QPrintPreviewDialog");
    });
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join('|').toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u("slip.pdf"));
    QString error;
    // The same printout that was previewed is written to PDF.
    ASSERT_TRUE(printing::printToPdf(slip->printout(), pdf, &error)) << error.toStdString();
    // With TONGSHUI_SCREENSHOTS=<folder> the page is kept there to be looked at.
    if (const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS"); !folder.isEmpty())
        QFile::copy(pdf, QDir(folder).filePath(u("业务交接单.pdf")));
    // The expected texts are squeezed the same way, so they compare without spacing or radical
    // glyphs.
    const QString text = pdfText(pdf);
    for (const char* wanted :
         {"清泉水站", "业务交接单", "从2026-12-11到2026-12-11", "总收入：292", "总支出：-40", "其中收入：",
          "送水收款：80", "水票销售：200", "饮水机销售：298", "其他收入：12", "收桶租金：0", "收桶押金：0",
          "收饮水机租金：0", "收饮水机押金：0", "饮水机清洗：0", "其中支出：", "退饮水机押金：0", "退桶押金：-40",
          "水票回收支出：0", "其他支出：0", "收支余额：252"})
        EXPECT_TRUE(text.contains(squeezed(u(wanted)))) << wanted << "\n" << text.toStdString();
}

TS_BOTH_ENGINES(LedgerFormTest);

} // namespace
} // namespace ts
