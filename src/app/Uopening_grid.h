#pragma once

#include "storage/outcome.h"
#include "storage/rows.h"
#include "widgets/form_registry.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTableWidget;
class QVBoxLayout;

namespace ts {

class PickListDelegate;

// What the three opening-balance windows share: a grid over one table whose
// rows are typed in place, and "新增记录", "删除记录", "保存记录", "退出".
// A row is written when 保存记录 is pressed or the cursor leaves it; a row
// the logic refuses stays where it is, with the operator told why.
class OpeningGridForm : public Form {
    Q_OBJECT
public:
    struct Column {
        QString field;     // the column of the table, and the cell's name
        QString title;     // shown over the column; empty: the field
        bool pickList = false;  // typed or chosen from a list read on opening
    };

    QTableWidget* grid() const { return grid_; }
    // The text of a cell as typed.
    QString text(int row, const QString& field) const;
    // Types a cell: the row counts as edited.
    void setText(int row, const QString& field, const QString& text);
    // The choices of a pick-list column, as the last opening read them.
    QStringList choices(const QString& field) const { return choices_.value(field); }

public slots:
    void addRow();     // 新增记录
    void removeRow();  // 删除记录
    // 保存记录: the row being edited or appended; true when nothing is left
    // unwritten.
    bool saveRow();

protected:
    OpeningGridForm(const QString& className, const QString& caption, QList<Column> columns, QWidget* parent);

    // The rows to list, each with the key that later changes or deletes it.
    struct Listed {
        Rows rows;
        QList<QVariant> keys;
        QList<bool> editable;  // empty: every row
    };
    virtual Listed list() = 0;
    // The choices of each pick-list column, by field.
    virtual QMap<QString, QStringList> pickLists() = 0;
    // Writes the row (a new one when `key` is invalid); its key as stored
    // goes to *saved.
    virtual Outcome write(int row, const QVariant& key, QVariant* saved) = 0;
    virtual Outcome erase(const QVariant& key) = 0;
    // A cell the operator typed or chose.
    virtual void edited(int row, const QString& field)
    {
        (void)row;
        (void)field;
    }

    void reload() override;
    void reject() override;

    // Above the grid, for a note of the window.
    QVBoxLayout* top() const { return top_; }

private:
    int column(const QString& field) const;
    bool isNew(int row) const;
    bool isEdited(int row) const;
    void markEdited(int row, bool edited);
    void appendEmptyRow();
    // Writes the row when it is edited or new; true when it is written or
    // had nothing to write.
    bool post(int row);
    void leftRow(int from, int fromColumn, int to);

    QList<Column> columns_;
    QTableWidget* grid_;
    QVBoxLayout* top_;
    PickListDelegate* picks_;
    QMap<QString, QStringList> choices_;
    bool quiet_ = false;  // filling the grid: no cell counts as typed
};

} // namespace ts
