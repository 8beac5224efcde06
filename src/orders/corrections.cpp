#include "orders/corrections.h"

#include "orders/order_lines.h"
#include "storage/db.h"

#include <algorithm>

namespace ts::corrections {

namespace {
QString str(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

Rows deliveredLines(Db& db, const QString& document)
{
    return db.select(str("select id,产品名称,数量,已发数量,客户编号,配送工 from 产品销售开票 "
                         "where 单据编号=:bh and 发货完毕=:yes order by id"),
                     {{str("bh"), document}, {str("yes"), true}});
}

Outcome returnGoods(Db& db, const QString& document, const QList<qint64>& shownLines)
{
    if (shownLines.isEmpty())
        return Outcome::refused(str("此单还没有发货，所以不能退货！！"));
    return db.write([&]() -> Outcome {
        orderLines::lockOrder(db, document);
        const Rows now = deliveredLines(db, document);
        QList<qint64> ids;
        for (int i = 0; i < now.size(); ++i)
            ids << now.value(i, str("id")).toLongLong();
        QList<qint64> shown = shownLines;
        std::sort(shown.begin(), shown.end());
        std::sort(ids.begin(), ids.end());
        if (ids.isEmpty())
            return Outcome::refused(str("此单还没有发货，所以不能退货！！"));
        if (ids != shown)
            return Outcome::refused(str("此单的发货情况已经被其他操作员改变，请重新打开退货窗口！！"));
        for (qint64 id : ids) {
            orderLines::Before back;
            back.step = orderLines::Step::Delivered;
            back.line = id;
            back.columns = {{str("已发数量"), 0}, {str("发货完毕"), false}, {str("发货时间"), QVariant()}};
            if (!orderLines::undeliver(db, back))
                return Outcome::refused(str("此单的发货情况已经被其他操作员改变，请重新打开退货窗口！！"));
        }
        return Outcome::done(str("退货登记完毕！！"));
    });
}

} // namespace ts::corrections
