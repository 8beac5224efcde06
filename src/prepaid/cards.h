#pragma once

#include "storage/outcome.h"

#include <QList>
#include <QPair>
#include <QString>

namespace ts {

class Db;

// The water-card balances of 客户水卡总表: units of a product a customer has
// paid for ahead and draws on order by order.
namespace cards {

// Units drawn per product, in the order first met.
using Draw = QList<QPair<QString, int>>;

// Sums the lines of an order per product, so an order with two lines of the
// same water is checked against the card once, for both.
Draw perProduct(const QList<QPair<QString, int>>& lines);

// Whether the customer's cards cover every product of the draw: refused with
// "此客户的水卡不包含此产品！！" for a product without a card, or
// "水卡余额不足！！" for one whose balance is below what the order takes.
Outcome covers(Db& db, qint64 customerId, const Draw& draw);

// Takes n units of the product from the customer's card inside the caller's
// transaction (throws when none is open). False, with nothing taken, when the
// card does not hold n any more (another station drew on it meanwhile).
bool spend(Db& db, qint64 customerId, const QString& product, int n);

// Gives n units of the product back to the customer's card (a refunded
// order paid by card), inside the caller's transaction. A card deleted
// since is made again with the units, so that none is lost.
void giveBack(Db& db, qint64 customerId, const QString& customerName, const QString& product, int n);

// The units left on the customer's card for the product; 0 without a card.
int balance(Db& db, qint64 customerId, const QString& product);

} // namespace cards

} // namespace ts
