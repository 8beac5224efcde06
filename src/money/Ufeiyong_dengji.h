#pragma once

#include "widgets/form_registry.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace ts {

// The entry of one income or expense by hand; the same form twice. Without
// an edit key "确定" writes a new row and keeps the form open for the next;
// with one it changes that row and closes.
class HandEntryForm : public Form {
    Q_OBJECT
public:
    // A new entry: no key, the inputs empty, today's date.
    void newEntry();
    // The row `id` is loaded when the form shows, and "确定" changes it.
    void editEntry(qint64 id);
    qint64 editKey() const { return key_; }

public slots:
    void confirm();  // 确定

protected:
    HandEntryForm(bool income, QWidget* parent);
    void reload() override;

private:
    void editCategories();  // 自定义
    void fillNames(const QString& keep);

    bool income_;
    qint64 key_ = 0;
    QComboBox* name_;
    QLineEdit* amount_;
    QComboBox* handler_;
    QDateEdit* day_;
};

// "其他收入登记".
class Tfeiyong_dengji : public HandEntryForm {
    Q_OBJECT
public:
    explicit Tfeiyong_dengji(QWidget* parent = nullptr);
};

} // namespace ts
