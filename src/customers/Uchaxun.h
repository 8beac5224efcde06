#pragma once

#include "widgets/form_registry.h"

#include <QDate>

class QDateEdit;

namespace ts {

class DataGrid;

// "配送提成查询": each delivery worker's units, amount and commission of the
// paid lines in a period; a double click lists the worker's lines.
class Tchaxun : public Form {
    Q_OBJECT
public:
    explicit Tchaxun(QWidget* parent = nullptr);

    void search();                     // 查询
    bool printTo(const QString& pdf);  // 打印, into a PDF instead of the preview
    // The double click on a row: the worker's lines in Tticheng_mingxi.
    void openWorker(int row);

    DataGrid* grid() const { return grid_; }

protected:
    void reload() override;

private:
    QDateEdit* from_;
    QDateEdit* to_;
    DataGrid* grid_;
    QDate shownFrom_;
    QDate shownTo_;
};

} // namespace ts
