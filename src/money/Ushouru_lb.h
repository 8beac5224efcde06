#pragma once

#include "money/money_categories.h"
#include "widgets/form_registry.h"

class QLineEdit;

namespace ts {

class DataGrid;

// A list of the names hand entries are filed under, one name a row: 新增
// starts a new name, 保存 keeps the name being typed (a new one, or the
// current row's new spelling), 删除 takes the current row away.
class CategoryListForm : public Form {
    Q_OBJECT
public:
    DataGrid* grid() const { return grid_; }
    QLineEdit* input() const { return name_; }

public slots:
    void startNew();       // 新增
    void save();           // 保存
    void removeCurrent();  // 删除

protected:
    CategoryListForm(MoneyCategories::Kind kind, QWidget* parent);
    void reload() override;

private:
    QString column() const;
    void showNames(const QString& current);
    void rowChanged(int row);

    MoneyCategories::Kind kind_;
    DataGrid* grid_;
    QLineEdit* name_;
    bool appending_ = false;
};

// "收入类别设置".
class TFshouru_lb : public CategoryListForm {
    Q_OBJECT
public:
    explicit TFshouru_lb(QWidget* parent = nullptr);
};

} // namespace ts
