/*
 * Drives the Tfahuo delivery dialog through its widgets, with time held at 10:20 on 2026-12-11.
 * SetUp builds a depot with workers 张三 and 李四 and one customer, then two undelivered lines under
 * kDoc carrying order time, phone and address. The tests check that confirming writes the chosen
 * worker and time to both lines, that the close-after-save checkbox is saved to the station
 * settings file, that a second form confirming the same order is refused without writing, that
 * printing opens a preview, and that the slip printed to PDF shows both the order and delivery
 * times. Widgets are found by object name through child<>, and shown messages are collected in
 * `messages`.
 */
#include "session/app_context.h"
#include "orders/Ufahuo.h"
#include "orders/delivery.h"
#include "printing/Uprint_output.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "storage/settings_files.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>

namespace ts {
namespace {

using namespace ts::test;

const QString kDoc = QStringLiteral("202612110001");

class DeliveryFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // addDepot returns the ids of the customers it made; first() is the only one given here.
        const qint64 c =
            addDepot(db(), {{}, {}, {{"张三"}, {"李四"}}, {QVariantMap{{"客户姓名", "王老五"}, {"客户单位", "五金店"}}}})
                .first();
        for (const char* product : {"桶装水", "矿泉水"})
            lines_ << addOrderLine(db(), {{"客户编号", c}, {"产品名称", QString::fromUtf8(product)},
                                          {"时间", "2026-12-11 08:15:00"}, {"电话", "13900000001"},
                                          {"地址", "北京市海淀区中关村大街二十七号院"}});
    }
    // Saved as a picture when TONGSHUI_SCREENSHOTS names a folder.
    static void look(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (!folder.isEmpty())
            w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    // Holds the clock, so confirmation stamps 2026-12-11 10:20:00, the value the queries below
    // compare against.
    HeldClock clock_{QDateTime(QDate(2026, 12, 11), QTime(10, 20, 0))};
    QList<qint64> lines_;
};

TEST_P(DeliveryFormTest, ConfirmsWithTheChosenWorkerAndKeepsTheBoxSetting)
{
    // The login value "是" makes the checkbox start ticked, as the next checks expect.
    LoginValues::current().closeDeliveryAfterSave = QStringLiteral("是");
    Tfahuo form;
    form.prepare(kDoc);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    look(&form, QStringLiteral("Tfahuo_order"));

    auto* close = child<QCheckBox>(form, "保存后直接关闭");
    auto* confirm = child<QPushButton>(form, "确定");
    auto* print = child<QPushButton>(form, "打印");
    ASSERT_TRUE(close && confirm && print);
    EXPECT_TRUE(close->isChecked());
    EXPECT_EQ(child<QLineEdit>(form, "客户姓名")->text(), "王老五");
    EXPECT_EQ(child<QLineEdit>(form, "订水时间")->text(), "2026-12-11 08:15:00");
    // Printing stays off until the order has been confirmed.
    EXPECT_FALSE(print->isEnabled());

    // Unticked, the form stays open to print, and the choice is kept.
    close->setChecked(false);
    // Unticking already wrote "否" to the station file before any confirmation; "是" is the default
    // passed to readSetting if the key is missing.
    EXPECT_EQ(readSetting(programDir(), kStationFile, "发货确定按钮直接关闭", valueKey(), "是"), "否");
    child<QComboBox>(form, "配送工")->setCurrentText("李四");
    QTest::mouseClick(confirm, Qt::LeftButton);
    // A successful confirmation shows no information message.
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join("|").toStdString();
    // Unticked, confirming keeps the dialog open, turns confirm off and print on, and stamps both
    // lines with 李四 and the held time.
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 发货完毕=:yes and 配送工='李四' "
                          "and 发货时间='2026-12-11 10:20:00'",
                          {{"yes", true}})
                  .toInt(),
              2);

    form.hide();
}

// Two stations opened the same order; the second confirms after the first.
TEST_P(DeliveryFormTest, TheSecondConfirmationIsRefusedAndChangesNothing)
{
    LoginValues::current().closeDeliveryAfterSave = QStringLiteral("否");
    Tfahuo first;
    Tfahuo second;
    first.prepare(kDoc);
    second.prepare(kDoc);
    child<QComboBox>(first, "配送工")->setCurrentText("张三");
    child<QComboBox>(second, "配送工")->setCurrentText("李四");
    QTest::mouseClick(child<QPushButton>(first, "确定"), Qt::LeftButton);
    clock::setNow(QDateTime(QDate(2026, 12, 11), QTime(11, 0)));
    QTest::mouseClick(child<QPushButton>(second, "确定"), Qt::LeftButton);
    // The second confirmation only gets the already-delivered message, keeps its confirm button
    // enabled and print disabled, and both lines still show 张三 at 10:20.
    EXPECT_EQ(messages.informations, QStringList{"已经发货完毕了"});
    EXPECT_TRUE(child<QPushButton>(second, "确定")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(second, "打印")->isEnabled());
    EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 配送工='张三' and 发货时间='2026-12-11 10:20:00'")
                  .toInt(),
              2);
}

TEST_P(DeliveryFormTest, TickedTheFormClosesOnConfirming)
{
    LoginValues::current().closeDeliveryAfterSave = QStringLiteral("是");
    Tfahuo form;
    form.prepare(kDoc);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    child<QComboBox>(form, "配送工")->setCurrentText("张三");
    QTest::mouseClick(child<QPushButton>(form, "确定"), Qt::LeftButton);
    // Ticked, confirming closes the dialog and accepts it.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_P(DeliveryFormTest, PrintingAfterConfirmingShowsTheSlipInAPreview)
{
    LoginValues& login = LoginValues::current();
    login.closeDeliveryAfterSave = QStringLiteral("否");
    // Preview mode and the POS76 layout are set before the form is made, so the print button
    // should open a preview dialog.
    login.printPreview = QStringLiteral("预览");
    login.singlePrintLayout = QStringLiteral("POS76");
    Tfahuo form;
    form.prepare(kDoc);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    child<QComboBox>(form, "配送工")->setCurrentText("张三");
    QTest::mouseClick(child<QPushButton>(form, "确定"), Qt::LeftButton);
    QString shown;
    // withModal runs the click and hands the modal widget it opens to the second lambda, which
    // records its class name.
    withModal([&] { QTest::mouseClick(child<QPushButton>(form, "打印"), Qt::LeftButton); },
              [&](QWidget* preview) { shown = preview->metaObject()->className(); });
    EXPECT_EQ(shown, "QPrintPreviewDialog");
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join("|").toStdString();
}

// Works on Delivery directly, without the dialog: it confirms at 10:20, then moves the clock to
// 17:45, so the slip must print c.deliveredAt and not the time of printing.
TEST_P(DeliveryFormTest, TheSlipPrintsToPdfWithBothTimes)
{
    Delivery d(db());
    const DeliveryConfirmation c = d.confirm(kDoc, QStringLiteral("张三"));
    ASSERT_TRUE(c.outcome.ok);
    clock::setNow(QDateTime(QDate(2026, 12, 11), QTime(17, 45)));
    const printing::Printout slip =
        printing::deliverySlip(d.slip(kDoc, {"清泉水站", "8888", "欢迎"}, QStringLiteral("张三"), c.deliveredAt, "小王"));
    const QString pdf = dir_.filePath("slip.pdf");
    QString error;
    ASSERT_TRUE(printing::printToPdf(slip, pdf, &error)) << error.toStdString();
    QProcess p;
    // Needs pdftotext on the PATH; its UTF-8 text of the whole PDF goes to stdout, read after
    // waiting up to 60 seconds.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Compared in NFKC: the CJK font draws 水 with the Kangxi radical's glyph,
    // which is what the PDF gives back.
    const QString text = QString::fromUtf8(p.readAllStandardOutput())
                             .normalized(QString::NormalizationForm_KC)
                             .remove(QRegularExpression(QStringLiteral("\\s")));
    for (const char* expected : {"清泉水站", "202612110001", "送水员：张三", "订水时间：2026-12-1108:15:00",
                                 "送水时间：2026-12-1110:20:00", "小王", "送水明细",
                                 "请您评价我们的服务，非常感谢", "非常满意", "基本满意", "不满意"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected).normalized(QString::NormalizationForm_KC)))
            << expected << "\n"
            << text.toStdString();
    // The print time never reaches the slip.
    EXPECT_FALSE(text.contains("17:45"));
}

TS_BOTH_ENGINES(DeliveryFormTest);

} // namespace
} // namespace ts
