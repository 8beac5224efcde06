/*
 * Opens every window the program has and checks that each one fits a 1024×768 screen. The check
 * uses the window's smallest possible size, and also the size it actually opens at compared with
 * the screen's available area. The windows include the login and welcome windows, the main window,
 * every form in FormRegistry, the customer form and a sales window opened for a call. The stored
 * customer, stock and receipt carry very long names, so that widgets sized to their content are
 * measured at a realistic width. A second test loads Qt's Chinese translation and checks the
 * standard message box buttons, and that the box and a non-native file dialog fit the screen
 * width. If TONGSHUI_SCREENSHOTS names a folder, every window is also saved there as a picture.
 */
#include "app/Uhuanying.h"
#include "app/Ulogin.h"
#include "app/Umain.h"
#include "app/Uwiring.h"
#include "session/app_context.h"
#include "customers/Ukehu_add.h"
#include "orders/Uxiaoshou2.h"
#include "stock/stock_movements.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "widgets/application.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace ts {
namespace {

using namespace ts::test;

// The screen the program is made for; the main window's caption says so.
constexpr QSize kScreen(1024, 768);
// What a window system takes for the title bar and frame.
constexpr int kFrame = 40;

class WindowsFitTest : public FormTest {
protected:
    // With TONGSHUI_SCREENSHOTS=<folder> every window is also saved as a
    // picture there, to be looked at on a 1024×768 screen.
    void look(QWidget* w, const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // The smallest size the layout allows is the larger of the two in each direction; for
        // example, a hint of 600×500 with a minimum of 800×0 gives 800×500.
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        EXPECT_LE(least.width(), kScreen.width()) << "wider than the screen at its smallest";
        // For example, 768 − 40 leaves 728 pixels of height for the window's contents.
        EXPECT_LE(least.height(), kScreen.height() - kFrame) << "taller than the screen at its smallest";
        const QRect room = w->screen()->availableGeometry();
        // A window may exceed the available area only as far as its own minimum forces it to, and
        // the checks above already judge that minimum.
        EXPECT_LE(w->width(), std::max(room.width(), least.width()));
        EXPECT_LE(w->height(), std::max(room.height(), least.height()));
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (!folder.isEmpty()) {
            // A short wait lets pending paints finish before the window is grabbed.
            QTest::qWait(50);
            w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
            // The other pages of a tabbed window too.
            if (auto* pages = w->findChild<QTabWidget*>()) {
                // Page 0 was saved just above. Afterwards the window is set back to its first
                // page, so it is left as it was found.
                for (int i = 1; i < pages->count(); ++i) {
                    pages->setCurrentIndex(i);
                    QTest::qWait(50);
                    w->grab().save(QDir(folder).filePath(name + QStringLiteral("_%1.png").arg(i)));
                }
                pages->setCurrentIndex(0);
            }
        }
        // Each window is hidden before the next one is shown, so windows don't pile up on screen.
        w->hide();
    }
};

TEST_P(WindowsFitTest, EveryWindowFitsTheScreen)
{
    addRegion(db(), QStringLiteral("海淀区"), {QStringLiteral("中关村")});
    addCustomer(db(), {{"客户姓名", "北京市海淀区中关村科技园区管理委员会后勤服务中心"},
                       {"联系电话", "010-62345678-8001"},
                       {"联系地址", "北京市海淀区中关村大街一号院二号楼三单元四层四〇一室东侧"},
                       {"客户地区", "海淀区"},
                       {"小区域", "中关村"}});
    // Stock and a receipt of it, under names as long as a station gives them.
    const QString warehouse = QStringLiteral("北京市海淀区中关村第一分店后院仓库");
    const QString product = QStringLiteral("农夫山泉天然饮用水十八点九升桶装（含桶押金）");
    addDepot(db(), {warehouse, {{product, "20", "1.5", 100}}, {}, {}});
    StockDocument receipt;
    receipt.sourceNumber = QStringLiteral("GYS-2026-12-0001");
    receipt.warehouse = warehouse;
    receipt.remark = QStringLiteral("十二月第一批进货，含返还空桶");
    // 12 yuan × 99999 buckets = 1199988 yuan, so the amount columns must hold a seven-digit
    // figure.
    receipt.lines = {StockLine{1, product, QStringLiteral("18.9升"), Money::yuan(12), 99999, Money::yuan(1199988), {}}};
    // The receipt must be stored, or the stock windows would be measured with no rows in them.
    ASSERT_TRUE(StockMovements(db(), QStringLiteral("admin")).receive(receipt).outcome);
    Tlogin login;
    look(&login, QStringLiteral("Tlogin"));
    Thuanying welcome(programDir());
    look(&welcome, QStringLiteral("Thuanying"));

    Tmain main;
    // The forms are wired to the main window before anything is shown, so the windows are measured
    // as they are in use.
    wireForms(main);
    look(&main, QStringLiteral("Tmain"));
    FormRegistry& forms = FormRegistry::instance();
    for (const QString& name : forms.classNames())
        look(forms.form(name), name);
    Tkehu_add customer;
    look(&customer, QStringLiteral("Tkehu_add"));
    // Opens the sales window for an incoming call from the stored customer's telephone number, so
    // it is measured with that customer's long details filled in.
    Txiaoshou2* call = Txiaoshou2::open(QStringLiteral("010-62345678-8001"), Txiaoshou2::Opening::Call);
    look(call, QStringLiteral("Txiaoshou2"));
    // Closes every sales window opened through open, so none outlives the test.
    Txiaoshou2::closeAll();
}

// Qt's own boxes, with Qt's Chinese texts loaded as the program loads them.
TEST(StandardBoxes, SpeakChineseAndFitTheScreen)
{
    QTranslator translation;
    // The translation is loaded the way Application does it, and installed, so the boxes built
    // afterwards pick up Qt's Chinese button texts.
    ASSERT_TRUE(Application::loadQtTranslation(translation));
    QCoreApplication::installTranslator(&translation);
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("澄源rivodaz"), QStringLiteral("确实要退出吗？"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        QFileDialog files(nullptr, QStringLiteral("导出至excel文件"), QDir::tempPath(), QStringLiteral("Excel文件 (*.xlsx)"));
        // With the non-native dialog, Qt's own widget is measured and grabbed rather than the
        // platform's dialog.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptSave);
        for (QWidget* w : std::initializer_list<QWidget*>{&box, &files}) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            // Only the width is checked for these boxes.
            EXPECT_LE(w->width(), kScreen.width());
            const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
            if (!folder.isEmpty()) {
                QTest::qWait(50);
                // Each picture is named after the widget's class, for example QMessageBox.png.
                w->grab().save(QDir(folder).filePath(QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(".png")));
            }
            w->hide();
        }
    }
    // The translator is removed, so later tests run without it.
    QCoreApplication::removeTranslator(&translation);
}

TS_BOTH_ENGINES(WindowsFitTest);

} // namespace
} // namespace ts
