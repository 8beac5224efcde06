#pragma once

#include "widgets/form_registry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace ts {

class DataGrid;

// "欠桶查询及归还操作": owed buckets listed, and lent buckets coming back
// into a warehouse. Opened for the query alone, its 归还 is hidden.
class TFqiantong_guihuan : public Form {
    Q_OBJECT
public:
    explicit TFqiantong_guihuan(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

    void setReturnShown(bool shown);
    // The day's loans, listed at once (the board's 今日借桶).
    void showToday();

public slots:
    void search();      // 查找
    void returnLoan();  // 归还

protected:
    void reload() override;

private:
    void showRow();
    void clearInputs();

    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* byCode_;
    QLineEdit* code_;
    DataGrid* grid_;
    QLineEdit* lentAt_;
    QLineEdit* name_;
    QLineEdit* out_;
    QLineEdit* product_;
    QLineEdit* phone_;
    QLineEdit* address_;
    QLineEdit* count_;
    QDateEdit* day_;
    QComboBox* warehouse_;
    QPushButton* return_;
};

} // namespace ts
