/*
 * Feeds the batch commission form its district, sub-district and customer-type choices, and writes
 * one commission rate across many customers. Each setter reads the rate text first and returns its
 * refusal before anything is written. Only a valid rate reaches a write transaction, where the
 * customers module does the update.
 */
#include "orders/customer_commission_batch.h"

#include "customers/customer_accounts.h"
#include "storage/db.h"
#include "storage/typed_input.h"
#include "storage/money.h"

namespace ts {

QStringList CustomerCommissionBatch::districts()
{
    return db_.select(QStringLiteral("select 区域 from 区域 order by 区域")).texts(0);
}

QStringList CustomerCommissionBatch::subDistricts(const QString& district)
{
    return db_.select(QStringLiteral("select 小区域 from 小区域 where 区域=:district order by 小区域"),
                      {{QStringLiteral("district"), district}})
        .texts(0);
}

QStringList CustomerCommissionBatch::customerTypes()
{
    return db_.select(QStringLiteral("select 客户类型 from 客户类型 order by 客户类型")).texts(0);
}

// The rate must parse as an amount not below zero and within Money::limit(). Every kind of parse
// failure shows the same message.
Typed<Money> CustomerCommissionBatch::readRate(const QString& text)
{
    return typed::amount(text, {QStringLiteral("送水提成"), typed::Sign::NotNegative, Money::limit(), badRateMessage(),
                                badRateMessage(), badRateMessage()});
}

Outcome CustomerCommissionBatch::byDistrict(const QString& district, const QString& subDistrict,
                                            const QString& rateText)
{
    const Typed<Money> rate = readRate(rateText);
    if (!rate)
        return rate.refusal();
    db_.write([&] { customers::setDistrictCommission(db_, district, subDistrict, *rate); });
    return Outcome::done(doneMessage());
}

Outcome CustomerCommissionBatch::byCustomerType(const QString& customerType, const QString& rateText)
{
    // A named type with an empty rate returns the done message without reading or writing
    // anything. With no type, an empty rate is passed to readRate like any other text.
    if (!customerType.isEmpty() && rateText.isEmpty())
        return Outcome::done(doneMessage());
    const Typed<Money> rate = readRate(rateText);
    if (!rate)
        return rate.refusal();
    db_.write([&] { customers::setTypeCommission(db_, customerType, *rate); });
    return Outcome::done(doneMessage());
}

} // namespace ts
