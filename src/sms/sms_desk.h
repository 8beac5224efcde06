#pragma once

#include "storage/outcome.h"
#include "storage/rows.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ts {

class Db;

namespace sms {

// What the send form and the send log do with the database.
class Desk {
public:
    explicit Desk(Db& db) : db_(db) {}

    // The field the send form searches customers by.
    enum class Field { Code, Name, Address };
    // Every customer, or those whose 手工编码 is the text, or whose name or
    // address holds it.
    static Query customers(std::optional<Field> field = std::nullopt, const QString& text = {});

    // ">" and ">>" of the send form: the number box with the customers'
    // numbers added, "," between them. A customer without a number adds
    // nothing, and a number the box holds already is not added again, so
    // that nobody pays for or gets the same message twice.
    static QString withNumbers(const QString& box, const QStringList& numbers);

    struct Message {
        QString numbers;  // as typed, "," between numbers
        QString text;
        bool scheduled = false;  // 定时发送
        QString at;              // the send time as typed, for 定时发送
    };
    // 发送: one outbox row for all the numbers. "录入完毕！！".
    Outcome queue(const Message& m);

    // 删除 of the log's row (none selected: the list is empty).
    Outcome remove(std::optional<qint64> id);
    // 全部删除 of what the log lists: every row, or those of the number
    // and state it was searched for.
    Outcome removeAll(const QString& number = {}, std::optional<bool> sent = std::nullopt);

private:
    Db& db_;
};

} // namespace sms
} // namespace ts
