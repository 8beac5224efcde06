/*
 * Checks and moves customers' prepaid water-card balances in 客户水卡总表. An order's lines are first
 * summed per product by perProduct. covers then tests each product against the card's count of
 * rows and summed units. spend takes units with one conditional update, and giveBack adds them
 * back, both inside the caller's transaction. covers opens no transaction of its own, so a passing
 * check is no promise: spend's own condition is what keeps a balance from going below what is
 * taken.
 */
#include "prepaid/cards.h"

#include "storage/db.h"

#include <algorithm>

namespace ts::cards {

// The result keeps products in the order first met and adds repeats into the earlier entry. For
// example, lines (A,2), (B,1), (A,3) give (A,5), (B,1). An empty list gives an empty draw.
Draw perProduct(const QList<QPair<QString, int>>& lines)
{
    Draw draw;
    for (const auto& [product, n] : lines) {
        // A linear search per line: the draw holds one entry per product, so it stays short.
        auto it = std::find_if(draw.begin(), draw.end(), [&](const auto& d) { return d.first == product; });
        if (it == draw.end())
            draw.append({product, n});
        else
            it->second += n;
    }
    return draw;
}

Outcome covers(Db& db, qint64 customerId, const Draw& draw)
{
    for (const auto& [product, n] : draw) {
        // The count and the sum come from one statement. coalesce turns the sum over no rows into
        // 0, so only the count can tell a missing card from a card left at 0 units.
        const Rows r = db.select(QStringLiteral("select coalesce(sum(还剩数量),0) as left_units,count(*) as cards "
                                                "from 客户水卡总表 where 客户编号=:id and 产品名称=:product"),
                                 {{QStringLiteral("id"), customerId}, {QStringLiteral("product"), product}});
        // A missing card is refused before the balance is tested, and the first failing product
        // ends the loop with its own message.
        if (r.value(0, QStringLiteral("cards")).toLongLong() == 0)
            return Outcome::refused(QStringLiteral("此客户的水卡不包含此产品！！"));
        // For example, 3 units left against a draw of 5 is refused. A draw of exactly 3 passes.
        if (r.value(0, QStringLiteral("left_units")).toLongLong() < n)
            return Outcome::refused(QStringLiteral("水卡余额不足！！"));
    }
    // An empty draw reaches here at once and is done.
    return Outcome::done();
}

// True only when the update changed a row. A card short of n units, or no card at all, leaves
// every row as it was and gives false.
bool spend(Db& db, qint64 customerId, const QString& product, int n)
{
    db.requireTransaction("cards::spend");
    // The balance is taken by one conditional update: two stations drawing on
    // the same card cannot both pass a check made before either wrote.
    return db.run(QStringLiteral("update 客户水卡总表 set 还剩数量=还剩数量-:n "
                                 "where 客户编号=:id and 产品名称=:product and 还剩数量>=:n"),
                  {{QStringLiteral("n"), n}, {QStringLiteral("id"), customerId}, {QStringLiteral("product"), product}})
           > 0;
}

void giveBack(Db& db, qint64 customerId, const QString& customerName, const QString& product, int n)
{
    db.requireTransaction("cards::giveBack");
    // The card's units are added to in place; the insert of a card gone
    // meanwhile is the rare case, taken with the balances' lock.
    Binds b{{QStringLiteral("id"), customerId}, {QStringLiteral("product"), product}, {QStringLiteral("n"), n}};
    // coalesce lets a row whose balance is null count as 0 before n is added.
    const QString add = QStringLiteral("update 客户水卡总表 set 还剩数量=coalesce(还剩数量,0)+:n "
                                       "where 客户编号=:id and 产品名称=:product");
    // The common case needs no lock: an existing row is added to and nothing more is done.
    if (db.run(add, b) > 0)
        return;
    // Under the lock, the update is tried again before inserting, because another station may have
    // made the row between the first try and the lock. Inserting without this retry could leave
    // two rows for one customer and product.
    db.serialise(QStringLiteral("客户水卡总表"), customerId);
    if (db.run(add, b) > 0)
        return;
    // The name is bound only here, as only the insert writes 客户名称.
    b.insert(QStringLiteral("name"), customerName);
    db.run(QStringLiteral("insert into 客户水卡总表 (客户编号,客户名称,产品名称,还剩数量) values (:id,:name,:product,:n)"), b);
}

int balance(Db& db, qint64 customerId, const QString& product)
{
    // The sum over the customer's rows for the product. No row gives 0 through coalesce.
    return db
        .scalar(QStringLiteral("select coalesce(sum(还剩数量),0) from 客户水卡总表 where 客户编号=:id and 产品名称=:product"),
                {{QStringLiteral("id"), customerId}, {QStringLiteral("product"), product}})
        .toInt();
}

} // namespace ts::cards
