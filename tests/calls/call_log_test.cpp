/*
 * Tests CallLog queries on 来电历史记录表 under each database engine, plus the free function
 * recordingPath. rows(search) lists calls newest first by 编号 and keeps those whose number contains
 * the typed text, taking LIKE wildcards and quotes literally. remove(id) reports whether a row
 * went, and clear() returns how many did. recordingPath turns a stored recording reference into a
 * file path: under the Q-type mode the stored path is kept as it is, while the other modes join it
 * under the given program folder with backslashes turned into slashes.
 */
#include "calls/call_log.h"

#include "storage/db.h"
#include "support/builders.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

using test::DbTest;

class CallLogTest : public DbTest {
protected:
    // Returns the new row's 编号, the key that CallLog::remove takes.
    qint64 addCall(const QString& phone, const QString& time, const QString& file = {})
    {
        return test::insertRow(db(), QStringLiteral("来电历史记录表"),
                               {{QStringLiteral("电话号码"), phone},
                                {QStringLiteral("来电时间"), time},
                                {QStringLiteral("客户名称"), QStringLiteral("张三")},
                                {QStringLiteral("客户编号"), QStringLiteral("无")},
                                {QStringLiteral("处理结果"), QStringLiteral("直接关闭")},
                                {QStringLiteral("录音文件"), file}},
                               QStringLiteral("编号"));
    }
    // Builds a fresh CallLog on each call, so every check reads the table as it stands then.
    QStringList phones(const QString& search = {}) { return CallLog(db()).rows(search).texts(QStringLiteral("电话号码")); }
};

TEST_P(CallLogTest, ListsNewestFirstAndFindsByAnyPartOfTheNumber)
{
    // Newest by 编号, whatever the times say.
    addCall(QStringLiteral("13912345678"), QStringLiteral("2026-12-12 10:00:00"));
    addCall(QStringLiteral("02588886666"), QStringLiteral("2026-12-11 09:00:00"));
    // The underscore in "1391_2" lets the "1_2" search show whether _ is matched literally or as a
    // one-character wildcard.
    addCall(QStringLiteral("1391_2"), QStringLiteral("2026-12-12 11:00:00"));
    addCall(QStringLiteral("13812345678"), QStringLiteral("2026-12-12 12:00:00"));

    // The times run out of 编号 order (the second row is the oldest), yet the list follows 编号
    // descending.
    EXPECT_EQ(phones(), (QStringList{QStringLiteral("13812345678"), QStringLiteral("1391_2"),
                                     QStringLiteral("02588886666"), QStringLiteral("13912345678")}));
    struct Case {
        const char* typed;
        QStringList expected;
    };
    // "%" and "'" match nothing because no stored number contains them, and the quote must not
    // break the query; an empty search lists everything.
    const QList<Case> cases{
        {"2345678", {QStringLiteral("13812345678"), QStringLiteral("13912345678")}},
        {"8888", {QStringLiteral("02588886666")}},
        // Typed wildcards stand for themselves.
        {"1_2", {QStringLiteral("1391_2")}},
        {"%", {}},
        {"'", {}},
        {"", {QStringLiteral("13812345678"), QStringLiteral("1391_2"), QStringLiteral("02588886666"),
              QStringLiteral("13912345678")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(phones(QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

TEST_P(CallLogTest, DeletesOneCallOrAll)
{
    const qint64 first = addCall(QStringLiteral("13912345678"), QStringLiteral("2026-12-12 10:00:00"));
    addCall(QStringLiteral("13812345678"), QStringLiteral("2026-12-12 10:00:01"));
    CallLog log(db());
    EXPECT_TRUE(log.remove(first));
    EXPECT_EQ(phones(), QStringList{QStringLiteral("13812345678")});
    // Already gone (another station): nothing else goes with it.
    EXPECT_FALSE(log.remove(first));
    EXPECT_EQ(phones().size(), 1);

    addCall(QStringLiteral("13700000000"), QStringLiteral("2026-12-12 10:00:02"));
    // One row was left after the remove and one was added, so clear reports 2.
    EXPECT_EQ(log.clear(), 2);
    EXPECT_TRUE(phones().isEmpty());
}

TEST(RecordingPathTest, TheQTypeBoxKeepsItsPathTheOthersLiveUnderTheProgramFolder)
{
    struct Case {
        const char* mode;
        const char* stored;
        const char* expected;
    };
    const QList<Case> cases{
        {"录音登陆Q型", "D:\\rec\\a.wav", "D:\\rec\\a.wav"},
        {"录音登陆Q型", "/var/rec/a.wav", "/var/rec/a.wav"},
        {"录音登陆H型", "录音文件\\20261212.wav", "/opt/ts/录音文件/20261212.wav"},
        {"来电登陆", "录音文件/x.wav", "/opt/ts/录音文件/x.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordingPath(QString::fromUtf8(c.stored), QString::fromUtf8(c.mode), QStringLiteral("/opt/ts")),
                  QString::fromUtf8(c.expected))
            << c.mode << " " << c.stored;
}

TS_BOTH_ENGINES(CallLogTest);

} // namespace
} // namespace ts
