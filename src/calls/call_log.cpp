/*
 * Writes and reads the call history table. The calls functions insert a call as closed and later
 * mark or close it inside the caller's transaction. CallLog builds the newest-first listing and
 * deletes rows in its own write. recordingPath maps a stored recording name to a file.
 */
#include "calls/call_log.h"

#include "storage/dates.h"
#include "storage/db.h"

#include <QDir>

namespace ts {

namespace {

const QString kClosed = QStringLiteral("直接关闭");
const QString kOrdered = QStringLiteral("订水");

// An empty text becomes SQL null, so coalesce in markOrdered keeps the column's current value.
QVariant nullIfEmpty(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

namespace calls {

qint64 logCall(Db& db, const QString& phone, const QDateTime& at, const QString& name, const QString& customerId,
               const QString& address)
{
    db.requireTransaction("calls::logCall");
    // Every call starts as kClosed until markOrdered or closeCall changes it.
    return db.insert(QStringLiteral("insert into 来电历史记录表 (电话号码,来电时间,客户名称,客户编号,联系地址,处理结果) "
                                    "values (:phone,:at,:name,:customer,:address,:result)"),
                     {{QStringLiteral("phone"), phone},
                      {QStringLiteral("at"), dbDateTime(at)},
                      {QStringLiteral("name"), name},
                      {QStringLiteral("customer"), customerId},
                      {QStringLiteral("address"), address},
                      {QStringLiteral("result"), kClosed}},
                     QStringLiteral("编号"));
}

void markOrdered(Db& db, qint64 callRow, const QString& documentNumber, const QString& recordingFile)
{
    db.requireTransaction("calls::markOrdered");
    // The result is always set; order number and recording change only when given, e.g.
    // markOrdered(db, 7, {}, "a.wav") keeps row 7's 订单编号 and writes its 录音文件.
    db.run(QStringLiteral("update 来电历史记录表 set 处理结果=:result,订单编号=coalesce(:doc,订单编号),"
                          "录音文件=coalesce(:recording,录音文件) where 编号=:id"),
           {{QStringLiteral("result"), kOrdered},
            {QStringLiteral("doc"), nullIfEmpty(documentNumber)},
            {QStringLiteral("recording"), nullIfEmpty(recordingFile)},
            {QStringLiteral("id"), callRow}});
}

void closeCall(Db& db, qint64 callRow, bool ordered, const QString& documentNumber, const QString& recordingFile)
{
    db.requireTransaction("calls::closeCall");
    // Unlike markOrdered, every column is overwritten: an empty recording is stored as empty text,
    // and a close without an order clears any order number.
    db.run(QStringLiteral("update 来电历史记录表 set 处理结果=:result,录音文件=:recording,订单编号=:doc where 编号=:id"),
           {{QStringLiteral("result"), ordered ? kOrdered : kClosed},
            {QStringLiteral("recording"), recordingFile},
            {QStringLiteral("doc"), ordered ? documentNumber : QString()},
            {QStringLiteral("id"), callRow}});
}

} // namespace calls

Query CallLog::list(const QString& phone) const
{
    if (phone.isEmpty())
        return {QStringLiteral("select * from 来电历史记录表 order by 编号 desc"), {}};
    // containsPattern builds the pattern, and kLikeEscape adds the LIKE escape clause that goes
    // with it.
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
    // run gives the rows affected; zero means the row was already gone.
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
    // Q-type names are used untouched; other names have backslashes turned to slashes and are
    // joined to programDir, e.g. "rec\a.wav" becomes programDir/rec/a.wav.
    if (callerIdMode == QStringLiteral("录音登陆Q型"))
        return stored;
    QString name = stored;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(programDir).filePath(name);
}

} // namespace ts
