#pragma once

#include "widgets/form_registry.h"

class QCheckBox;
class QDateEdit;

namespace ts {

class DataGrid;

// "入库汇总查询": how much of each product came in, over a period or ever.
class TFruku_huizong : public Form {
    Q_OBJECT
public:
    explicit TFruku_huizong(QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    void search();  // 查询

protected:
    void reload() override;

private:
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
};

} // namespace ts
