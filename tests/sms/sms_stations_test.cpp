// Two stations run their SMS senders against one outbox and one gateway at
// once: every message reaches the gateway exactly once.

#include "sms/outbox.h"
#include "sms/sms_account.h"
#include "storage/settings_files.h"
#include "support/http_gateway.h"
#include "support/stations.h"

#include <QDir>
#include <QTest>

namespace ts {
namespace {

using namespace ts::test;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class SmsStationsTest : public StationsFixture {};

TEST_P(SmsStationsTest, TwoStationsSendEachMessageOnce)
{
    constexpr int kMessages = 40;
    HttpGateway gateway;
    ASSERT_TRUE(gateway.listen());
    gateway.setPage(u("ResultCode=0"));
    const QString program = dir_.path() + QStringLiteral("/program");
    QDir().mkpath(program);
    ASSERT_TRUE(writeSetting(program, kStationFile, u("短信网关2"), valueKey(), gateway.host()));
    sms::Accounts(db()).save({u("station7"), u("pw"), QString(), u("网关2")});
    db().write([&] {
        for (int i = 0; i < kMessages; ++i)
            sms::queueAt(db(), QStringLiteral("m%1").arg(i), QStringLiteral("13800000001"), QString());
    });

    // The gateway lives in this process: its event loop must run while the
    // stations do, so they are waited for here rather than blocked on.
    auto one = start({QStringLiteral("send-sms"), program});
    auto two = start({QStringLiteral("send-sms"), program});
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return one->state() == QProcess::NotRunning && two->state() == QProcess::NotRunning;
    }, 180'000));
    Attempts a;
    for (QProcess* p : {one.get(), two.get()}) {
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
        a.add(QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
    EXPECT_TRUE(a.other.isEmpty()) << a.other.join('\n').toStdString();
    EXPECT_EQ(a.ok, kMessages);

    QMap<QString, int> requests;
    for (const HttpGateway::Request& r : gateway.requests())
        ++requests[r.query.value(QStringLiteral("MsgContent"))];
    EXPECT_EQ(requests.size(), kMessages);
    for (auto it = requests.cbegin(); it != requests.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from fasongneirong where fasongwanbi=:no"), {{"no", false}})
                  .toInt(),
              0);
}

TS_BOTH_ENGINES(SmsStationsTest);

} // namespace
} // namespace ts
