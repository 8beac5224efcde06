#include "session/station_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ts {

QString stationFolder(const QString& programFolder, bool programFolderWritable, const QString& userFolder,
                      QString* problem)
{
    if (programFolderWritable)
        return programFolder;
    if (!QDir().mkpath(userFolder)) {
        *problem = QStringLiteral("无法建立文件夹%1，设置将无法保存").arg(QDir::toNativeSeparators(userFolder));
        return programFolder;
    }
    const QDir from(programFolder);
    const QDir to(userFolder);
    QStringList failed;
    // The pictures, templates and settings the program ships; the program
    // itself and its libraries stay where they are.
    for (const QFileInfo& f : from.entryInfoList(QDir::Files | QDir::Readable)) {
        if (f.isExecutable() || f.suffix() == QLatin1String("so") || to.exists(f.fileName()))
            continue;
        const QString target = to.filePath(f.fileName());
        if (!QFile::copy(f.filePath(), target)) {
            failed << f.fileName();
            continue;
        }
        // A copy of a read-only file would stay read-only: the station must
        // be able to change its templates and settings.
        QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    }
    if (!failed.isEmpty())
        *problem = QStringLiteral("以下文件未能复制到%1：%2").arg(QDir::toNativeSeparators(userFolder), failed.join(QStringLiteral("，")));
    return userFolder;
}

} // namespace ts
