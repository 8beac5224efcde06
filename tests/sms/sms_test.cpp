// The SMS sender and the account check against a real HTTP server on
// 127.0.0.1 that plays the gateway, on both engines.

#include "session/clock.h"
#include "sms/gateway.h"
#include "sms/outbox.h"
#include "sms/sms_account.h"
#include "sms/sms_desk.h"
#include "sms/sms_password.h"
#include "sms/sms_sender.h"
#include "storage/settings_files.h"
#include "support/builders.h"
#include "support/http_gateway.h"
#include "support/test_db.h"

#include <QDir>
#include <QTest>

namespace ts {
namespace {

using namespace ts::test;

// Converts UTF-8 literals to QString, so the Chinese page texts, gateway names and expected
// results in these tests compare correctly.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// ---- the stored password ----

TEST(SmsPassword, EncodesSixBitGroupsFromCode60)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Each byte contributes six-bit groups, and each group becomes the character 60 plus its
    // value. "A" is 0x41 = 01000001, which splits into 010000 (16) and 01 padded with four zero
    // bits to 010000 (16), so it is stored as 76, 76, or "LL". "abc" gives 24, 22, 9, 35, which is
    // "TRE_". "ab" ends on a partial group, 0010 padded to 8, which is "TRD". The empty password
    // stays empty in both directions.
    for (const Case& c : {Case{"", ""}, Case{"A", "LL"}, Case{"abc", "TRE_"}, Case{"ab", "TRD"}}) {
        EXPECT_EQ(sms::encodePassword(u(c.typed)), u(c.stored)) << c.typed;
        EXPECT_EQ(sms::decodePassword(u(c.stored)), u(c.typed)) << c.stored;
    }
}

TEST(SmsPassword, ChineseAndSymbolsComeBackByteForByte)
{
    // Covers Chinese, URL-like symbols and a character outside the Basic Multilingual Plane, which
    // takes four UTF-8 bytes.
    for (const char* p : {"水站密码9", "p@ss&#+ 1", "€𝄞"}) {
        const QString stored = sms::encodePassword(u(p));
        // Every stored character must lie between 60 and 123, that is, 60 plus a six-bit value
        // from 0 to 63, whatever the typed text was.
        for (const QChar c : stored)
            EXPECT_TRUE(c.unicode() >= 60 && c.unicode() <= 123) << p;
        EXPECT_EQ(sms::decodePassword(stored), u(p));
    }
}

// The decoder treats a character below 60 as a literal and resets its group state, so the encoded
// runs on either side of it decode on their own.
TEST(SmsPassword, ACharacterBelowTheGroupsIsCopiedAndRestartsThem)
{
    // "LL" is "A" with four filling bits; "1" stands for itself and the
    // groups after it start afresh.
    EXPECT_EQ(sms::decodePassword(u("LL1LL")), u("A1A"));
}

// ---- what the gateways answer ----

TEST(SmsGatewayAnswers, EachAnswerTextGivesItsResult)
{
    struct Case {
        const char* gateway;
        const char* page;
        const char* result;
    };
    // 网关1 is judged by phrases in its HTML body, so "ResultCode=0" means nothing to it and falls
    // to 其他原因. 网关2 is judged by its ResultCode number: 0 is success, 30 is the number error, and
    // both 50 and 500 give the balance result. An unrecognised page from either gateway gives
    // 其他原因.
    for (const Case& c : {
             Case{"网关1", "<body>您所发送的信息已经成功提交</body>", "发送成功"},
             Case{"网关1", "<body>Invalid Parameter</body>", "发送的号码存在错误"},
             Case{"网关1", "<body>Message Quota Exceeded</body>", "余额不足"},
             Case{"网关1", "<body>ResultCode=0</body>", "其他原因"},
             Case{"网关2", "ResultCode=0", "发送成功"},
             Case{"网关2", "ResultCode=30", "发送的号码存在错误"},
             Case{"网关2", "ResultCode=50", "余额不足"},
             Case{"网关2", "ResultCode=500", "余额不足"},
             Case{"网关2", "<html>维护中</html>", "其他原因"},
         }) {
        // The host is left empty here, so answer parsing is shown not to depend on a configured
        // host.
        EXPECT_EQ(sms::gatewayAt(u(c.gateway), QString())->resultOf(u(c.page)), u(c.result)) << c.page;
    }
}

TEST(SmsGatewayAnswers, SecondGatewayTellsItsBalanceInThousandths)
{
    // 网关2 reports Balance in thousandths. 12345 becomes "12.345" and 7000 becomes "7", so trailing
    // zeros and the point are dropped. An empty Balance value gives no result.
    const auto g = sms::gatewayAt(u("网关2"), QString());
    EXPECT_EQ(g->balanceOf(u("成功 Balance=12345;BalanceUsed=10")), u("12.345"));
    EXPECT_EQ(g->balanceOf(u("成功 Balance=7000;BalanceUsed=0")), u("7"));
    EXPECT_EQ(g->balanceOf(u("成功 Balance=;BalanceUsed=0")), std::nullopt);
    // 网关1 has no balance reading, even when its page carries a Balance field.
    EXPECT_EQ(sms::gatewayAt(u("网关1"), QString())->balanceOf(u("余额查询 Balance=1;BalanceUsed=0")), std::nullopt);
}

TEST(SmsGatewayAnswers, HostSettingAndTheFirstGatewaysPort)
{
    // An empty host leaves the gateway unconfigured. The sender turns this case into the 未设置短信网关地址
    // reason checked further down.
    EXPECT_FALSE(sms::gatewayAt(u("网关1"), QString())->configured());
    // 网关1 falls back to port 8000 only when the host names no port; an explicit port such as 9 is
    // kept.
    EXPECT_EQ(sms::gatewayAt(u("网关1"), u("sms.example.com"))->base().port(), 8000);
    EXPECT_EQ(sms::gatewayAt(u("网关1"), u("127.0.0.1:9"))->base().port(), 9);
    // 网关2 gets no default port. QUrl reports -1 for an unset port, so the scheme's own port is
    // used.
    EXPECT_EQ(sms::gatewayAt(u("网关2"), u("http://sms2.example.com"))->base().port(), -1);
    // Anything else than 网关1 (or nothing) is the second gateway.
    EXPECT_EQ(sms::gatewayName(QString()), u("网关1"));
    // An empty name resolves to 网关1.
    EXPECT_EQ(sms::gatewayName(u("网关2")), u("网关2"));
}

// ---- sending, on both engines ----

class SmsTest : public DbTest {
protected:
    void SetUp() override
    {
        // If the base fixture has no database for this engine, the rest of the setup returns early
        // and no server is started.
        DbTest::SetUp();
        if (!db_)
            return;
        ASSERT_TRUE(server_.listen());
        program_ = dir_.path() + QStringLiteral("/program");
        QDir().mkpath(program_);
        // Every test starts with both gateway sections pointing at server_. Tests that need
        // another endpoint, or none, call pointAt again.
        pointAt(server_.host());
    }

    void pointAt(const QString& host)
    {
        // Both sections are written, so whichever gateway the saved account names resolves to the
        // same host.
        for (const char* section : {"短信网关1", "短信网关2"})
            ASSERT_TRUE(writeSetting(program_, kStationFile, u(section), valueKey(), host));
    }

    void saveAccount(const QString& gateway)
    {
        // Fixes the user name, password and signature, so only the gateway differs between tests.
        sms::Accounts(db()).save({u("station7"), password_, u("【清泉】"), gateway});
    }

    qint64 queueMessage(const QString& text, const QString& numbers = QStringLiteral("13800000001"),
                        const QString& at = {})
    {
        // Queues inside a write transaction and returns the new row's id, which row() later looks
        // up.
        return db().write([&] { return sms::queueAt(db(), text, numbers, at); });
    }

    // The short request timeout lets the late and silent server cases fail within a test run.
    sms::Sender::Options fast() const { return {kTimeoutMs, 120}; }

    // One tick of the sender and the wait for its answer to be written.
    sms::Sender::Tick sendOne(sms::Sender& sender)
    {
        // tick() only starts the request. The wait spins the event loop so the in-process
        // HttpGateway can answer and the sender can record the result; a blocking wait would
        // starve the server.
        const sms::Sender::Tick t = sender.tick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sender.inFlight(); }, 20'000));
        return t;
    }

    Rows row(qint64 id)
    {
        // The id is passed as a bound parameter.
        return db().select(QStringLiteral("select * from fasongneirong where zdid=:id"), {{QStringLiteral("id"), id}});
    }

    // Everything the outbox holds, as one text.
    QString outboxText()
    {
        // Joins every column of every outbox row with '|', so a leak of the password into any
        // column shows up as a plain substring.
        QString all;
        const Rows r = db().select(QStringLiteral("select * from fasongneirong"));
        for (const QVariantList& values : r.data())
            for (const QVariant& v : values)
                all += v.toString() + QLatin1Char('|');
        return all;
    }

    // Used both as the sender's request timeout and as the base for the late case's delay.
    static constexpr int kTimeoutMs = 400;
    HttpGateway server_;
    QString program_;
    const QString password_ = u("密&码#1+");
    // Fixes clock::now for each test, so the expected fssj equals this moment exactly. Tests move
    // it forward with clock::setNow.
    HeldClock clock_{QDateTime(QDate(2026, 12, 20), QTime(9, 30, 0))};
};

TEST_P(SmsTest, MessageWithSymbolsAndChineseArrivesIntactAtEitherGateway)
{
    struct Case {
        const char* gateway;
        const char* page;
        const char* path;
        const char* numbersKey;
        const char* textKey;
        const char* userKey;
        const char* passwordKey;
    };
    // The two gateways differ in path and in the query keys for text, numbers, user and password.
    // The checks below read each request through the keys of its own case.
    for (const Case& c : {Case{"网关1", "<body>您所发送的信息已经成功提交</body>", "/", "phonenumber", "text", "user", "password"},
                          Case{"网关2", "ResultCode=0", "/UserInterface/SendSmsBatch.asp", "Mobile", "MsgContent",
                               "UserName", "Password"}}) {
        saveAccount(u(c.gateway));
        server_.setPage(u(c.page));
        // '&', '#', '+', '%', '=' and '?' would all split or cut a query string if they were not
        // escaped, so arriving unchanged proves the escaping works.
        const QString text = u("送水 & 结账 #3 + 50% = 满意?");
        const qint64 id = queueMessage(text, u("13800000001,13900000002"));
        sms::Sender sender(db(), program_, fast());
        EXPECT_EQ(sendOne(sender), sms::Sender::Tick::Sent);

        ASSERT_FALSE(server_.requests().isEmpty());
        const HttpGateway::Request& r = server_.requests().last();
        EXPECT_EQ(r.path, u(c.path));
        EXPECT_EQ(r.query.value(u(c.textKey)), text);
        EXPECT_EQ(r.query.value(u(c.numbersKey)), u("13800000001,13900000002"));
        EXPECT_EQ(r.query.value(u(c.userKey)), u("station7"));
        EXPECT_EQ(r.query.value(u(c.passwordKey)), password_);
        // Only 网关1 is told the charset.
        if (QByteArray(c.gateway) == "网关1") {
            EXPECT_EQ(r.query.value(u("charset")), u("gb2312"));
        }

        const Rows sent = row(id);
        // A success sets fasongwanbi, stores the answer in zt, stamps fssj with the held clock,
        // and clears lingqu, which releases the claim.
        EXPECT_EQ(sent.value(0, u("fasongwanbi")).toBool(), true);
        EXPECT_EQ(sent.text(0, u("zt")), u("发送成功"));
        EXPECT_EQ(sent.text(0, u("fssj")), u("2026-12-20 09:30:00"));
        EXPECT_EQ(sent.text(0, u("lingqu")), QString());
    }
}

TEST_P(SmsTest, AFailedRequestLeavesTheMessageUnsentAndTheNextOneGoes)
{
    struct Case {
        const char* what;
        std::function<void(HttpGateway&)> play;
        const char* zt;
    };
    // The refused and garbage cases share the cannot-connect reason. The late and silent cases
    // share the no-answer reason; the late answer arrives at three times the timeout. An HTTP
    // error status is recorded with its code.
    const QList<Case> cases{
        {"refused", [](HttpGateway& s) { s.refuse(); }, "未发送：无法连接短信网关"},
        {"late", [](HttpGateway& s) { s.setMode(HttpGateway::Mode::Late); s.setLateMs(3 * kTimeoutMs); },
         "未发送：短信网关无应答"},
        {"silent", [](HttpGateway& s) { s.setMode(HttpGateway::Mode::Silent); }, "未发送：短信网关无应答"},
        {"garbage", [](HttpGateway& s) { s.setMode(HttpGateway::Mode::Garbage); }, "未发送：无法连接短信网关"},
        {"server error", [](HttpGateway& s) { s.setStatus(500); }, "未发送：短信网关出错（HTTP 500）"},
    };
    saveAccount(u("网关2"));
    // Each case gets a fresh failing server and an emptied outbox, so the row ids and the request
    // counts of earlier cases do not carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpGateway failing;
        ASSERT_TRUE(failing.listen());
        pointAt(failing.host());
        failing.setPage(u("ResultCode=0"));
        c.play(failing);
        db().write([&] { sms::removeAllMessages(db()); });
        const qint64 first = queueMessage(u("第一条"));
        const qint64 second = queueMessage(u("第二条"));
        sms::Sender sender(db(), program_, fast());
        // Tick::Sent means a request was started, not that the gateway accepted it; the outcome is
        // read from the row.
        EXPECT_EQ(sendOne(sender), sms::Sender::Tick::Sent);
        const Rows r = row(first);
        EXPECT_EQ(r.value(0, u("fasongwanbi")).toBool(), false);
        EXPECT_EQ(r.text(0, u("zt")), u(c.zt));
        EXPECT_EQ(r.text(0, u("fssj")), QString());

        // The failed message waits for its retry; the one behind it is not
        // held back by it.
        pointAt(server_.host());
        server_.setPage(u("ResultCode=0"));
        // The second tick sends the second message rather than retrying the first, so a failed
        // message is not picked up again at once.
        EXPECT_EQ(sendOne(sender), sms::Sender::Tick::Sent);
        EXPECT_EQ(row(second).text(0, u("zt")), u("发送成功"));
        // After that, nothing is due: the failed message is still waiting for its retry.
        EXPECT_EQ(sender.tick(), sms::Sender::Tick::Idle);
        EXPECT_FALSE(outboxText().contains(password_));
    }
}

TEST_P(SmsTest, AnUnknownAnswerIsRecordedAsSentForOtherReasons)
{
    saveAccount(u("网关1"));
    // Control bytes before the HTML still count as an answer: the message is marked sent with
    // 其他原因.
    server_.setPage(u("\x01\x02 <html>随便什么</html>"));
    const qint64 id = queueMessage(u("你好"));
    sms::Sender sender(db(), program_, fast());
    sendOne(sender);
    EXPECT_EQ(row(id).value(0, u("fasongwanbi")).toBool(), true);
    EXPECT_EQ(row(id).text(0, u("zt")), u("其他原因"));
}

TEST_P(SmsTest, ScheduledMessagesGoWhenDueEvenIfTheirSecondWasMissed)
{
    saveAccount(u("网关2"));
    server_.setPage(u("ResultCode=0"));
    const qint64 later = queueMessage(u("稍后"), u("13800000001"), u("2026-12-20 09:31:00"));
    // This message is due half an hour before the held clock and is written with slashes and a
    // one-digit hour. It is still parsed, and it is sent even though its moment has passed.
    const qint64 missed = queueMessage(u("错过"), u("13800000001"), u("2026/12/20 9:00:00"));
    sms::Sender sender(db(), program_, fast());
    EXPECT_EQ(sendOne(sender), sms::Sender::Tick::Sent);
    EXPECT_EQ(row(missed).text(0, u("zt")), u("发送成功"));
    // The other message is due one minute after the held clock, so the sender stays idle until the
    // clock reaches it.
    EXPECT_EQ(sender.tick(), sms::Sender::Tick::Idle);
    EXPECT_EQ(row(later).value(0, u("fasongwanbi")).toBool(), false);

    // Moving the clock five seconds past the due time makes the message go, and fssj records the
    // moment of sending, not the scheduled one.
    clock::setNow(QDateTime(QDate(2026, 12, 20), QTime(9, 31, 5)));
    EXPECT_EQ(sendOne(sender), sms::Sender::Tick::Sent);
    EXPECT_EQ(row(later).text(0, u("zt")), u("发送成功"));
    EXPECT_EQ(row(later).text(0, u("fssj")), u("2026-12-20 09:31:05"));
}

TEST_P(SmsTest, AClaimIsHeldUntilItIsStaleThenTakenAgain)
{
    saveAccount(u("网关2"));
    server_.setPage(u("ResultCode=0"));
    const qint64 id = queueMessage(u("无人应答的站"));
    // Another station took it a minute ago and has not answered.
    db().run(QStringLiteral("update fasongneirong set lingqu=:at,lingquzhe=:s where zdid=:id"),
             {{"at", u("2026-12-20 09:29:00")}, {"s", u("dead-station")}, {"id", id}});
    sms::Sender sender(db(), program_, fast());
    // A claim one minute old still holds, so no request is made. Two minutes later the claim
    // counts as stale and this station takes the message.
    EXPECT_EQ(sender.tick(), sms::Sender::Tick::Idle);
    EXPECT_TRUE(server_.requests().isEmpty());

    clock::setNow(QDateTime(QDate(2026, 12, 20), QTime(9, 31, 0)));
    EXPECT_EQ(sendOne(sender), sms::Sender::Tick::Sent);
    EXPECT_EQ(server_.requests().size(), 1);
    EXPECT_EQ(row(id).text(0, u("zt")), u("发送成功"));
}

TEST_P(SmsTest, NoAccountStopsTheSenderAndAMessageDeletedInFlightIsNotRecorded)
{
    queueMessage(u("无帐户"));
    sms::Sender sender(db(), program_, fast());
    // The sender refuses to run without an account, and an account saved with every field empty
    // counts as none.
    EXPECT_EQ(sender.tick(), sms::Sender::Tick::NoAccount);
    sms::Accounts(db()).save({QString(), QString(), QString(), QString()});
    EXPECT_EQ(sender.tick(), sms::Sender::Tick::NoAccount);

    saveAccount(u("网关2"));
    // The server answers after 100 ms, long enough for a second tick to find the first request
    // still in flight and report Busy.
    server_.setMode(HttpGateway::Mode::Late);
    server_.setLateMs(100);
    server_.setPage(u("ResultCode=0"));
    EXPECT_EQ(sender.tick(), sms::Sender::Tick::Sent);
    EXPECT_EQ(sender.tick(), sms::Sender::Tick::Busy);
    // The outbox is emptied while the request is open. The late answer must not bring the row
    // back, so the count stays zero.
    EXPECT_TRUE(sms::Desk(db()).removeAll().ok);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sender.inFlight(); }, 20'000));
    EXPECT_EQ(sms::outboxCount(db()), 0);
}

TEST_P(SmsTest, NoHostSetLeavesTheMessageUnsentWithTheReason)
{
    saveAccount(u("网关1"));
    pointAt(QString());
    const qint64 id = queueMessage(u("无网关"));
    sms::Sender sender(db(), program_, fast());
    // A missing host is still a Sent tick. The message stays unsent with its reason, the same as a
    // network failure.
    EXPECT_EQ(sendOne(sender), sms::Sender::Tick::Sent);
    EXPECT_EQ(row(id).text(0, u("zt")), u("未发送：未设置短信网关地址"));
    EXPECT_EQ(row(id).value(0, u("fasongwanbi")).toBool(), false);
}

// ---- the account ----

TEST_P(SmsTest, AccountIsSavedOnlyWhenItsGatewayKnowsIt)
{
    struct Case {
        const char* gateway;
        const char* page;
        bool saved;
        QStringList notices;
        const char* path;
    };
    // The refusals first: nothing is saved until a gateway knows the
    // account, and saving again keeps the one row.
    const QList<Case> cases{
        {"网关1", "<body>用户名或密码错误</body>", false, {}, "/ye.htm"},
        {"网关2", "失败", false, {}, "/UserInterface/GetUserInfo.asp"},
        {"网关1", "<body>余额查询 100条</body>", true, {}, "/ye.htm"},
        {"网关2", "查询成功 Balance=56780;BalanceUsed=120", true, {u("账户余额：56.78")},
         "/UserInterface/GetUserInfo.asp"},
    };
    // The cases run in order against one database. The two refusals find nothing saved, and the
    // two acceptances overwrite the same row, as the count after the loop confirms.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        server_.setPage(u(c.page));
        sms::AccountDesk desk(db(), program_);
        desk.setTimeout(kTimeoutMs);
        std::optional<Outcome> result;
        // confirm calls back asynchronously, so the wait keeps the event loop running until the
        // gateway's answer has been judged.
        desk.confirm({u("station7"), password_, u("【清泉】"), u(c.gateway)}, [&](const Outcome& o) { result = o; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20'000));
        // Each gateway's account check has its own path.
        EXPECT_EQ(server_.requests().last().path, u(c.path));
        EXPECT_EQ(result->message, c.saved ? u("短信帐户设置完毕！！") : u("短信帐户和密码错误！！"));
        // Only 网关2 adds a balance notice: 56780 thousandths is shown as 56.78.
        EXPECT_EQ(result->notices, c.notices);
        const std::optional<sms::Account> stored = sms::Accounts(db()).load();
        ASSERT_EQ(stored.has_value(), c.saved);
        if (c.saved) {
            EXPECT_EQ(stored->password, password_);
            EXPECT_EQ(stored->gateway, u(c.gateway));
            EXPECT_EQ(stored->signature, u("【清泉】"));
            // Stored in the encoding every earlier build reads.
            EXPECT_EQ(db().scalar(u("select 密码 from 短信帐户")).toString(), sms::encodePassword(password_));
        }
    }
    EXPECT_EQ(db().scalar(u("select count(*) from 短信帐户")).toInt(), 1);
}

TEST_P(SmsTest, AccountCheckThatReachesNoGatewaySaysSoAndSavesNothing)
{
    // When the connection is refused, the callback still fires, the message stays free of the
    // password, and no account row is written.
    server_.refuse();
    sms::AccountDesk desk(db(), program_);
    desk.setTimeout(kTimeoutMs);
    std::optional<Outcome> result;
    desk.confirm({u("station7"), password_, QString(), u("网关1")}, [&](const Outcome& o) { result = o; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20'000));
    EXPECT_EQ(result->message, u("无法连接短信网关！！"));
    EXPECT_FALSE(result->message.contains(password_));
    EXPECT_FALSE(sms::Accounts(db()).load().has_value());
}

// ---- the send form and the log ----

TEST_P(SmsTest, QueueingChecksItsInputAndStoresTheTimeInTheConvention)
{
    sms::Desk desk(db());
    struct Case {
        sms::Desk::Message m;
        const char* message;
    };
    // A blank number, empty content, free text as a time, a date without a time, and a blank time
    // are each rejected with their own message. A slash-form time with a one-digit hour and no
    // seconds is accepted. A time typed while scheduling is off is ignored.
    for (const Case& c : {Case{{u(" "), u("内容"), false, {}}, "请输入手机号！！"},
                          Case{{u("138"), u(""), false, {}}, "请输入短信内容！！"},
                          Case{{u("138"), u("内容"), true, u("明天上午")},
                               "定时发送的时间不正确，请按“2026-12-31 08:30:00”的格式输入！！"},
                          Case{{u("138"), u("内容"), true, u("2026-12-21")},
                               "定时发送的时间不正确，请按“2026-12-31 08:30:00”的格式输入！！"},
                          Case{{u("138"), u("内容"), true, u(" ")}, "请填写定时发送的时间！！"},
                          Case{{u("138,139"), u("内容"), true, u("2026/12/21 8:05")}, "录入完毕！！"},
                          Case{{u("138"), u("立即"), false, u("2026-12-21 08:05:00")}, "录入完毕！！"}})
        EXPECT_EQ(desk.queue(c.m).message, u(c.message));
    // Only the two accepted entries are stored. The scheduled one is normalised to dash form with
    // seconds, and the immediate one has an empty fssj.
    const Rows r = db().select(QStringLiteral("select shouji,neirong,fssj,fasongwanbi,xingming from fasongneirong order by zdid"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.text(0, u("shouji")), u("138,139"));
    EXPECT_EQ(r.text(0, u("fssj")), u("2026-12-21 08:05:00"));
    EXPECT_EQ(r.text(1, u("fssj")), QString());
    EXPECT_EQ(r.value(1, u("fasongwanbi")).toBool(), false);
}

TEST(SmsDesk, NumbersAreAddedOnceEachWithCommasBetween)
{
    struct Case {
        const char* box;
        QStringList numbers;
        const char* result;
    };
    // Numbers are trimmed, blanks are skipped, numbers already in the box or repeated are dropped,
    // and a trailing comma in the box does not produce an empty entry.
    for (const Case& c : {Case{"", {u("13800000001")}, "13800000001"},
                          Case{"13800000001", {u("13900000002"), u("13700000003")},
                               "13800000001,13900000002,13700000003"},
                          Case{"13800000001,", {u(" 13900000002 ")}, "13800000001,13900000002"},
                          Case{"13800000001", {u("13800000001"), u(""), u("13900000002"), u("13900000002")},
                               "13800000001,13900000002"},
                          Case{"", {u(""), u(" ")}, ""}})
        EXPECT_EQ(sms::Desk::withNumbers(u(c.box), c.numbers), u(c.result)) << c.box;
}

TEST_P(SmsTest, CustomerSearchBindsTheTypedText)
{
    // The customer names and addresses hold '%' and a quote, to show the search text is bound as a
    // value and not as SQL or a wildcard.
    addCustomer(db(), {{u("客户姓名"), u("张%三")}, {u("手工编码"), u("A01")}, {u("联系地址"), u("东街1号")}});
    addCustomer(db(), {{u("客户姓名"), u("李四")}, {u("手工编码"), u("A02")}, {u("联系地址"), u("西街' or 1=1")}});
    struct Case {
        std::optional<sms::Desk::Field> field;
        const char* text;
        QStringList names;
    };
    // With no field everyone is listed. Code matches only in full, so "A0" finds nobody. "%"
    // matches only the name containing it. The injection text matches only the address that
    // literally contains it.
    for (const Case& c : {Case{std::nullopt, "", {u("张%三"), u("李四")}},
                          Case{sms::Desk::Field::Code, "A0", {}},
                          Case{sms::Desk::Field::Code, "A02", {u("李四")}},
                          Case{sms::Desk::Field::Name, "%", {u("张%三")}},
                          Case{sms::Desk::Field::Address, "' or 1=1", {u("李四")}}})
        EXPECT_EQ(db().select(sms::Desk::customers(c.field, u(c.text))).texts(u("客户姓名")), c.names) << c.text;
}

TEST_P(SmsTest, LogFiltersAndDeletes)
{
    sms::Desk desk(db());
    // Deleting from an empty outbox reports that nothing matched, whether a single id is given or
    // not.
    EXPECT_EQ(desk.remove(std::nullopt).message, u("没有符合条件的数据，无法删除！！"));
    EXPECT_EQ(desk.removeAll().message, u("没有符合条件的数据，无法删除！！"));
    const qint64 a = queueMessage(u("甲"), u("13800000001"));
    const qint64 b = queueMessage(u("乙"), u("13900000002"));
    // Recording an answer for b marks it sent, so the true and false filters below split the two
    // messages.
    db().write([&] { sms::recordAnswer(db(), b, u("发送成功"), clock::now()); });
    // The text "0001" selects only 甲, which was queued to 13800000001.
    EXPECT_EQ(db().select(sms::outboxLog(u("0001"))).texts(u("neirong")), QStringList{u("甲")});
    EXPECT_EQ(db().select(sms::outboxLog({}, true)).texts(u("neirong")), QStringList{u("乙")});
    EXPECT_EQ(db().select(sms::outboxLog({}, false)).texts(u("neirong")), QStringList{u("甲")});
    EXPECT_EQ(desk.remove(a).message, u("删除完毕！！"));
    EXPECT_EQ(db().select(sms::outboxLog()).texts(u("neirong")), QStringList{u("乙")});
    EXPECT_EQ(desk.removeAll().message, u("清空完毕！！"));
    EXPECT_EQ(sms::outboxCount(db()), 0);
}

// Registers SmsTest for both engines, so each TEST_P above runs once per engine.
TS_BOTH_ENGINES(SmsTest);

} // namespace
} // namespace ts
