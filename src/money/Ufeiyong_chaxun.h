#pragma once

#include "money/ledger_query.h"
#include "widgets/form_registry.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;

namespace ts {

class DataGrid;
class HandEntryForm;

// "收支明细查询": the ledger by type, name, handler and period, with its
// totals, print and export, and the way to enter, change and delete the
// rows entered by hand.
class Tfeiyong_chaxun : public Form {
    Q_OBJECT
public:
    explicit Tfeiyong_chaxun(QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }

    // 今日收支明细单: the period ticked, today to today, and the query run.
    void showToday();
    void search();  // 查询
    // "导出到EXCEL" into a chosen file.
    void exportTo(const QString& path);

public slots:
    void addNew();         // 新建
    void editCurrent();    // 修改
    void removeCurrent();  // 删除

protected:
    void reload() override;

private:
    LedgerQuery::Filter filter() const;
    void fillNames();
    void print();
    void exportList();
    HandEntryForm* entryForm(bool income);

    QButtonGroup* type_;
    QCheckBox* byName_;
    QComboBox* name_;
    QCheckBox* byHandler_;
    QComboBox* handler_;
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
    LedgerQuery::Filter shown_;  // what the rows on screen were asked with
};

} // namespace ts
