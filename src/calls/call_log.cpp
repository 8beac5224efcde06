#include "calls/call_log.h"

#include "storage/db.h"

#include <QDir>

namespace ts {

Query CallLog::list(const QString& phone) const
{
    if (phone.isEmpty())
        return {QStringLiteral("select * from 来电历史记录表 order by 编号 desc"), {}};
    return {QStringLiteral("select * from 来电历史记录表 where 电话号码 like :phone") + QLatin1String(kLikeEscape) +
                QStringLiteral(" order by 编号 desc"),
            {{QStringLiteral("phone"), containsPattern(phone)}}};
}

Rows CallLog::rows(const QString& phone) const
{
    return db_.select(list(phone));
}

bool CallLog::remove(qint64 id)
{
    return db_.write([&] {
               return db_.run(QStringLiteral("delete from 来电历史记录表 where 编号=:id"), {{QStringLiteral("id"), id}});
           }) > 0;
}

int CallLog::clear()
{
    return db_.write([&] { return db_.run(QStringLiteral("delete from 来电历史记录表")); });
}

QString recordingPath(const QString& stored, const QString& callerIdMode, const QString& programDir)
{
    if (callerIdMode == QStringLiteral("录音登陆Q型"))
        return stored;
    QString name = stored;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(programDir).filePath(name);
}

} // namespace ts
