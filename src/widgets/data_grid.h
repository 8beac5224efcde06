#pragma once

#include "storage/money.h"
#include "storage/rows.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QSqlQuery;
class QTableView;

namespace ts {

class Db;

class DataGridModel;
class DataGridFooter;

// The grid of every list in the program: read-only rows loaded from a query,
// with column titles, hidden columns, a footer of sums and texts, and (where a
// form switches it on) the title-click sort.
//
// A grid given a statement (load(Db&, const Query&)) never holds the whole
// result: it reads the pages the screen and the callers ask for, sums the
// footer with one aggregate statement and sorts by running the statement
// again in the clicked order. A long list shows its first page at once; its
// count and footer sums are read beside it on a second connection, and the
// rest of the rows and the sums appear when they come (counted()). Rows
// given to it are kept as they are.
//
// Columns are configured by field name before or after loading; the settings
// stay for every later load. Field names match without regard to case, since
// PostgreSQL folds the case of unquoted Latin aliases.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    enum class SortState { None, Ascending, Descending };

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Fields shown, in this order; any other loaded field is kept (value()
    // reads it) but not shown. Empty: every field, in the query's order.
    void setColumns(const QStringList& fields);
    void setTitle(const QString& field, const QString& title);
    void setColumnHidden(const QString& field, bool hidden = true);
    // The footer cell of a column: the sum of the loaded rows, or a fixed text.
    void setFooterSum(const QString& field);
    void setFooterText(const QString& field, const QString& text);
    void clearFooter();
    // Title clicks sort the loaded rows only on grids that switch this on.
    void setSortable(bool on);
    // A column that shows a looked-up name sorts by the key it was looked up with.
    void setSortKey(const QString& field, const QString& keyField);
    // Background of a row (as shown, after any sort); an invalid colour keeps
    // the grid's own. Asked once a row for each load or sort: a colour that
    // changes with the rows' values changes at the next load.
    void setRowColor(std::function<QColor(int row)> color);

    // Reads every row of the query (which must be active) and opens the grid's
    // data set. A sort chosen on an earlier load is applied to the new rows.
    void load(QSqlQuery& query);
    // Shows the rows of a select. Lists that may be long are given the
    // statement, not its rows, so that the grid reads only what it shows.
    // The statement's own trailing order by is the unsorted order and breaks
    // ties of a title sort; without one, the order of its pages is the
    // engine's. db must outlive the grid's data set.
    void load(Db& db, const Query& query);
    // The same, for a caller that goes to the last row at once (the order
    // board, the newest order at the bottom): the count and the sums are
    // read first, then the last page, which is current; the first page is
    // read only when the operator scrolls up to it. With a key, the record
    // whose keyField holds it is current instead while it is listed (the
    // line the operator was on).
    void loadAtEnd(Db& db, const Query& query, const QString& keyField = {}, const QVariant& key = {});
    void load(const Rows& rows);
    void setRows(const QStringList& fields, const QList<QVariantList>& rows);
    // Empties the grid and closes its data set: nothing to sort, no sums.
    void closeData();
    bool isOpen() const { return open_; }

    QStringList fields() const;
    // Every row of the list: waits for a count still on its way.
    int rowCount() const;
    // Whether the number of rows is known yet (see counted()).
    bool isCounted() const;
    // Without waiting for a count.
    bool isEmpty() const;
    // Row numbers are positions as shown, after any sort.
    QVariant value(int row, const QString& field) const;
    QString text(int row, const QString& field) const;  // as the cell shows it
    QVariantMap rowValues(int row) const;
    int currentRow() const;  // -1 when there is none
    void setCurrentRow(int row);
    QVariantMap currentValues() const;  // empty when there is no current row
    // The first row (as shown) whose field holds value, or -1. On a grid
    // given a statement this asks the engine instead of reading every page.
    int findRow(const QString& field, const QVariant& value) const;
    // Every row in the order shown, read at once (for exporting a list).
    Rows allRows() const;

    QString title(const QString& field) const;
    bool isColumnShown(const QString& field) const;
    // Waits for sums still on their way.
    QString footerText(const QString& field) const;
    SortState sortState(const QString& field) const;

    // What a click on the column's title does.
    void clickTitle(const QString& field);

    QTableView* view() const { return view_; }

signals:
    void currentRowChanged(int row);
    // The number of rows is known: at the end of a load, or a moment after
    // it for a long list counted beside its first page.
    void counted();
    void rowDoubleClicked(int row);

private:
    struct FooterCell {
        bool sum = false;
        QString text;
    };

    int fieldIndex(const QString& field) const;
    // Whether the row is there, waiting for the count only beyond the rows held.
    bool hasRow(int row) const;
    void applyColumns();
    // The order clause of a statement's pages: a sort chosen earlier, or
    // the statement's own.
    QString orderFor(const QStringList& fields) const;
    QStringList summedFields() const;
    void measureColumns();
    int textWidth(const QFontMetrics& fm, const QString& text);
    void updateFooter();
    void onSectionClicked(int column);
    void sortBy(int fieldIndex, SortState state);
    void showSortMarker();
    QString key(const QString& field) const { return field.toLower(); }

    QTableView* view_;
    DataGridModel* model_;
    DataGridFooter* footer_;
    bool open_ = false;
    bool sortable_ = false;

    QStringList columns_;
    QMap<QString, QString> titles_;
    QMap<QString, bool> hidden_;
    QMap<QString, FooterCell> footerCells_;
    QMap<QString, QString> footerShown_;
    QMap<QString, QString> sortKeys_;
    QMap<QString, int> widths_;
    // Measured texts of the cells: a list loaded again (the board after
    // every order, a search run again) mostly shows the texts it showed.
    QHash<QString, int> textWidths_;
    QFont measuredFont_;
    QSet<QString> draggedWidths_;  // fields whose width the operator set
    bool measuring_ = false;
    int startRow_ = -1;  // where a list opened at its end starts; -1: its first row
    QMap<QString, Money> sumCache_;  // footer sums of the statement loaded  // measured once per field, kept for later loads

    QString sortField_;  // the clicked column's field; empty when unsorted
    SortState sortState_ = SortState::None;
};

} // namespace ts
