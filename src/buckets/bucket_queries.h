#pragma once

#include "storage/rows.h"

#include <QDate>
#include <QString>

namespace ts {

// The statements of the bucket windows. A period runs from the start of
// `from` to the start of the day after `to`; a criterion counts only while
// its box is ticked.
namespace bucket_queries {

struct Period {
    QDate from, to;
};

// 出租桶查询: open rentals (出租桶) or every rental (出租桶明细) of the period.
Query openRentals(const Period& p);
Query rentalJournal(const Period& p);
// 回收桶明细查询: rental returns by 回收桶时间.
Query rentalReturns(const Period& p);

// 还桶查询: loan returns.
struct LoanReturnFilter {
    bool byDate = false;
    Period period;
    bool byName = false;
    QString name;  // 客户姓名, the exact text
};
Query loanReturns(const LoanReturnFilter& f);

// 欠桶查询: loans with buckets still out.
struct LoanFilter {
    bool byDate = false;
    Period period;
    bool byCustomer = false;
    qint64 customerId = 0;
};
Query openLoans(const LoanFilter& f);

// 桶的回收's "查找": open rentals whose telephone, district and name contain
// the texts, and of the customer with the manual code when one is typed.
struct RentalSearch {
    QString phone, district, name, code;
};
Query rentalsFound(const RentalSearch& s);
// One customer's rentals with buckets still out, oldest first.
Query customerRentals(qint64 customerId);

// 桶的出租及借用's "查找": customers whose telephone, district, name and
// manual code contain the texts (at most 200).
struct CustomerSearch {
    QString phone, name, district, code;
};
Query customersFound(const CustomerSearch& s);
// Customers with the manual code (the sale and exchange forms' "查询").
Query customersByCode(const QString& code);

// 空桶库存查询: every row of 空桶库存表.
Query emptyStock();
// 空桶入库明细查询 / 空桶出库明细表 of the period.
Query emptyIn(const Period& p);
Query emptyOut(const Period& p);

// 饮水机归还's "查询已租借出的饮水机": open dispenser loans.
struct DispenserLoanFilter {
    bool byDate = false;
    Period period;
    bool byName = false;
    QString name;  // 客户姓名, anywhere in the name
    bool byCustomer = false;
    qint64 customerId = 0;
};
Query openDispenserLoans(const DispenserLoanFilter& f);
// 饮水机租借流水帐查询: the loan journal (租借编号 is the key a deletion takes).
struct DispenserJournalFilter {
    bool byCustomer = false;
    qint64 customerId = 0;
    bool byDate = false;
    Period period;
};
Query dispenserJournal(const DispenserJournalFilter& f);
// 饮水机归还查询: returns by 归还日期.
Query dispenserReturns(const Period& p);
// 饮水机清洗查询: cleanings, of the period while it is ticked.
Query cleanings(bool byDate, const Period& p);

} // namespace bucket_queries

} // namespace ts
