/*
 * Turns the station-details and print-preview forms into settings-file entries and, once written,
 * into the running login values; the two stored yes/no choices are kept as words (提示/不提示, 预览/不预览)
 * rather than booleans.
 */
#include "session/station_settings.h"

#include "session/login_values.h"
#include "storage/settings_files.h"

namespace ts::station {

namespace {

QString writeFailed(const QString& error)
{
    return QStringLiteral("设置没有保存：") + error;
}

} // namespace

Info current(const LoginValues& login)
{
    // The warning is on only when the stored word is exactly 提示; any other text reads as off.
    return {login.stationName, login.stationPhone, login.serviceSlogan, login.stockWarning == QStringLiteral("提示")};
}

Outcome saveInfo(const QString& programDir, const Info& info, LoginValues& login)
{
    const QString warning = info.stockWarning ? QStringLiteral("提示") : QStringLiteral("不提示");
    const struct {
        const char* section;
        QString value;
    } keys[] = {{"水店名称", info.name}, {"联系电话", info.phone}, {"服务用语", info.slogan}, {"库存提示", warning}};
    // The file is written before the running values change: a file that
    // cannot be written leaves the program as it was, not half-changed.
    for (const auto& k : keys) {
        QString error;
        // Each key is a separate write, so a failure on a later key leaves the earlier ones
        // already in the file.
        if (!writeSetting(programDir, kStationFile, QString::fromUtf8(k.section), valueKey(), k.value, &error))
            return Outcome::refused(writeFailed(error));
    }
    login.stationName = info.name;
    login.stationPhone = info.phone;
    login.serviceSlogan = info.slogan;
    login.stockWarning = warning;
    return Outcome::done(QStringLiteral("设置完毕"));
}

Outcome savePrintPreview(const QString& programDir, bool preview, LoginValues& login)
{
    const QString value = preview ? QStringLiteral("预览") : QStringLiteral("不预览");
    QString error;
    if (!writeSetting(programDir, kStationFile, QStringLiteral("打印预览"), valueKey(), value, &error))
        return Outcome::refused(writeFailed(error));
    // As in saveInfo, the running value changes only once the file took it.
    login.printPreview = value;
    return Outcome::done(QStringLiteral("设置完毕"));
}

} // namespace ts::station
