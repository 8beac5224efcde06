// Ticket numbers typed on the forms that sell them and take them back, and
// the amounts typed beside them on the receipt.

#include "customers/Ukehu_add.h"
#include "money/Uhuankuan_huanpiao.h"
#include "money/Ushoukuan.h"
#include "session/clock.h"
#include "storage/db.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace ts {
namespace {

using namespace ts::test;

// Types ticket numbers and amounts into the customer sale form, the receipt and the repayment
// form, and checks what each one writes or refuses. SetUp fixes the clock at 16:00 on the 11th and
// seeds a warehouse, the region 海淀区, and the product 桶装水 with a ticket price of 8 and 100 in
// ticket stock. The first test follows three tickets through a sale, a return on a receipt, and
// the repayment of an IOU. The second feeds ranges at and near the 64-bit integer limits to both
// the sale and repayment forms. The third tries deposits on the receipt that are not valid
// amounts.
const QString kDoc = QStringLiteral("202612110001");

class TypedTicketsFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Without a database, neither the clock nor the seed data is set.
        if (!db_)
            return;
        clock::setNow(QDateTime(QDate(2026, 12, 11), QTime(16, 0)));
        addWarehouse(db(), QStringLiteral("一号库"));
        addRegion(db(), QStringLiteral("海淀区"));
        addProduct(db(), {{"产品名称", "桶装水"}, {"水票优惠单价", 8}});
        db().exec("insert into 水票库存表 (商品名称,数量) values ('桶装水',100)");
    }
    void TearDown() override
    {
        // Undoes the fixed time set in SetUp before the base teardown runs.
        clock::reset();
        FormTest::TearDown();
    }

    // The customer form with its sale page open and tracking ticked.
    void openSale(Tkehu_add& form)
    {
        form.show();
        // The sale controls sit on the third tab, index 2.
        form.findChild<QTabWidget*>()->setCurrentIndex(2);
        child<QCheckBox>(form, "水票销售")->setChecked(true);
        child<QCheckBox>(form, "水票跟踪")->setChecked(true);
    }
    // Fills prefix, start and end, then presses 添加. A refusal shows up only in
    // messages.informations.
    void typeRange(QWidget& form, const char* prefix, const char* from, const char* to)
    {
        child<QLineEdit>(form, "前缀")->setText(prefix);
        child<QLineEdit>(form, "从")->setText(from);
        child<QLineEdit>(form, "到")->setText(to);
        QTest::mouseClick(child<QPushButton>(form, "添加"), Qt::LeftButton);
    }
    // Counts the rows of the named table, to show that nothing was written.
    int rows(const char* table)
    {
        return db().scalar(QStringLiteral("select count(*) from ") + QString::fromUtf8(table)).toInt();
    }
};

TEST_P(TypedTicketsFormTest, TicketsSoldAs0001To0003ComeBackTypedTheSameWay)
{
    Tkehu_add sale;
    openSale(sale);
    child<QLineEdit>(sale, "客户姓名")->setText("王芳");
    child<QLineEdit>(sale, "地址")->setText("花园路1号");
    QTest::keyClicks(child<QLineEdit>(sale, "电话"), "13911112222");
    child<QComboBox>(sale, "一级")->setCurrentText("海淀区");
    child<QComboBox>(sale, "商品名称")->setCurrentText("桶装水");
    QTest::keyClicks(child<QLineEdit>(sale, "购买数量"), "3");
    // 24 is 3 tickets at the 水票优惠单价 of 8 seeded in SetUp.
    QTest::keyClicks(child<QLineEdit>(sale, "实付货款"), "24");
    // Prefix T with 0001–0003 keeps the leading zeros, so the stored numbers are T0001 to T0003.
    typeRange(sale, "T", "0001", "0003");
    QTest::mouseClick(child<QPushButton>(sale, "确定"), Qt::LeftButton);
    // Any information message here means the sale was refused; the messages are joined into the
    // failure text.
    ASSERT_TRUE(messages.informations.isEmpty()) << messages.informations.join("|").toStdString();
    const qint64 customer = sale.savedId();
    EXPECT_EQ(db().select("select 水票号码 from 水票跟踪 order by 水票号码").texts(0),
              (QStringList{"T0001", "T0002", "T0003"}));

    // Two of them come back with an order, typed as they were sold.
    addOrderLine(db(), {{"客户编号", customer}, {"客户姓名", "王芳"}, {"收款方式", "水票"}, {"数量", 2}});
    Tshoukuan receipt;
    receipt.prepare(kDoc, QStringLiteral("收票"));
    receipt.show();
    child<QCheckBox>(receipt, "水票跟踪")->setChecked(true);
    // The padded " T0002 " must come back stored as T0002, so the spaces around a typed number do
    // not stop the match.
    for (const char* n : {"T0001", " T0002 "}) {
        child<QLineEdit>(receipt, "水票号码")->setText(n);
        QTest::mouseClick(child<QPushButton>(receipt, "添加"), Qt::LeftButton);
    }
    QTest::mouseClick(child<QPushButton>(receipt, "收款"), Qt::LeftButton);
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join("|").toStdString();
    EXPECT_EQ(db().select("select 水票号码 from 水票跟踪 where 单据编号=:doc order by 水票号码", {{"doc", kDoc}}).texts(0),
              (QStringList{"T0001", "T0002"}));

    // The last one repays an IOU, typed as a range again.
    const qint64 iou = addOrderLine(db(), {{"单据编号", "202612110002"}, {"客户编号", customer}, {"客户姓名", "王芳"},
                                           {"收款方式", "签单"}, {"数量", 1}});
    TFhuankuan_huanpiao repay;
    repay.setLines({iou});
    repay.show();
    child<QRadioButton>(repay, "还票")->setChecked(true);
    child<QCheckBox>(repay, "水票跟踪")->setChecked(true);
    // A range with equal ends adds exactly one number.
    typeRange(repay, "T", "0003", "0003");
    EXPECT_EQ(repay.numbers(), QStringList{"T0003"});
    // Answers yes to the confirmation that the 确定 press asks for.
    messages.expectQuestion(QStringLiteral("确实要还款或者还票操作吗？"), true);
    QTest::mouseClick(child<QPushButton>(repay, "确定"), Qt::LeftButton);
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join("|").toStdString();
    // All three sold tickets now carry a 消费时间: two from the receipt and one from the repayment.
    EXPECT_EQ(db().scalar("select count(*) from 水票跟踪 where 消费时间 is null").toInt(), 0);
}

TEST_P(TypedTicketsFormTest, RangesAtTheIntegerLimitsAreRefusedWithNothingWritten)
{
    // Each case breaks one rule: a minus sign is not a digit, 19 digits exceed 18 at either end,
    // and 0 to 999999999999999999 fits in 18 digits but spans far more than 1000 numbers.
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"-9223372036854775808", "9223372036854775807", "起始号码和结束号码只能是数字！！"},
        {"9223372036854775806", "9223372036854775807", "起始号码和结束号码最多18位数字！！"},
        {"1", "9223372036854775807", "起始号码和结束号码最多18位数字！！"},
        {"0", "999999999999999999", "一次最多添加1000个水票号码，请分几次添加！！"},
    };
    Tkehu_add sale;
    openSale(sale);
    // An IOU line for the repayment form to take tickets back against.
    const qint64 iou = addOrderLine(db(), {{"收款方式", "签单"}});
    TFhuankuan_huanpiao repay;
    repay.setLines({iou});
    repay.show();
    child<QRadioButton>(repay, "还票")->setChecked(true);
    child<QCheckBox>(repay, "水票跟踪")->setChecked(true);
    // The same range goes to both forms, so each case expects its message twice, the sale's first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        messages.informations.clear();
        typeRange(sale, "", c.from, c.to);
        typeRange(repay, "", c.from, c.to);
        EXPECT_EQ(messages.informations, (QStringList{c.message, c.message}));
        EXPECT_EQ(child<QListWidget>(sale, "水票号码")->count(), 0);
        EXPECT_TRUE(repay.numbers().isEmpty());
    }
    // The sale is never confirmed, so no customer row exists, and no ticket or repayment row was
    // written.
    EXPECT_EQ(rows("水票跟踪"), 0);
    EXPECT_EQ(rows("客户资料"), 0);
    EXPECT_EQ(rows("签单还票明细表"), 0);
}

TEST_P(TypedTicketsFormTest, TheReceiptRefusesADepositThatIsNoAmount)
{
    const qint64 customer = addCustomer(db(), {{"客户姓名", "王老五"}});
    addOrderLine(db(), {{"客户编号", customer}, {"数量", 3}});
    Tshoukuan receipt;
    receipt.prepare(kDoc, QStringLiteral("收款"));
    receipt.show();
    // The deposit field that the receipt checks when 收款 is pressed.
    auto* deposit = child<QLineEdit>(receipt, "租桶押金0");
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"-30", "租桶押金不能是负数！！"},
        {"1e3", "租桶押金必须是数字，例如12.5！！"},
        {"30.00001", "租桶押金最多只能有4位小数！！"},
    };
    for (const auto& c : cases) {
        messages.informations.clear();
        deposit->setText(c.text);
        QTest::mouseClick(child<QPushButton>(receipt, "收款"), Qt::LeftButton);
        EXPECT_EQ(messages.informations, QStringList{c.message}) << c.text;
        // After each refusal the receipt stays open and nothing is booked: no 费用登记表 row and no
        // line marked as paid off.
        EXPECT_TRUE(receipt.isVisible());
        EXPECT_EQ(rows("费用登记表"), 0);
        EXPECT_EQ(db().scalar("select count(*) from 产品销售开票 where 交款完毕=:yes", {{"yes", true}}).toInt(), 0);
    }
    messages.informations.clear();
    // 30.5 has one decimal and is accepted, after which the receipt closes.
    deposit->setText("30.5");
    QTest::mouseClick(child<QPushButton>(receipt, "收款"), Qt::LeftButton);
    EXPECT_TRUE(messages.informations.isEmpty()) << messages.informations.join("|").toStdString();
    EXPECT_FALSE(receipt.isVisible());
}

} // namespace

// Instantiates the parameterized tests for this fixture, outside the anonymous namespace.
TS_BOTH_ENGINES(TypedTicketsFormTest);

} // namespace ts
