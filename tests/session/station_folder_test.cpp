/*
 * Checks where a station keeps its writable files: the program folder itself when the operator can
 * write there; otherwise a per-user folder that receives each shipped file once, except the
 * program, without overwriting the station's later changes; and the program folder again, with a
 * reason in problem, when that user folder cannot be made. Each test works in fresh temporary
 * folders for the program and for the operator's home.
 */
#include "session/station_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace ts {
namespace {

// An ASSERT here returns only from this helper; the calling test goes on with the file unwritten.
void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(StationFolder, AProgramFolderTheOperatorCanWriteKeepsEverything)
{
    QTemporaryDir program, home;
    QString problem;
    EXPECT_EQ(stationFolder(program.path(), true, home.filePath("tongshui"), &problem), program.path());
    EXPECT_TRUE(problem.isEmpty());
    // The user folder is not even created when the program folder is writable.
    EXPECT_FALSE(QDir(home.filePath("tongshui")).exists());
}

// An installed program: its shipped files are copied once, the station's
// own changes are never overwritten, and the program itself stays put.
TEST(StationFolder, AnInstalledProgramKeepsTheStationsFilesInTheOperatorsFolder)
{
    QTemporaryDir program, home;
    write(program.filePath("自定义送水单.frf"), "shipped template");
    write(program.filePath("main.jpg"), "picture");
    write(program.filePath("tongshui"), "program");
    // The owner-executable program file is not copied, while the read-only picture is copied and
    // becomes writable in the user folder.
    QFile(program.filePath("tongshui")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile(program.filePath("main.jpg")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadOther);
    const QString user = home.filePath("share/tongshui");

    QString problem;
    ASSERT_EQ(stationFolder(program.path(), false, user, &problem), user);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(read(user + "/自定义送水单.frf"), "shipped template");
    EXPECT_EQ(read(user + "/main.jpg"), "picture");
    EXPECT_TRUE(QFileInfo(user + "/main.jpg").isWritable());
    EXPECT_FALSE(QFile::exists(user + "/tongshui"));

    write(user + "/自定义送水单.frf", "the station's own");
    // A newer shipped template does not replace the station's own copy on the next call.
    write(program.filePath("自定义送水单.frf"), "a newer shipped template");
    ASSERT_EQ(stationFolder(program.path(), false, user, &problem), user);
    EXPECT_EQ(read(user + "/自定义送水单.frf"), "the station's own");
}

TEST(StationFolder, AUserFolderThatCannotBeMadeFallsBackAndSaysWhy)
{
    QTemporaryDir program, home;
    // A plain file at blocked stops the user folder being created beneath it.
    write(home.filePath("blocked"), "a file where the folder should go");
    QString problem;
    EXPECT_EQ(stationFolder(program.path(), false, home.filePath("blocked/tongshui"), &problem), program.path());
    EXPECT_TRUE(problem.contains(QStringLiteral("设置将无法保存"))) << problem.toStdString();
}

} // namespace
} // namespace ts
