#pragma once

#include "storage/money.h"
#include "storage/outcome.h"
#include "storage/typed_input.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace ts {

class Db;

// What the ticket forms do: register a numbered run, sell to a customer,
// delete a sale, take unused tickets back, correct a balance and record a
// used ticket by hand. Each operation reads the form's texts, checks them in
// the form's order before anything is written, and then writes everything in
// one transaction or nothing.
class TicketDesk {
public:
    explicit TicketDesk(Db& db) : db_(db) {}

    // ---- 水票登记打印 ------------------------------------------------------

    struct Run {
        QString product;      // 商品名称
        QString unitPrice;    // 单价, as typed
        QString count;        // 登记数量
        QString amount;       // 金额
        QString firstNumber;  // 起始号码
        QString prefix;       // 前缀
    };
    // 单价 × 登记数量 as the form shows it in 金额 ("12.5", "30"); empty while
    // either does not read.
    static QString runAmount(const QString& unitPrice, const QString& count);
    // The run's checks in the form's order; the numbers it prints when they
    // pass: the prefix and each number from the first, with as many digits
    // as the first was typed with (leading zeros kept, as on the sale form).
    static Typed<QStringList> checkRun(const Run& run);
    // Registers the run: 水票登记表, the print list 水票打印临时表 and the
    // unsold stock raised by the count. `numbers` gets the tickets to print.
    Outcome registerRun(const Run& run, QStringList* numbers = nullptr);
    // 产品列表.水票优惠单价 of a product; empty when not set.
    QString ticketPrice(const QString& product);
    // Every product name, for the registration and take-back lists.
    QStringList allProducts();
    // The products with unsold stock rows (水票库存表), for the sale form.
    QStringList stockProducts();
    // 产品列表 names of 产品类型 "饮水机", for the gift dispenser.
    QStringList dispenserProducts();
    // 产品列表 names of 产品类型 "水", for the queries' product filters.
    QStringList waterProducts();
    // 库房名称, by id; 员工列表 names.
    QStringList warehouses();
    QStringList employees();

    // ---- 水票销售 -----------------------------------------------------------

    struct Sale {
        qint64 customerId = 0;
        QString customerName;   // 客户姓名
        QString address;        // 地址
        QString product;
        QString unitPrice;
        QString quantity;       // 购买数量
        QString due;            // 应付货款
        QString paid;           // 实付货款
        bool giftTickets = false;
        QString giftProduct;
        QString giftCount;
        bool giftDispenser = false;
        QString dispenserProduct;
        QString dispenserCount;
        QString warehouse;      // 库房名称
        QString note;           // 销售备注
        bool tracking = false;  // 水票跟踪
        QStringList numbers;    // the listed numbers when tracking
        QString operatorName;
    };
    // 购买数量 × 单价 for 应付货款 and 实付货款; empty while either does not read.
    static QString saleAmount(const QString& quantity, const QString& unitPrice);
    // The sale's checks in the form's order (no customer, product, counts,
    // amounts, warehouse, an empty tracking list, a gift dispenser without a
    // stock row, a listed number that is already out or listed twice). Run
    // before the form asks "确实要继续吗？"; the sale runs them again.
    Outcome checkSale(const Sale& sale);
    // Sells: the sale row under a new unique key, the balances, the unsold
    // stock, the gift dispenser off its warehouse, the income row and the
    // tracked numbers. Says "水票办理完毕！！". `key` gets the sale key.
    Outcome sell(const Sale& sale, QString* key = nullptr);
    // Deletes the sale of `key` with everything it wrote. Refused for a row
    // without a key ("该数据为老数据，无法删除！！"), a sale another station
    // deleted, and a sale any of whose tracked tickets was used. "删除成功!!".
    Outcome removeSale(const QString& key);
    static QString removeSaleQuestion();  // asked before removeSale

    // ---- 水票回收 -----------------------------------------------------------

    struct TakeBack {
        qint64 customerId = 0;
        QString customerName;
        QString phone;
        QString address;
        QString employee;      // 收票人
        QString product;       // 商品名称
        QString count;         // 回收数量
        QString cash;          // 返还现金: zero or negative
        bool tracking = false;
        QStringList numbers;
        QString operatorName;
    };
    // Checks in the form's order, then takes the tickets back: the listed
    // numbers marked used, the take-back row, the unsold stock raised, the
    // customer's balance lowered by the count (refused when it holds fewer)
    // and the expense row. "水票回收完毕！！".
    Outcome takeBack(const TakeBack& t);

    // ---- 水票剩余数量更改 ---------------------------------------------------

    // One balance row as the correction dialog shows it.
    struct Balance {
        qint64 id = 0;
        qint64 customerId = 0;
        QString customerName;
        QString product;
        int left = 0;  // 还剩数量
    };
    std::optional<Balance> balance(qint64 id);
    // Records the correction and sets the balance, only while it still holds
    // what the dialog showed; a balance another station changed meanwhile is
    // reported and left alone. "登记完毕！！".
    Outcome correct(const Balance& shown, const QString& newCount, const QString& reason);

    // ---- 水票消费跟踪录入 ---------------------------------------------------

    // The unused tracked ticket of the number: its 购买人 and 购买人地址.
    struct Tracked {
        QString buyer;
        QString buyerAddress;
    };
    // None, with "该水票没有进行跟踪登记，或者已经被使用过！！", when the number
    // was never sold or is used already.
    std::optional<Tracked> lookUp(const QString& number, QString* refusal = nullptr);
    struct Use {
        QString number;
        QString user;         // 消费人
        QString userAddress;  // 消费地址
        QString employee;     // 收票人
        QDate day;            // 收票日期
    };
    // Marks the ticket used, only an unused one. "录入完毕！！".
    Outcome recordUse(const Use& use);

    // ---- the customer block of the sale and take-back forms ---------------

    enum class FindBy { Phone, Address, Code };  // 联系电话 =, 联系地址 contains, 手工编码 =
    // 客户资料 rows (every column, "id" for the number) found by the "查询"
    // beside the box, at most `most`, ordered by id.
    QList<QVariantMap> findCustomers(FindBy by, const QString& text, int most = 50);
    // The customer's 客户资料 row; empty when he is gone.
    QVariantMap customer(qint64 id);

private:
    Db& db_;
};

} // namespace ts
