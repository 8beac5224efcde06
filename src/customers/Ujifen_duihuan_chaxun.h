#pragma once

#include "prepaid/prepaid_queries.h"
#include "widgets/form_registry.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace ts {

class DataGrid;

// "积分兑换查询": the redemptions, and the deletion that gives their points
// back.
class TFjifen_duihuan_chaxun : public Form {
    Q_OBJECT
public:
    explicit TFjifen_duihuan_chaxun(QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }

public slots:
    void search();         // 查询
    void removeCurrent();  // 删除

private:
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* byName_;
    QLineEdit* name_;
    QCheckBox* byGift_;
    QLineEdit* gift_;
    DataGrid* grid_;
};

} // namespace ts
