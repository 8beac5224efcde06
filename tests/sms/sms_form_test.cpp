// The SMS windows from the main window's 手机短信 menu and its SMS timer,
// against a real HTTP server on 127.0.0.1 that plays the gateway: the
// account checked and saved (or not) without the window waiting, the
// balance page, a message written to customers picked from the list, the
// send log and its deletions, and a queued message sent by the timer.

#include "app/Umain.h"
#include "app/Usms_wiring.h"
#include "session/app_context.h"
#include "sms/Uduanxin_fasong.h"
#include "sms/Uduanxin_fasong_xiangxi.h"
#include "sms/Uduanxin_zhanghu.h"
#include "sms/outbox.h"
#include "sms/sms_account.h"
#include "sms/sms_desk.h"
#include "sms/sms_password.h"
#include "storage/db.h"
#include "storage/settings_files.h"
#include "support/builders.h"
#include "support/forms/form_fixture.h"
#include "support/http_gateway.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace ts {
namespace {

using namespace ts::test;

// Turns a UTF-8 literal into a QString for the Chinese menu entries, widgets, messages and columns
// below.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Takes the addresses the program hands the desktop's browser.
class Browser : public QObject {
    Q_OBJECT
public:
    // Registers itself for http URLs so QDesktopServices hands them to open instead of a real
    // browser; the destructor removes the handler again.
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

class SmsFormsTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both gateway sections of the station file point at the local server, so whichever
        // gateway the window picks, its requests arrive here.
        ASSERT_TRUE(server_.listen());
        for (const char* section : {"短信网关1", "短信网关2"})
            ASSERT_TRUE(writeSetting(programDir(), kStationFile, u(section), valueKey(), server_.host()));
        main_ = std::make_unique<Tmain>();
        wireSmsForms(*main_);
    }
    void TearDown() override
    {
        main_.reset();
        FormTest::TearDown();
    }

    static void click(QWidget* form, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(form, u(button)), Qt::LeftButton);
    }
    // With TONGSHUI_SCREENSHOTS=<folder> the window is kept as a picture
    // there, at the size it has on a 1024×768 screen.
    // `settle`: let the window draw itself first, which runs the event loop.
    static void picture(QWidget* w, const QString& name, bool settle = true)
    {
        const QString folder = qEnvironmentVariable("TONGSHUI_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        if (settle)
            QTest::qWait(50);
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    void trigger(const char* entry)
    {
        QAction* action = main_->action(u(entry));
        ASSERT_NE(action, nullptr) << entry;
        // A disabled entry fails the test instead of being triggered silently.
        ASSERT_TRUE(action->isEnabled()) << entry;
        action->trigger();
    }
    QTimer* smsTimer() const { return main_->timer(QStringLiteral("Timer_duanxin")); }

    // Types the account into the open account window.
    static void typeAccount(QWidget* form, const QString& password, const char* gateway)
    {
        child<QLineEdit>(form, u("帐户名"))->setText(u("station7"));
        child<QLineEdit>(form, u("密码"))->setText(password);
        child<QLineEdit>(form, u("自动发短信尾部文字"))->setText(u("【清泉】"));
        // The radio button with the gateway's name chooses which gateway is asked.
        child<QRadioButton>(form, u(gateway))->setChecked(true);
    }
    // Until the gateway's answer has been told.
    static void waitForAnswer(QWidget* form)
    {
        auto* account = qobject_cast<TFduanxin_zhanghu*>(form);
        ASSERT_NE(account, nullptr);
        // Polls until the account window has finished asking the gateway, failing after 20
        // seconds; a window of any other type fails first.
        ASSERT_TRUE(QTest::qWaitFor([account] { return !account->isChecking(); }, 20'000));
    }

    Rows outbox()
    {
        // Ordered by zdid, so row 0 is the earliest message queued.
        return db().select(QStringLiteral("select zdid,shouji,neirong,xingming,fssj,fasongwanbi,zt "
                                          "from fasongneirong order by zdid"));
    }

    HttpGateway server_;
    std::unique_ptr<Tmain> main_;
    // &, # and + would change a URL query unless escaped, so this password shows whether it
    // reaches the gateway intact.
    const QString password_ = u("密&码#1+");
};

TEST_P(SmsFormsTest, TheAccountIsSavedOnlyWhenItsGatewayKnowsItAndTheTimerFollows)
{
    struct Case {
        const char* gateway;
        const char* page;
        QStringList told;
        bool saved;
    };
    // Gateway 1 answers with an error page and nothing is saved; gateway 2's Balance=56780 is told
    // as 56.78, and then the account is saved.
    const QList<Case> cases{
        {"短信网关1", "<body>用户名或密码错误</body>", {u("短信帐户和密码错误！！")}, false},
        {"短信网关2", "查询成功 Balance=56780;BalanceUsed=120", {u("账户余额：56.78"), u("短信帐户设置完毕！！")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        server_.setPage(u(c.page));
        // Messages from the previous case are cleared, so each case's list holds only its own.
        messages.clear();
        withModal([&] { trigger("短信帐户设置"); }, [&](QWidget* form) {
            typeAccount(form, password_, c.gateway);
            click(form, "确定");
            // The gateway is asked while the window goes on: busy, not frozen,
            // and not to be asked twice.
            EXPECT_TRUE(child<QLabel>(form, u("正在查询"))->isVisible());
            EXPECT_FALSE(child<QPushButton>(form, u("确定"))->isEnabled());
            EXPECT_FALSE(child<QPushButton>(form, u("删除帐户"))->isEnabled());
            EXPECT_TRUE(messages.informations.isEmpty());
            if (c.saved)
                picture(form, QStringLiteral("TFduanxin_zhanghu_busy"), false);
            waitForAnswer(form);
            EXPECT_EQ(messages.informations, c.told);
            EXPECT_FALSE(child<QLabel>(form, u("正在查询"))->isVisible());
            EXPECT_TRUE(child<QPushButton>(form, u("确定"))->isEnabled());
            if (c.saved)
                picture(form, QStringLiteral("TFduanxin_zhanghu"));
        });
        // Saving the account and starting the SMS timer both follow the gateway's acceptance.
        EXPECT_EQ(sms::Accounts(db()).load().has_value(), c.saved);
        EXPECT_EQ(smsTimer()->isActive(), c.saved);
    }
    // The stored password is the encoded form, not the typed text.
    EXPECT_EQ(db().scalar(u("select 密码 from 短信帐户")).toString(), sms::encodePassword(password_));
    EXPECT_EQ(db().scalar(u("select 网关 from 短信帐户")).toString(), u("网关2"));

    // Shown again, the window holds what was saved; 删除帐户 asks, empties
    // the table and the name and password, and stops the timer.
    withModal([&] { trigger("短信帐户设置"); }, [&](QWidget* form) {
        EXPECT_EQ(child<QLineEdit>(form, u("帐户名"))->text(), u("station7"));
        EXPECT_EQ(child<QLineEdit>(form, u("密码"))->text(), password_);
        EXPECT_EQ(child<QLineEdit>(form, u("密码"))->echoMode(), QLineEdit::Password);
        EXPECT_EQ(child<QLineEdit>(form, u("自动发短信尾部文字"))->text(), u("【清泉】"));
        EXPECT_TRUE(child<QRadioButton>(form, u("短信网关2"))->isChecked());
        messages.expectQuestion(u("确实要删除短信帐户吗？"), true);
        click(form, "删除帐户");
        EXPECT_TRUE(child<QLineEdit>(form, u("帐户名"))->text().isEmpty());
        EXPECT_TRUE(child<QLineEdit>(form, u("密码"))->text().isEmpty());
    });
    EXPECT_EQ(db().scalar(u("select count(*) from 短信帐户")).toInt(), 0);
    EXPECT_FALSE(smsTimer()->isActive());
}

TEST_P(SmsFormsTest, TheBalanceOfTheFirstGatewayOpensInTheBrowserTheSecondIsCheckedHere)
{
    Browser browser;
    server_.setPage(u("查询成功 Balance=7000;BalanceUsed=0"));
    withModal([&] { trigger("短信帐户设置"); }, [&](QWidget* form) {
        typeAccount(form, password_, "短信网关1");
        // Gateway 1's balance is only a page opened in the browser: ye.htm on the server's port,
        // with the user name.
        click(form, "查询余额");
        ASSERT_EQ(browser.opened.size(), 1);
        const QUrl page = browser.opened.first();
        EXPECT_EQ(page.port(), server_.port());
        EXPECT_EQ(page.path(), u("/ye.htm"));
        EXPECT_EQ(QUrlQuery(page).queryItemValue(QStringLiteral("user")), u("station7"));
        // Only the browser went there; nothing was checked or saved.
        EXPECT_TRUE(server_.requests().isEmpty());
        EXPECT_FALSE(sms::Accounts(db()).load().has_value());

        child<QRadioButton>(form, u("短信网关2"))->setChecked(true);
        // Gateway 2's balance is asked here; that check also saves the account and starts the
        // timer, as the checks after the window show.
        click(form, "查询余额");
        waitForAnswer(form);
        EXPECT_EQ(browser.opened.size(), 1);
        ASSERT_EQ(server_.requests().size(), 1);
        EXPECT_EQ(server_.requests().first().path, u("/UserInterface/GetUserInfo.asp"));
        // The password comes back unchanged from the query.
        EXPECT_EQ(server_.requests().first().query.value(QStringLiteral("Password")), password_);
        EXPECT_EQ(messages.informations, (QStringList{u("账户余额：7"), u("短信帐户设置完毕！！")}));
    });
    EXPECT_EQ(sms::Accounts(db()).load()->gateway, u("网关2"));
    EXPECT_TRUE(smsTimer()->isActive());
}

TEST_P(SmsFormsTest, AMessageToTwoPickedCustomersIsQueuedListedAndDeleted)
{
    addCustomer(db(), {{u("客户姓名"), u("张三")}, {u("联系电话"), u("13800000001")}, {u("手工编码"), u("A01")}});
    addCustomer(db(), {{u("客户姓名"), u("李四")}, {u("联系电话"), u("13900000002")}, {u("手工编码"), u("A02")}});
    addCustomer(db(), {{u("客户姓名"), u("王五")}, {u("联系电话"), u("13700000003")}, {u("手工编码"), u("A03")}});

    trigger("发送短信");
    auto* form = FormRegistry::instance().get<TFduanxin_fasong>();
    ASSERT_NE(form, nullptr);
    // Beside the main window, not over it.
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    ASSERT_EQ(form->grid()->rowCount(), 3);
    auto* numbers = child<QPlainTextEdit>(form, u("手机号"));
    auto* content = child<QPlainTextEdit>(form, u("短信内容"));

    // Row 1 is picked twice to show duplicate picks are dropped.
    for (int row : {0, 1, 1}) {
        form->grid()->setCurrentRow(row);
        click(form, ">");
    }
    // A customer picked twice gets the message once.
    EXPECT_EQ(numbers->toPlainText(), u("13800000001,13900000002"));
    content->setPlainText(u("明天停水，请提前订水"));
    picture(form, QStringLiteral("TFduanxin_fasong"));
    // One outbox row holds both numbers, comma-joined, with no name and no send time, and is not
    // yet sent.
    click(form, "发送");
    EXPECT_EQ(messages.informations, QStringList{u("录入完毕！！")});
    EXPECT_TRUE(numbers->toPlainText().isEmpty());
    EXPECT_TRUE(content->toPlainText().isEmpty());
    Rows r = outbox();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, u("shouji")), u("13800000001,13900000002"));
    EXPECT_EQ(r.text(0, u("neirong")), u("明天停水，请提前订水"));
    EXPECT_EQ(r.text(0, u("xingming")), QString());
    EXPECT_EQ(r.text(0, u("fssj")), QString());
    EXPECT_FALSE(r.value(0, u("fasongwanbi")).toBool());

    // A search by name with Enter, which sends nothing; ">>" with what it
    // lists, and a time that is none.
    messages.clear();
    content->setPlainText(u("您的水票即将用完"));
    child<QComboBox>(form, u("查询方式"))->setCurrentText(u("客户姓名"));
    auto* search = child<QLineEdit>(form, u("查询内容"));
    search->setText(u("王"));
    // Enter in the search field filters the list and queues nothing.
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(form->grid()->rowCount(), 1);
    EXPECT_TRUE(messages.informations.isEmpty());
    EXPECT_EQ(outbox().size(), 1);
    // ">>" adds every listed customer's number, here only 王五's.
    click(form, ">>");
    EXPECT_EQ(numbers->toPlainText(), u("13700000003"));
    child<QRadioButton>(form, u("定时发送"))->setChecked(true);
    auto* at = child<QLineEdit>(form, u("发送时间"));
    EXPECT_TRUE(at->isVisible());
    // A time that cannot be parsed is refused, with the expected format shown.
    at->setText(u("明天上午"));
    messages.clear();
    click(form, "发送");
    EXPECT_EQ(messages.informations, QStringList{u("定时发送的时间不正确，请按“2026-12-31 08:30:00”的格式输入！！")});
    EXPECT_EQ(outbox().size(), 1);
    EXPECT_EQ(numbers->toPlainText(), u("13700000003")) << "a refusal keeps what was typed";
    // 2026/12/21 8:05 is stored as 2026-12-21 08:05:00.
    at->setText(u("2026/12/21 8:05"));
    picture(form, QStringLiteral("TFduanxin_fasong_timed"));
    click(form, "发送");
    r = outbox();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.text(1, u("shouji")), u("13700000003"));
    EXPECT_EQ(r.text(1, u("fssj")), u("2026-12-21 08:05:00"));
    form->close();

    // The log lists both; 删除 asks and deletes the selected one.
    messages.clear();
    withModal([&] { trigger("短信发送情况"); }, [&](QWidget* log) {
        auto* list = qobject_cast<TFduanxin_fasong_xiangxi*>(log);
        ASSERT_NE(list, nullptr);
        DataGrid* grid = list->grid();
        ASSERT_EQ(grid->rowCount(), 2);
        // Each outbox column shown in the log, with its title.
        const std::pair<const char*, const char*> columns[] = {{"shouji", "手机"},    {"ygid", "员工编号"},
                                                               {"xingming", "接收人姓名"}, {"neirong", "发送内容"},
                                                               {"zt", "发送完毕"},   {"fssj", "发送时间"}};
        for (const auto& [field, title] : columns) {
            EXPECT_TRUE(grid->isColumnShown(QString::fromLatin1(field))) << field;
            EXPECT_EQ(grid->title(QString::fromLatin1(field)), u(title));
        }
        EXPECT_EQ(grid->text(0, QStringLiteral("shouji")), u("13800000001,13900000002"));
        EXPECT_EQ(grid->text(0, QStringLiteral("neirong")), u("明天停水，请提前订水"));
        picture(log, QStringLiteral("TFduanxin_fasong_xiangxi"));
        grid->setCurrentRow(0);
        // 删除 removes only the selected row, after asking.
        messages.expectQuestion(u("确实要删除吗？"), true);
        click(log, "删除");
        EXPECT_EQ(messages.informations, QStringList{u("删除完毕！！")});
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->text(0, QStringLiteral("shouji")), u("13700000003"));
    });
    r = outbox();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, u("shouji")), u("13700000003"));
}

TEST_P(SmsFormsTest, DeletingAllTakesWhatTheLogListsAndAnEmptyListSaysSo)
{
    sms::Desk desk(db());
    ASSERT_TRUE(desk.queue({u("13800000001"), u("甲"), false, {}}));
    ASSERT_TRUE(desk.queue({u("13900000002"), u("乙"), false, {}}));
    // The larger zdid is the second message queued, 乙.
    const qint64 sent = db().scalar(u("select max(zdid) from fasongneirong")).toLongLong();
    // Records 乙 as sent at 09:30 on 20 December; 甲 stays waiting.
    db().write([&] { sms::recordAnswer(db(), sent, u("发送成功"), QDateTime(QDate(2026, 12, 20), QTime(9, 30))); });

    withModal([&] { trigger("短信发送情况"); }, [&](QWidget* log) {
        DataGrid* grid = qobject_cast<TFduanxin_fasong_xiangxi*>(log)->grid();
        ASSERT_EQ(grid->rowCount(), 2);
        // 已发送 lists only sent messages, so 甲 is left out.
        child<QComboBox>(log, u("状态"))->setCurrentText(u("已发送"));
        click(log, "查询");
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->text(0, QStringLiteral("zt")), u("发送成功"));
        EXPECT_EQ(grid->text(0, QStringLiteral("fssj")), u("2026-12-20 09:30:00"));

        // Asked and refused: nothing goes.
        messages.expectQuestion(u("确实要全部删除吗？"), false);
        click(log, "全部删除");
        EXPECT_EQ(grid->rowCount(), 1);
        messages.expectQuestion(u("确实要全部删除吗？"), true);
        // 全部删除 takes only what the log lists; the waiting 甲 survives.
        click(log, "全部删除");
        EXPECT_EQ(messages.informations, QStringList{u("清空完毕！！")});
        EXPECT_EQ(grid->rowCount(), 0);

        // Nothing listed: nothing to delete, and nothing is asked.
        messages.clear();
        // With an empty list, both delete buttons refuse at once and ask nothing.
        click(log, "全部删除");
        click(log, "删除");
        EXPECT_EQ(messages.informations,
                  (QStringList{u("没有符合条件的数据，无法删除！！"), u("没有符合条件的数据，无法删除！！")}));
    });
    // The message still waiting was not listed, and stays.
    const Rows r = outbox();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, u("neirong")), u("甲"));
}

TEST_P(SmsFormsTest, TheTimerSendsAQueuedMessageThroughTheGatewayAndStopsWithoutAnAccount)
{
    // The time recorded for the send is this held moment.
    HeldClock held(QDateTime(QDate(2026, 12, 20), QTime(9, 30, 0)));
    server_.setPage(u("<body>您所发送的信息已经成功提交</body>"));
    // An account on gateway 1, whose send request goes to the root path with user, password,
    // phonenumber and text.
    sms::Accounts(db()).save({u("station7"), password_, u("【清泉】"), u("网关1")});
    ASSERT_TRUE(sms::Desk(db()).queue({u("13800000001,13900000002"), u("您好，水已送到"), false, {}}));
    QTimer* timer = smsTimer();
    timer->start();

    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    // The send finishes asynchronously; waits up to 20 seconds for the row to be marked sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outbox().value(0, u("fasongwanbi")).toBool(); }, 20'000));
    ASSERT_EQ(server_.requests().size(), 1);
    const HttpGateway::Request& request = server_.requests().first();
    EXPECT_EQ(request.path, u("/"));
    EXPECT_EQ(request.query.value(QStringLiteral("user")), u("station7"));
    EXPECT_EQ(request.query.value(QStringLiteral("password")), password_);
    EXPECT_EQ(request.query.value(QStringLiteral("phonenumber")), u("13800000001,13900000002"));
    EXPECT_EQ(request.query.value(QStringLiteral("text")), u("您好，水已送到"));
    const Rows r = outbox();
    EXPECT_EQ(r.text(0, u("zt")), u("发送成功"));
    EXPECT_EQ(r.text(0, u("fssj")), u("2026-12-20 09:30:00"));
    // A successful send leaves the timer running.
    EXPECT_TRUE(timer->isActive());

    // Nothing due: the next tick asks nobody.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    EXPECT_EQ(server_.requests().size(), 1);

    // With the account gone, the next tick stops the timer.
    sms::Accounts(db()).remove();
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    EXPECT_FALSE(timer->isActive());
}

TS_BOTH_ENGINES(SmsFormsTest);

} // namespace
} // namespace ts

#include "sms_form_test.moc"
