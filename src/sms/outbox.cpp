#include "sms/outbox.h"

#include "storage/db.h"

namespace ts::sms {

void queue(Db& db, const QString& text, const QString& phone, const QString& name)
{
    db.requireTransaction("sms::queue");
    db.run(QStringLiteral("insert into fasongneirong (neirong,shouji,xingming,fssj,fasongwanbi) "
                          "values (:text,:phone,:name,:sent,:done)"),
           {{QStringLiteral("text"), text},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("name"), name},
            {QStringLiteral("sent"), QString(QLatin1String(""))},
            {QStringLiteral("done"), false}});
}

} // namespace ts::sms
