#pragma once

#include "storage/money.h"
#include "storage/outcome.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace ts {

class Db;

// Water dispensers lent to customers against a deposit (or free) and taken
// back. Each loan has a key (租借编号) carried by its open row, its journal
// row, its returns and its money rows, so that deleting the journal row
// reverses exactly that loan. Every operation is one transaction; stock and
// 未还数量 move by conditional updates.
class DispenserDesk {
public:
    DispenserDesk(Db& db, QString operatorName) : db_(db), operator_(std::move(operatorName)) {}

    struct Loan {
        qint64 customerId = 0;
        QString product;    // 饮水机名称
        QString count;      // 租借数量
        QDate day;          // 租借日期
        QString deposit;    // 押金收取: 0 lends free
        QString warehouse;  // 库房名称
        QString note;       // 备注
    };
    // Takes the dispensers off the warehouse (refused when it holds fewer),
    // opens the loan, journals it and books a deposit above 0 as
    // "收饮水机押金". "饮水机租借录入完毕！！".
    Outcome lend(const Loan& l, QString* key = nullptr);

    // The share of the loan's deposit that `returned` of the `out`
    // dispensers still out carry, of `count` lent: the shares of all returns
    // of a loan add up to its deposit exactly.
    static Money depositShare(Money deposit, int count, int out, int returned);
    static QString returnQuestion();  // "确实要进行归还操作吗？"
    // Checks before the question: a loan chosen, a warehouse, a count above 0
    // and not above what is out.
    static Outcome checkReturn(qint64 loanId, int outShown, const QString& count, const QString& warehouse);
    // The return row, the dispensers into the warehouse, the share of the
    // deposit booked as rent ("饮水机租金", when above 0) and as refunded
    // ("返还饮水机押金"), and the loan lowered (deleted at 0). "饮水机归还完毕".
    Outcome giveBack(qint64 loanId, const QString& count, const QString& warehouse);

    // "删除记录" of the loan journal: only while nothing of the loan came
    // back; its open row, journal row and deposit row go, and its
    // dispensers into the chosen warehouse.
    Outcome removeLoan(const QString& key, const QString& warehouse);

    QStringList dispensers();  // 产品列表 names of 产品类型 "饮水机"
    QStringList warehouses();  // by id
    // The warehouses holding a stock row for the dispenser.
    QStringList warehousesHolding(const QString& product);

private:
    Db& db_;
    QString operator_;
};

namespace dispensers {

// One cleaning at a customer's (饮水机清洗记录表) and its fee as income
// ("饮水机清洗"), inside the caller's transaction; the customer's cleaning
// dates are his own row's, moved by its owner.
struct Cleaning {
    QDate day;
    int count = 0;        // 清洗台数
    Money fee;            // 收取费用
    QString worker;       // 送水员
    Money commission;     // 提成
    qint64 customerId = 0;
    QString customerName;
    QString operatorName;
};
void recordCleaning(Db& db, const Cleaning& c);

} // namespace dispensers

} // namespace ts
